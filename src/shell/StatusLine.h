#pragma once

#include <QString>
#include <QtGlobal>

struct ClientSettings;
struct SessionState;

// The status line while no request runs: the kilobytes the transport has received and, while
// there is no session, what the player does to get into the game.
QString IdleStatusText(qint32 kb, const SessionState &session, const ClientSettings &settings);

// The status line while a request runs.
QString BusyStatusText(qint32 kb);
