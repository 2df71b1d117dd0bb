#pragma once

#include "app/Lifecycle.h"

#include <memory>

class ClientActions;
class ClosingPrompts;
class PlanetViews;
class frmMain;

// Start-up and shutdown with real windows.
class DesktopLifecycle : public ClientLifecycle {
public:
    DesktopLifecycle();
    // The operations the main window starts; the client's own unless a test gives others.
    explicit DesktopLifecycle(std::unique_ptr<ClientActions> ops);
    ~DesktopLifecycle() override;

    MainFormApi *CreateMainForm(AppState &state) override;
    void ShowMainWindow(AppState &state) override;
    void SetTrayIcon(AppState &state, bool inTray) override;
    void StartRefreshes(AppState &state) override;
    void BeginCloseSaving(AppState &state) override;
    void EndCloseSaving(AppState &state) override;

    // The prompts that show no box while the close saves; null: boxes as always.
    void SetClosingPrompts(ClosingPrompts *prompts) { m_closingPrompts = prompts; }

    frmMain *MainWindow() const { return m_main.get(); }
    // The main window once start-up has shown it; null before.
    frmMain *ShownMainWindow() const { return m_shown ? m_main.get() : nullptr; }

private:
    AppState *m_state = nullptr;
    std::unique_ptr<ClientActions> m_ops;
    std::unique_ptr<frmMain> m_main;
    std::unique_ptr<PlanetViews> m_planetViews;
    ClosingPrompts *m_closingPrompts = nullptr;
    bool m_shown = false;
};

// Registers the components this build has under their identifiers.
void RegisterBuiltInComponents(AppState &state);
