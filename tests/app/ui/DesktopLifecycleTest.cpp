#include "app/ui/DesktopLifecycle.h"
#include "app/AppState.h"
#include "base/SettingsStore.h"
#include "components/ui/CanvasWidget.h"
#include "components/ui/FaceComponent.h"
#include "shell/ui/frmMain.h"
#include "support/FakeClock.h"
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
