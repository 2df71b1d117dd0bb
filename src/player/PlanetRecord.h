#pragma once

#include "base/Clock.h"
#include "base/OneBasedList.h"

#include <QList>
#include <QString>
#include <QtGlobal>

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

// One of the player's planets. The numbered comments are the "#"-parts of the details answer.
struct PlanetRecord {
    qint32 StarNumber = 0; // 0: details not loaded
    quint8 PlanetNumber = 0;
    qint32 PictureNumber = 0;
    qint32 SitesUsed = 0;
    qint32 SitesTotal = 0;
    qint32 Detail5 = 0;
    qint32 Detail6 = 0;
    qint32 Detail7 = 0;
    qint32 Detail8 = 0;
    qint32 Detail9 = 0;
    qint32 Detail10 = 0;
    qint32 Detail11 = 0;
    qint32 Detail12 = 0;
    QString ConstructionQueue; // 13
    QString ResearchQueue;     // 14
    QString AssemblyQueue;     // 16
    QString ShipQueue;         // 15
    QString Detail17;
    QString Detail18;
    QString ComponentStore; // 19
    QString ShipStore;      // 20
    QString Detail21;
    QString Detail23;
    qint32 Detail24 = 0;
    QString TradeShipStore; // 25
    QString Detail26;
    qint32 Detail27 = 0;
    ClockStamp LoadTime; // when the details were stored (seconds since midnight)
    bool BuildOptionsLoaded = false;
    QList<BuildOptionRecord> BuildOptions;
};

// The player's planets, 1-based, one per entry of the planet list text.
using PlanetList = OneBasedList<PlanetRecord>;
