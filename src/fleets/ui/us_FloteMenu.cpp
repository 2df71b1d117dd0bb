#include "fleets/ui/us_FloteMenu.h"

#include "base/Numbers.h"
#include "components/ComponentSet.h"
#include "fleets/FleetDetails.h"
#include "fleets/FleetPaneTexts.h"
#include "fleets/FleetTable.h"
#include "fleets/FleetsState.h"
#include "fleets/ui/us_FloteFlyList.h"
#include "fleets/ui/us_FloteTableList.h"
#include "fleets/ui/us_FloteTrum.h"
#include "fleets/ui/us_FlotesShipsList.h"
#include "fleets/ui/us_ProjectInfo.h"
#include "protocol/RequestChannel.h"
#include "shell/ui/GameLook.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QShortcut>

#include <utility>

using namespace Qt::Literals::StringLiterals;

namespace {

const QColor Back(0, 0, 128);
const QColor DarkLine(0, 0, 64);
const QColor LightLine(0, 0, 192);
constexpr int LinesY = 18;

} // namespace

us_FloteMenu::us_FloteMenu(const FleetsState &fleets, RequestChannel &channel,
                           FleetNameLookups names, QWidget *parent)
    : QWidget(parent), m_fleets(fleets), m_channel(channel), m_names(std::move(names)) {
    setObjectName(u"us_FloteMenu"_s);
    setAttribute(Qt::WA_OpaquePaintEvent);
    DrawingSurfaceComponent *surface = channel.components.DrawingSurface.get();

    lblMainFloteMenu = SectionLink(u"< Назад"_s, this);
    lblMainFloteMenu->setObjectName(u"lblMainFloteMenu"_s);
    lblMainFloteMenu->move(8, 1);
    lblMainFloteMenu->installEventFilter(this);
    // Esc goes back as "< Назад" does, while the section is on show.
    connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, this,
            &us_FloteMenu::HideFleetPanes);

    FloteTable = new us_FloteTableList(fleets, channel.services, channel.components, this);
    FloteTable->setObjectName(u"us_FloteTableList1"_s);
    ShipsList = new us_FlotesShipsList(surface, this);
    ShipsList->setObjectName(u"us_FlotesShipsList1"_s);
    ProjectInfo = new us_ProjectInfo(surface, this);
    ProjectInfo->setObjectName(u"us_ProjectInfo1"_s);
    FlyList = new us_FloteFlyList(surface, this);
    FlyList->setObjectName(u"us_FloteFlyList1"_s);
    Trum = new us_FloteTrum(surface, this);
    Trum->setObjectName(u"us_FloteTrum1"_s);
    HideFleetPanes();

    connect(FloteTable, &us_FloteTableList::sFloteClick, this, &us_FloteMenu::OnFloteClick);
    connect(FloteTable, &us_FloteTableList::sMenuClick, this, &us_FloteMenu::OnMenuClick);
    connect(ShipsList, &us_FlotesShipsList::FloteCLick, this, [this](qint32, const QString &value) {
        ShowProjectInfo(ReadInt32(value).value_or(0));
        HideFleetPanes();
        ProjectInfo->show();
    });
    Layout();
}

void us_FloteMenu::sRePaintByTimer() {
    FloteTable->sRePaintByTimer();
}

void us_FloteMenu::HideFleetPanes() {
    for (QWidget *pane : {static_cast<QWidget *>(ShipsList), static_cast<QWidget *>(ProjectInfo),
                          static_cast<QWidget *>(FlyList), static_cast<QWidget *>(Trum)})
        pane->hide();
}

void us_FloteMenu::ShowFleetShips(qint32 index) {
    ShipsList->SetTableData(FleetShipsText(m_fleets, m_names, index));
}

void us_FloteMenu::ShowProjectInfo(qint32 number) {
    const ProjectInfoTexts texts = ProjectInfoText(m_names, number);
    ProjectInfo->SetProjList(texts.Table);
    ProjectInfo->SetInfoBottom(texts.Label);
}

void us_FloteMenu::ShowFleetOrders(qint32 index) {
    if (!m_fleets.OwnFleetList.Contains(index))
        return;
    FlyList->SetFlyData(
        FleetOrdersText(LoadFleetDetails(m_channel, m_fleets.OwnFleetList[index].Number)));
}

void us_FloteMenu::ShowFleetHold(qint32 index) {
    if (!m_fleets.OwnFleetList.Contains(index))
        return;
    const FleetDetails details = LoadFleetDetails(m_channel, m_fleets.OwnFleetList[index].Number);
    Trum->SetTrumText(FleetHoldText(m_names, details));
}

void us_FloteMenu::OnFloteClick(qint32 index, quint8 group) {
    if (group != FleetGroup::Own || index <= 0)
        return;
    ShowFleetShips(index);
    HideFleetPanes();
    ShipsList->show();
}

void us_FloteMenu::OnMenuClick(qint32 index, quint8 button) {
    if (button == FleetButton::Orders) {
        HideFleetPanes();
        ShowFleetOrders(index);
        FlyList->show();
    } else if (button == FleetButton::Hold) {
        HideFleetPanes();
        ShowFleetHold(index);
        Trum->show();
    }
}

void us_FloteMenu::Layout() {
    const QRect area(0, TableTop, width(), qMax(0, height() - TableTop));
    for (QWidget *w : {static_cast<QWidget *>(FloteTable), static_cast<QWidget *>(ShipsList),
                       static_cast<QWidget *>(ProjectInfo), static_cast<QWidget *>(FlyList),
                       static_cast<QWidget *>(Trum)})
        w->setGeometry(area);
}

void us_FloteMenu::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.fillRect(rect(), Back);
    // Two lines under the link: a 2-pixel dark one with a 1-pixel light one over it.
    p.fillRect(QRect(0, LinesY, width(), 2), DarkLine);
    p.fillRect(QRect(0, LinesY, width(), 1), LightLine);
}

void us_FloteMenu::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    Layout();
}

bool us_FloteMenu::eventFilter(QObject *watched, QEvent *event) {
    if (watched == lblMainFloteMenu && event->type() == QEvent::MouseButtonRelease) {
        HideFleetPanes();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
