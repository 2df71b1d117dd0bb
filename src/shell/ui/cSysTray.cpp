#include "shell/ui/cSysTray.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPainter>
#include <QPixmap>

#include <memory>

cSysTray::cSysTray(QObject *parent) : QObject(parent), m_tray(new QSystemTrayIcon(this)) {
    m_icon = DefaultIcon();
    m_tray->setIcon(m_icon);
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    Milliseconds = [clock] {
        return clock->elapsed();
    };
    connect(m_tray, &QSystemTrayIcon::activated, this, &cSysTray::Activate);
    connect(m_tray, &QSystemTrayIcon::messageClicked, this, &cSysTray::MessageClicked);
}

cSysTray::~cSysTray() {
    SetInTray(false);
}

QIcon cSysTray::DefaultIcon() {
    // A small planet with a moon in the game's palette.
    QIcon icon;
    for (int side : {16, 32, 64}) {
        QPixmap pixmap(side, side);
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        const qreal u = side / 16.0;
        p.setPen(QPen(QColor(0, 200, 255), u));
        p.setBrush(QColor(0, 0, 128));
        p.drawEllipse(QRectF(1.5 * u, 3.5 * u, 11 * u, 11 * u));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(200, 184, 0));
        p.drawEllipse(QRectF(11 * u, 1 * u, 4 * u, 4 * u));
        p.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

void cSysTray::SetInTray(bool inTray) {
    if (inTray == m_inTray)
        return;
    if (inTray) {
        m_tray->setIcon(m_icon);
        m_tray->setToolTip(ShownTip());
        m_tray->show();
        m_registered = true;
    } else if (m_registered) {
        m_tray->hide();
        m_registered = false;
    }
    m_inTray = inTray;
}

void cSysTray::SetTrayIcon(const QIcon &icon) {
    if (icon.isNull())
        return;
    m_icon = icon;
    if (m_registered)
        m_tray->setIcon(m_icon);
}

void cSysTray::SetTrayTip(const QString &tip) {
    m_tip = tip;
    if (m_registered)
        m_tray->setToolTip(ShownTip());
}

void cSysTray::SetContextMenu(QMenu *menu) {
    m_tray->setContextMenu(menu);
}

void cSysTray::ShowMessage(const QString &title, const QString &text) {
    if (m_registered)
        m_tray->showMessage(title, text, m_icon);
}

void cSysTray::Activate(QSystemTrayIcon::ActivationReason reason) {
    switch (reason) {
    case QSystemTrayIcon::Trigger:
        Q_EMIT MouseDown(LeftButton, IconId);
        Q_EMIT MouseUp(LeftButton, IconId);
        break;
    case QSystemTrayIcon::DoubleClick:
        Q_EMIT MouseDblClick(LeftButton, IconId);
        Q_EMIT MouseUp(LeftButton, IconId);
        break;
    case QSystemTrayIcon::Context: {
        const qint64 now = Milliseconds ? Milliseconds() : 0;
        const bool second = m_lastRightClick >= 0 && now >= m_lastRightClick &&
                            now - m_lastRightClick <= QApplication::doubleClickInterval();
        // A third click starts a new pair, as a double click is followed by single clicks.
        m_lastRightClick = second ? -1 : now;
        if (second)
            Q_EMIT MouseDblClick(RightButton, IconId);
        else
            Q_EMIT MouseDown(RightButton, IconId);
        Q_EMIT MouseUp(RightButton, IconId);
        break;
    }
    default:
        break;
    }
}
