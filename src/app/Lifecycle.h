#pragma once

#include <QStringList>

class AppState;
class MainFormApi;
struct FormGeometry;

// The steps of start-up and shutdown. Each data Part fills its loading and saving step; until
// it does, the step does nothing. The desktop build adds the steps that need windows; tests
// record the order.
class ClientLifecycle {
public:
    virtual ~ClientLifecycle() = default;

    virtual void RegisterComponents(AppState &state);
    virtual void LoadSettings(AppState &state);
    virtual void CreateComponents(AppState &state);
    virtual void LoadCatalogues(AppState &state);
    virtual void LoadMapList(AppState &state);
    virtual void LoadStarInfoList(AppState &state);
    virtual void LoadMessageList(AppState &state);
    virtual void ShowMainWindow(AppState &) {}
    virtual void SetTrayIcon(AppState &, bool /*inTray*/) {}
    virtual void ProcessPendingEvents();
    // After the automatic connection's overview: the refresh schedule's first run (fleets,
    // news), as soon as the window shows rather than at the first tick. The desktop build
    // queues it.
    virtual void StartRefreshes(AppState &) {}

    virtual void SaveSettings(AppState &state);
    virtual void SaveCatalogues(AppState &state);
    virtual void SaveMapList(AppState &state);
    virtual void SaveStarInfoList(AppState &state);
    virtual void SaveMessageList(AppState &state);
    // Around the saving steps of a close that was accepted: from here on nothing may keep the
    // close waiting (the desktop build shows no box meanwhile).
    virtual void BeginCloseSaving(AppState &) {}
    virtual void EndCloseSaving(AppState &) {}

    // Creates the main window object, not yet shown. Null in a build without windows.
    virtual MainFormApi *CreateMainForm(AppState &) { return nullptr; }
};

// Start-up, in the client's fixed order. Ends with ClientStarted on the plug-in host.
void Main(AppState &state, ClientLifecycle &lifecycle);

// Tries each outside component by its identifier; returns those that cannot be created.
// There is nothing to register on this platform: an absent component just stays absent.
QStringList RegisterComponents(AppState &state);

// Creates and wires the components; each step ignores its own failure.
void CreateComponents(AppState &state, ClientLifecycle &lifecycle);

// The main window's close: refused (with a beep) while a request runs; otherwise saves the
// settings, the catalogues, the map files (unless NoSaveMap), the messages, the geometry and
// tells the plug-in host. Returns false when the close is refused.
bool QueryUnload(AppState &state, ClientLifecycle &lifecycle, const FormGeometry &geometry);
