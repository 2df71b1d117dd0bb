#pragma once

#include "alerts/AlertWatcher.h"

#include <QObject>
#include <QPointer>

class DesktopNotifications;
struct ComponentSet;
class frmMain;

// Shows the watcher's alerts as the desktop's notifications, through the main window's tray
// icon where the desktop has no notification service, and keeps the icon's tip on the next
// event to come. A click on an alert brings the main window up on the alert's section. Fed by
// the main window's one-second timer.
class AlertNotifier : public QObject {
    Q_OBJECT
public:
    // The face (for the status line) comes from the components.
    AlertNotifier(const AlertSources &sources, const ComponentSet &components, frmMain &main);

    AlertWatcher &Watcher() { return m_watcher; }
    // The last alert shown by the tray icon or the status line (for the balloon's click).
    const Alert &LastAlert() const { return m_last; }

    void Tick();

private:
    void Show(const Alert &alert);
    void ShowInWindow(const Alert &alert);
    void OpenSection(int section);

    AlertSources m_sources;
    const ComponentSet &m_components;
    QPointer<frmMain> m_main;
    AlertWatcher m_watcher;
    DesktopNotifications *m_desktop;
    Alert m_last;
};
