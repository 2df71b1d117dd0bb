#include "alerts/ui/AlertNotifier.h"

#include "alerts/ui/DesktopNotifications.h"
#include "base/Services.h"
#include "base/Settings.h"
#include "base/UserPrompts.h"
#include "components/ComponentSet.h"
#include "components/WindowFace.h"
#include "protocol/SessionState.h"
#include "shell/ui/cSysTray.h"
#include "shell/ui/frmMain.h"

#include <QSystemTrayIcon>

AlertNotifier::AlertNotifier(const AlertSources &sources, const ComponentSet &components,
                             frmMain &main)
    : QObject(&main), m_sources(sources), m_components(components), m_main(&main),
      m_watcher(sources), m_desktop(new DesktopNotifications(this)) {
    m_watcher.Raise = [this](const Alert &alert) {
        Show(alert);
    };
    connect(&main.sTimer, &QTimer::timeout, this, &AlertNotifier::Tick);
    connect(m_desktop, &DesktopNotifications::OpenSection, this, &AlertNotifier::OpenSection);
    connect(m_desktop, &DesktopNotifications::NotShown, this, &AlertNotifier::ShowInWindow);
    if (main.cSysTray1)
        connect(main.cSysTray1, &cSysTray::MessageClicked, this,
                [this] { OpenSection(m_last.Section); });
}

void AlertNotifier::Tick() {
    m_watcher.Tick();
    if (!m_main || !m_main->cSysTray1)
        return;
    const QString next = m_watcher.NextEventText();
    const QString tip = next.isEmpty() ? m_main->windowTitle() : next;
    if (m_main->cSysTray1->TrayTip() != tip)
        m_main->cSysTray1->SetTrayTip(tip);
}

void AlertNotifier::Show(const Alert &alert) {
    if (!m_desktop->Show(alert))
        ShowInWindow(alert);
    if (m_sources.settings.AlertSound)
        m_sources.services.prompts.Beep();
}

void AlertNotifier::ShowInWindow(const Alert &alert) {
    m_last = alert;
    // Without a notification area (the tray switched off, or a desktop without one) the
    // status line tells it instead, so no alert is lost.
    cSysTray *tray = m_main ? m_main->cSysTray1 : nullptr;
    if (tray && tray->InTray() && QSystemTrayIcon::isSystemTrayAvailable() &&
        QSystemTrayIcon::supportsMessages())
        tray->ShowMessage(alert.Title, alert.Text);
    else if (m_components.WindowFace)
        m_components.WindowFace->ShowNotice(alert.Line());
}

void AlertNotifier::OpenSection(int section) {
    if (!m_main || section == 0)
        return;
    m_main->setWindowState(m_main->windowState() & ~Qt::WindowMinimized);
    m_main->show();
    m_main->raise();
    m_main->activateWindow();
    // A request already running finishes first; the section then asks for its data itself.
    if (!m_sources.session.sCancelTrue())
        m_main->SendEvent(section);
}
