#pragma once

#include "fleets/FleetPaneTexts.h"

#include <QWidget>

struct FleetsState;
struct RequestChannel;
class QLabel;
class us_FloteFlyList;
class us_FloteTableList;
class us_FloteTrum;
class us_FlotesShipsList;
class us_ProjectInfo;

// Section 3 of the main window: the fleet table under the "< Назад" link, and four panes that
// open over it (an own fleet's ships, a ship project, the order queue, the hold). The table
// keeps counting under an open pane; the link closes the pane.
class us_FloteMenu : public QWidget {
    Q_OBJECT
public:
    static constexpr int TableTop = 20;

    // The panes ask the server through the channel for a fleet's orders and hold, and name
    // projects and components through the lookups.
    us_FloteMenu(const FleetsState &fleets, RequestChannel &channel, FleetNameLookups names,
                 QWidget *parent = nullptr);

    us_FloteTableList *FloteTable = nullptr;
    us_FlotesShipsList *ShipsList = nullptr;
    us_ProjectInfo *ProjectInfo = nullptr;
    us_FloteFlyList *FlyList = nullptr;
    us_FloteTrum *Trum = nullptr;
    QLabel *lblMainFloteMenu = nullptr;

public Q_SLOTS:
    // Once a second while the section is shown: the table's timers count.
    void sRePaintByTimer();

    void HideFleetPanes();
    void ShowFleetShips(qint32 index);
    void ShowProjectInfo(qint32 number);
    void ShowFleetOrders(qint32 index);
    void ShowFleetHold(qint32 index);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void OnFloteClick(qint32 index, quint8 group);
    void OnMenuClick(qint32 index, quint8 button);
    void Layout();

    const FleetsState &m_fleets;
    RequestChannel &m_channel;
    FleetNameLookups m_names;
};
