#include "production/ui/us_MonitorMenu.h"

#include "protocol/RequestChannel.h"
#include "protocol/SessionState.h"
#include "shell/ui/GameLook.h"
#include "shell/ui/us_MainTable.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QTimer>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int TableTop = 20;

} // namespace

us_MonitorMenu::us_MonitorMenu(const ProductionSectionParts &parts, QWidget *parent)
    : QWidget(parent), m_session(parts.channel.session),
      m_monitor(parts.player, parts.catalogues, parts.channel) {
    setObjectName(u"us_MonitorMenu1"_s);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0, 0, 128));
    setPalette(pal);
    setAutoFillBackground(true);

    lblReqAllData = SectionLink(u"Запустить сбор информации по всем планетам"_s, this);
    lblReqAllData->setObjectName(u"lblReqAllData"_s);
    lblReqAllData->setAttribute(Qt::WA_TranslucentBackground);
    lblReqAllData->move(4, 1);
    lblReqAllData->installEventFilter(this);

    Table = new us_MainTable(parts.surface, this);
    Table->setObjectName(u"us_MainTable"_s);
    Table->move(0, TableTop);
}

void us_MonitorMenu::sRePaintByTimer() {
    Table->SetText(m_monitor.TableText());
}

void us_MonitorMenu::lblReqAllDataClick() {
    lblReqAllData->setEnabled(false);
    m_monitor.AllPlanets = true;
}

void us_MonitorMenu::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    Table->setGeometry(0, TableTop, width(), qMax(0, height() - TableTop));
}

void us_MonitorMenu::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    // Filled at once rather than on the next tick, but never inside a running request (the
    // section is shown before the main window fetches what it needs).
    QTimer::singleShot(0, this, [this] {
        if (isVisible() && !m_session.sCancelTrue())
            sRePaintByTimer();
    });
}

bool us_MonitorMenu::eventFilter(QObject *watched, QEvent *event) {
    if (watched == lblReqAllData && event->type() == QEvent::MouseButtonRelease &&
        lblReqAllData->isEnabled() &&
        lblReqAllData->rect().contains(static_cast<QMouseEvent *>(event)->position().toPoint())) {
        lblReqAllDataClick();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
