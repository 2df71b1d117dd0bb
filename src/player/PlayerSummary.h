#pragma once

#include <QString>
#include <QtGlobal>

struct PlayerState;
struct RequestChannel;

// The number of planets a planet list text describes: its ";"-parts minus one, so every
// entry needs its closing ";" (0 for an empty text).
qint32 PlanetCount(const QString &planetListText);

// Asks the server for the player summary ("o1=1&o2=1"), sets the player's figures and the
// planet list, rebuilds Planets unloaded and refreshes the planet views. An empty answer, or
// one whose planet list is past its bounds, changes nothing, SummaryLoadTime included, so the
// refresh schedule tries again after the wait of SummaryBackoff.
void LoadPlayerSummary(PlayerState &player, RequestChannel &channel);
