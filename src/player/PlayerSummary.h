#pragma once

#include <QString>
#include <QStringView>
#include <QtGlobal>

#include <optional>

struct PlayerState;
struct RequestChannel;

// The number of planets a planet list text describes: its ";"-parts minus one, so every
// entry needs its closing ";" (0 for an empty text).
qint32 PlanetCount(const QString &planetListText);

// The planet list as the client keeps it: the text after each entry's second ":" (the name)
// cut to FieldLimits::PlanetName. Nothing when a star or planet number is longer than
// FieldLimits::NumberText: those go back to the server as they stand, so they are never cut.
std::optional<QString> BoundedPlanetList(QStringView text);

// Asks the server for the player summary ("o1=1&o2=1"), sets the player's figures and the
// planet list, rebuilds Planets unloaded and refreshes the planet views. An empty answer, or
// one whose planet list is past its bounds (BoundedPlanetList included), changes nothing,
// SummaryLoadTime included, so the refresh schedule tries again after the wait of SummaryBackoff.
void LoadPlayerSummary(PlayerState &player, RequestChannel &channel);
