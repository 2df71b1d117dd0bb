#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>

#include <optional>

class AppState;

// One building that can be built or raised on a planet, from the "ds" answer.
struct BuildOptionRecord {
    quint8 BuildingNumber = 0;
    quint8 Level = 0;
    qint32 CanUpgrade = 0; // 1: the next level can be started now
    qint32 Money = 0;
    qint32 Materials = 0;
    qint32 Helium = 0;
    qint32 People = 0;
    float BuildTime = 0; // seconds, with its fraction
};

// The buildings of a "ds" value: two leading "#"-parts, then buildings each ended by ";"
// with eight "#"-fields. nullopt when the value has no list or a building is malformed (too
// few fields, a number or level outside 0 to 255, a figure beyond 32 bits): a half-read
// table would show wrong costs, so nothing of it is kept.
std::optional<QList<BuildOptionRecord>> ParseBuildOptions(const QString &value);

// Loads the build options of planet `planetIndex` (1-based) once; later calls return at once.
// An empty or unreadable answer leaves the planet unloaded, so the next call asks again.
void LoadBuildOptions(AppState &state, qint32 planetIndex);
