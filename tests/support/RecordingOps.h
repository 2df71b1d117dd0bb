#pragma once

#include "app/AppState.h"
#include "app/ClientActions.h"
#include "base/Clock.h"

#include <QStringList>

// Records the refreshes the main window starts, in order, instead of running them; what the
// window leaves to the client besides (entering a section, the schedule, the close) runs as
// in the client. A load marks its refresh time as done now; with ForwardSummary the player
// summary really runs.
class RecordingOps : public ClientActions {
public:
    explicit RecordingOps(AppState &state) : ClientActions(state) {}

    QStringList Calls;
    bool ForwardSummary = false;
    bool MapHandedOn = true;

    void LoadPlayerSummary() override {
        Calls << QStringLiteral("summary");
        if (ForwardSummary)
            ClientActions::LoadPlayerSummary();
        else
            State().SummaryLoadTime = ClockStamp::Take(State().clock);
    }
    void LoadFleets() override {
        Calls << QStringLiteral("fleets");
        State().FleetLoadTime = ClockStamp::Take(State().clock);
    }
    bool RefreshStarMap() override {
        Calls << QStringLiteral("map");
        return MapHandedOn;
    }
    void MarkOwnStars() override { Calls << QStringLiteral("marks"); }
    void RequestNewMessages(int count, bool force) override {
        Calls << QStringLiteral("messages %1 %2").arg(count).arg(force);
    }
    void ShowDayMessage(bool force) override { Calls << QStringLiteral("day %1").arg(force); }
    void CheckForUpdate() override { Calls << QStringLiteral("update"); }
};
