#pragma once

#include <QString>
#include <QtGlobal>

class QObject;

// What the core needs of the main window. The window itself lives in the UI layer.
class MainFormApi {
public:
    virtual ~MainFormApi() = default;
    virtual void SendEvent(int section) = 0;
    virtual void SetTimerEnabled(bool enabled) = 0;
    virtual bool TimerEnabled() const = 0;
    // The window as the components see it (SetMainForm).
    virtual QObject *FormObject() = 0;
    // Refills the planet selector and shows the chosen planet, after every player summary.
    virtual void RefreshPlanetViews() {}
    // Tells the map section to take a new copy of StarList (sSetAllStars).
    virtual void sSetAllStars() {}
    // Shows the message of the day in its window (one window, brought to the front).
    virtual void ShowDayMessageWindow(const QString & /*text*/) {}
    // Opens the settings dialog (one window, brought to the front).
    virtual void OpenSettingsDialog() {}
    // Opens it on the player's name and password, for an account still to be given or put
    // right; its OK logs in at once.
    virtual void OpenAccountSettings() { OpenSettingsDialog(); }
};
