#pragma once

#include <QCoreApplication>
#include <QObject>

#include <functional>

class QMainWindow;
class QMenu;
class cSysTray;
struct ClientSettings;

// The main window's tray icon: it brings the window back from the tray (a double click, or
// "Показать" of its menu), ends the client ("Выход"), and a minimized window hides into it
// when the player asked for that.
class MainTray : public QObject {
    Q_OBJECT
public:
    MainTray(QMainWindow &window, const ClientSettings &settings);

    cSysTray *Icon() const { return m_icon; }
    void SetVisible(bool visible);
    // Called on every resize and state change: remembers the last state that was not
    // minimized and hides a minimized window when the settings say so.
    void WindowStateChanged();
    void RestoreWindow();
    // "Выход" of the icon's menu: the window's own close, and the end of the program.
    void Exit();
    QMenu *Menu() const { return m_menu; }
    // How "Выход" ends the program once the window closed; tests record it instead.
    std::function<void()> EndProgram = [] {
        QCoreApplication::exit(0);
    };

private:
    QMainWindow &m_window;
    const ClientSettings &m_settings;
    cSysTray *m_icon = nullptr;
    QMenu *m_menu = nullptr;
    Qt::WindowStates m_lastState = Qt::WindowNoState;
};
