#pragma once

#include "app/AppState.h"
#include "app/ClientActions.h"
#include "app/Lifecycle.h"
#include "app/ui/DesktopLifecycle.h"
#include "base/SettingsStore.h"
#include "shell/ui/frmMain.h"
#include "support/FakeClock.h"
#include "support/ScriptedPrompts.h"

#include <QMetaObject>

#include <functional>
#include <memory>

// The client's windows as the composition makes them, in the test's own process: a clock that
// stands still until moved, scripted boxes, settings in memory, the desktop start-up. A test
// registers its fakes and presets the store first, then calls Start().
class ClientWindow {
public:
    // The client's operations behind the window; its own ones (ClientActions) unless a test
    // records them instead.
    using OpsMaker = std::function<std::unique_ptr<ClientActions>(AppState &)>;

    explicit ClientWindow(const OpsMaker &makeOps = {}) : lifecycle(Made(makeOps)) {
        qputenv("GALVOR_NO_KEYRING", "1");
        state.Store = &store;
    }

    // Start-up as the program runs it; the main window is made and shown.
    frmMain *Start() {
        Main(state, lifecycle);
        window = lifecycle.MainWindow();
        return window;
    }

    // Ticks of the main window's timer, a second apart on the clock.
    void Tick(int n = 1) {
        for (int i = 0; i < n; ++i) {
            clock.Advance(1.0f);
            QMetaObject::invokeMethod(&window->sTimer, "timeout", Qt::DirectConnection);
        }
    }

    FakeClock clock;
    ScriptedPrompts prompts;
    MemorySettingsStore store;
    AppState state{clock, prompts};
    // The operations a test made (null: the client's own, made by the start-up).
    ClientActions *ops = nullptr;
    DesktopLifecycle lifecycle;
    frmMain *window = nullptr;

private:
    std::unique_ptr<ClientActions> Made(const OpsMaker &makeOps) {
        std::unique_ptr<ClientActions> made = makeOps ? makeOps(state) : nullptr;
        ops = made.get();
        return made;
    }
};
