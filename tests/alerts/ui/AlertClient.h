#pragma once

#include "app/AppState.h"
#include "app/ui/DesktopLifecycle.h"
#include "base/SettingsStore.h"
#include "shell/ui/frmMain.h"
#include "support/ClientWindow.h"
#include "support/FakeClock.h"
#include "support/FakeFace.h"
#include "support/ScriptedPrompts.h"

#include <QStringList>

// The client's main window with its alerts, a window face that keeps the status line's
// notices, and a clock that moves one tick of the window's timer at a time.
struct AlertClient : ClientWindow {
    AlertClient() {
        state.Factory.Register(ProgId::Face, [] { return std::make_unique<StatusOnlyFace>(); });
        Start();
    }

    // An own fleet flying to Вега that arrives in so many seconds.
    void AddFlyingFleet(const QString &name, qint32 remaining) {
        FleetRecord fleet;
        fleet.Number = 7;
        fleet.Name = name;
        fleet.State = 1;
        fleet.TargetX = 100;
        fleet.TargetName = QStringLiteral("Вега");
        fleet.RemainingTime = remaining;
        state.OwnFleetList.Append(fleet);
        state.FleetLoadTime = clock.Now();
    }

    const QStringList &Notices() const {
        return static_cast<const StatusOnlyFace *>(state.WindowFace.get())->Notices;
    }
};
