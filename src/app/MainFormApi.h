#pragma once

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
};
