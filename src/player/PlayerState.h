#pragma once

#include "base/Clock.h"
#include "base/RefreshBackoff.h"
#include "player/PlanetRecord.h"

#include <QString>
#include <QtGlobal>

#include <functional>

// The player summary and the player's planets.
struct PlayerState {
    QString PlayerNick;
    qint32 AllianceNumber = 0;
    qint32 PlayerCr = 0;
    qint32 PlayerIc = 0;
    qint32 NewMessageCount = 0;
    qint32 PlayerRating = 0;
    qint32 BattleRating = 0;
    QString PlayerRace;
    QString PlanetListText;
    qint32 SelectedPlanet = 0;
    PlanetList Planets;

    // Seconds since midnight of the last summary (0: never); failed ones wait longer each time.
    ClockStamp SummaryLoadTime;
    RefreshBackoff SummaryBackoff;
    // Called after each successful player summary (the history keeps a snapshot); null: none.
    std::function<void()> SummaryLoaded;
};
