#pragma once

#include "player/PlanetRecord.h"

#include <QList>
#include <QString>
#include <QtGlobal>

#include <optional>

struct PlayerState;
struct RequestChannel;

// The buildings of a "ds" value: two leading "#"-parts, then buildings each ended by ";"
// with eight "#"-fields. nullopt when the value has no list or a building is malformed (too
// few fields, a number or level outside 0 to 255, a figure beyond 32 bits): a half-read
// table would show wrong costs, so nothing of it is kept.
std::optional<QList<BuildOptionRecord>> ParseBuildOptions(const QString &value);

// Loads the build options of planet `planetIndex` (1-based) once; later calls return at once.
// An empty or unreadable answer leaves the planet unloaded, so the next call asks again.
void LoadBuildOptions(PlayerState &player, RequestChannel &channel, qint32 planetIndex);
