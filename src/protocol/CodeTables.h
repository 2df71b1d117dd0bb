#pragma once

#include <QString>

// The text form of a remaining time: "-" when negative, else [days + "д "] + h:m:s without
// leading zeros, computed in single precision (so a remainder of 59.5 s shows as ":60").
QString DurationText(float seconds);

// The server's numeric codes in the words shown to the user; an empty text for an unknown
// code, except AtmosphereName, which says "неизвестна".
QString RaceName(int code);
QString AtmosphereName(int code);
QString FleetStateName(int code);
QString FleetOwnerName(int code);
QString FleetKindName(int code);
QString OrderName(int code);
// The text shown behind an order's name: the text itself for every order.
QString OrderParameterText(int code, const QString &text);
