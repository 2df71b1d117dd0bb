#pragma once

#include "player/PlanetRecord.h"

#include <QStringList>
#include <QtGlobal>

struct PlayerState;
struct RequestChannel;

// Sets the fields of `planet` from the "#"-parts of a details answer, in field order. Stops
// at the first part that is missing or does not convert and returns its runtime error
// number (9 missing, 6 out of range, 13 not a number); the fields before it keep their new
// values. 0 when every field was set. LoadTime is left to the caller.
qint32 FillPlanetDetails(PlanetRecord &planet, const QStringList &parts);

// The record of planet `index` (1-based), loading its details ("sr=") first when they are not
// loaded or `force` is true. An empty answer returns the record unchanged. A failed load
// shows the planet details error report and returns an empty record (StarNumber 0).
PlanetRecord LoadPlanetDetails(PlayerState &player, RequestChannel &channel, qint32 index,
                               bool force);
