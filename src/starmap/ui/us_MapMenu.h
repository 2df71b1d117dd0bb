#pragma once

#include "starmap/MapSection.h"

#include <QString>
#include <QWidget>

#include <memory>

class us_GalaxyMap;
class us_HTTGalaxy;
class us_StarsList;

// Section 2 of the main window: the galaxy map on the left, the star panel over the
// splitter and the star list under it on the right. A star chosen in one view is shown in
// the others; a right click on the map pops up the nearest beacon, distances and the fleets
// under the pointer. The main window calls the public members by name.
class us_MapMenu : public QWidget {
    Q_OBJECT
    Q_PROPERTY(qint32 MapIndex READ MapIndex WRITE SetMapIndex)
public:
    explicit us_MapMenu(const MapSectionParts &parts, QWidget *parent = nullptr);
    ~us_MapMenu() override;

    // The map's selection; writing it selects and centres the star on the map only.
    qint32 MapIndex() const;
    void SetMapIndex(qint32 index);

    MapSection &Section() { return *m_section; }
    // The splitter's current top in pixels.
    int SplitterTop() const { return m_splitterTop; }

    us_GalaxyMap *Map = nullptr;
    us_HTTGalaxy *Panel = nullptr;
    QWidget *lblSize = nullptr;
    us_StarsList *List = nullptr;

public Q_SLOTS:
    // Both views take a fresh copy of StarList.
    void sSetAllStars();
    // Once a second while the section is shown: the fleets move.
    void sRePaintByTimer();
    // Shows the star in the panel, the list and the map (selected and centred).
    void sItemSelect(qint32 index);
    // The view dialog's choice: a zoom above 0, a centre when both coordinates are above 0.
    void sSetViewData(qint32 sX, qint32 sY, qint32 sZoom);
    // The map menu's probe to the selected star and its refresh of the star's details.
    void sSendCurSpyer();
    void sRefreshInfoAboutStar();
    // The map menu's window of the selected star's scans.
    void sShowStarHistory();
    // The star panel's events: a planet row chosen ("star index:slot") and a right click on
    // a detail line.
    void PlanetClick(const QString &ItemName, qint16 Button);
    void LineRightClick(const QString &Text);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Layout();

    MapSectionParts m_parts;
    std::unique_ptr<MapSection> m_section;
    SplitterDrag m_drag;
    int m_splitterTop = 0;
};
