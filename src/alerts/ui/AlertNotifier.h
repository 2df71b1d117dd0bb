#pragma once

#include "alerts/AlertWatcher.h"

#include <QObject>
#include <QPointer>

class AppState;
class frmMain;

// Shows the watcher's alerts through the main window's tray icon and keeps the icon's tip on
// the next event to come. A click on an alert brings the main window up on the alert's
// section. Fed by the main window's one-second timer.
class AlertNotifier : public QObject {
    Q_OBJECT
public:
    AlertNotifier(AppState &state, frmMain &main);

    AlertWatcher &Watcher() { return m_watcher; }
    // The last alert shown (for its click) and the tip set last.
    const Alert &LastAlert() const { return m_last; }

    void Tick();

private:
    void Show(const Alert &alert);
    void OpenLastSection();

    AppState &m_state;
    QPointer<frmMain> m_main;
    AlertWatcher m_watcher;
    Alert m_last;
};
