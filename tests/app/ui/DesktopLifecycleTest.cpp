#include "app/ui/DesktopLifecycle.h"
#include "app/AppState.h"
#include "base/SettingsStore.h"
#include "components/ui/CanvasWidget.h"
#include "components/ui/FaceComponent.h"
#include "shell/ui/frmMain.h"
#include "support/ClientWindow.h"
#include "support/FakeClock.h"
#include "support/RecordingOps.h"
#include "support/ScriptedPrompts.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <memory>

// The face belongs to the client's state and outlives the main window. The window's canvas
// gets its last events (a leave, when it was under the mouse) while it is being destroyed;
// the face must have let go of it by then, and go on working without a window.
TEST(DesktopLifecycleTest, the_face_lets_go_of_the_main_window_before_it_is_destroyed) {
    FakeClock clock;
    ScriptedPrompts prompts;
    MemorySettingsStore store;
    AppState state(clock, prompts);
    state.Store = &store;
    RegisterBuiltInComponents(state);
    auto lifecycle = std::make_unique<DesktopLifecycle>();
    Main(state, *lifecycle);
    frmMain *window = lifecycle->MainWindow();
    ASSERT_NE(window, nullptr);
    auto *face = dynamic_cast<FaceComponent *>(state.WindowFace.get());
    ASSERT_NE(face, nullptr);
    QApplication::processEvents();

    const QPointF entry = face->MenuEntryRect(2).center();
    face->FaceMouseMove(float(entry.x()), float(entry.y()));
    ASSERT_EQ(face->HoveredSection(), 2);
    window->FormCanvas->setAttribute(Qt::WA_UnderMouse);
    lifecycle.reset();

    face->SetStatusText(QStringLiteral("Клиент в режиме ожидания... (0 KB)"));
    face->RepaintFace();
    face->FaceMouseMove(1, 1);
    EXPECT_EQ(face->HoveredSection(), 0);
}

// The automatic connection's overview goes out during start-up; the fleets and the news follow
// as soon as the event loop runs, not at the timer's first tick a second later.
TEST(DesktopLifecycleTest, the_start_requests_follow_the_overview_without_waiting_for_the_tick) {
    ClientWindow client([](AppState &s) { return std::make_unique<RecordingOps>(s); });
    FakeClock &clock = client.clock;
    DesktopLifecycle &lifecycle = client.lifecycle;
    client.store.Write(QStringLiteral("AUTOLOAD"), QStringLiteral("True"));
    client.store.Write(QStringLiteral("POPUP"), QStringLiteral("True"));
    client.state.SessionKey =
        QStringLiteral("key"); // the overview's login, which the recorder skips
    RegisterBuiltInComponents(client.state);
    RecordingOps &calls = *static_cast<RecordingOps *>(client.ops);
    ASSERT_NE(client.Start(), nullptr);
    lifecycle.MainWindow()->sTimer.stop(); // so no tick can be what sends them
    EXPECT_EQ(calls.Calls, QStringList{QStringLiteral("summary")});
    clock.Advance(0.2f); // a time equal to now would count as from before midnight
    QApplication::processEvents();
    EXPECT_EQ(calls.Calls, (QStringList{QStringLiteral("summary"), QStringLiteral("fleets"),
                                        QStringLiteral("day 0")}));
    // Once done, they are not due again at the next tick.
    clock.Advance(1);
    lifecycle.MainWindow()->TimerTick();
    EXPECT_EQ(calls.Calls.size(), 3);
}
