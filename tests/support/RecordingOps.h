#pragma once

#include "app/AppState.h"
#include "base/Clock.h"
#include "shell/ClientOperations.h"

#include <QStringList>

// Records the operations the main window starts, in order, instead of running them. A load
// marks its refresh time as done now; with ForwardSummary the player summary really runs.
class RecordingOps : public ClientOperations {
public:
    QStringList Calls;
    bool ForwardSummary = false;
    bool MapHandedOn = true;

    void LoadPlayerSummary(AppState &s) override {
        Calls << QStringLiteral("summary");
        if (ForwardSummary)
            ClientOperations::LoadPlayerSummary(s);
        else
            s.SummaryLoadTime = s.clock.Now();
    }
    void LoadFleets(AppState &s) override {
        Calls << QStringLiteral("fleets");
        s.FleetLoadTime = s.clock.Now();
    }
    bool RefreshStarMap(AppState &) override {
        Calls << QStringLiteral("map");
        return MapHandedOn;
    }
    void MarkOwnStars(AppState &) override { Calls << QStringLiteral("marks"); }
    void RequestNewMessages(AppState &, int count, bool force) override {
        Calls << QStringLiteral("messages %1 %2").arg(count).arg(force);
    }
    void ShowDayMessage(AppState &, bool force) override {
        Calls << QStringLiteral("day %1").arg(force);
    }
    void CheckForUpdate(AppState &) override { Calls << QStringLiteral("update"); }
};
