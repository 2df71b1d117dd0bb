#include "shell/ui/MainTray.h"

#include "base/Settings.h"
#include "shell/ui/cSysTray.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>

using namespace Qt::Literals::StringLiterals;

MainTray::MainTray(QMainWindow &window, const ClientSettings &settings)
    : QObject(&window), m_window(window), m_settings(settings) {
    m_icon = new cSysTray(&window);
    m_icon->setObjectName(u"cSysTray1"_s);
    m_icon->SetTrayIcon(window.windowIcon());
    m_icon->SetTrayTip(window.windowTitle());
    // A right click offers the two things a tray icon is for.
    m_menu = new QMenu(&window);
    m_menu->setObjectName(u"mnuTray"_s);
    QAction *show = m_menu->addAction(u"Показать"_s);
    show->setObjectName(u"mnuTrayShow"_s);
    connect(show, &QAction::triggered, this, [this] { RestoreWindow(); });
    QAction *quit = m_menu->addAction(u"Выход"_s);
    quit->setObjectName(u"mnuTrayExit"_s);
    connect(quit, &QAction::triggered, this, [this] { Exit(); });
    m_icon->SetContextMenu(m_menu);
    connect(m_icon, &cSysTray::MouseDblClick, this, [this] { RestoreWindow(); });
    // Trays of the newer protocol report a single activation and never a double click.
    connect(m_icon, &cSysTray::MouseUp, this, [this](qint16 button) {
        if (button == cSysTray::LeftButton && (m_window.isHidden() || m_window.isMinimized()))
            RestoreWindow();
    });
}

void MainTray::SetVisible(bool visible) {
    m_icon->SetInTray(visible);
}

void MainTray::WindowStateChanged() {
    if (m_window.isMinimized()) {
        // Without a tray to bring it back from, a hidden window would be lost.
        if (m_settings.HideWhenMinimized && m_settings.UseTray &&
            QSystemTrayIcon::isSystemTrayAvailable())
            m_window.hide();
    } else {
        m_lastState = m_window.windowState();
    }
}

void MainTray::RestoreWindow() {
    m_window.setWindowState(m_lastState & ~Qt::WindowMinimized);
    m_window.show();
    m_window.raise();
    m_window.activateWindow();
}

void MainTray::Exit() {
    // The window's own close, refused while a request runs; a window hidden in the tray is no
    // last window whose close would end the program, so the end is said here.
    if (m_window.close() && EndProgram)
        EndProgram();
}
