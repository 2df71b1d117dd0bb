#pragma once

#include <QString>
#include <QtGlobal>

struct PlayerState;
struct RequestChannel;

// The report box's text for the value of "zd": an error code when it begins with "e",
// otherwise distance, helium use, speed and flight time separated by "#".
QString ProbeReportText(const QString &value);

// Sends a spy probe from the planet chosen in the planet selector (0-based selectorIndex;
// below 0: none, and nothing happens) to the star with number targetStar, and shows the
// server's answer in a box.
void SendProbe(const PlayerState &player, RequestChannel &channel, int selectorIndex,
               qint32 targetStar, quint8 fifthField, qint32 fourthField);
