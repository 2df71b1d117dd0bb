#pragma once

#include "shell/ui/ScrolledCanvas.h"
#include "starmap/GalaxyMap.h"

#include <QString>

struct ComponentSet;

// A plain text as a tooltip shows it: as the text it is, never as markup, whatever names from
// the server it holds.
QString PlainTip(QString text);

// The galaxy map: a black view with two scroll bars on which every star of its copy of
// StarList is drawn, the selected star ringed and the fleets drawn where they are now.
// Dragging moves the view, "+"/"-" zoom around the centre and the wheel around the pointer, a
// click raises StarClick, a pointer resting over a star or fleets tells what they are.
//
// The drawing and the navigation are the core's GalaxyMap; this widget forwards its events
// and shows the finished picture.
class us_GalaxyMap : public ScrolledCanvas {
    Q_OBJECT
    Q_PROPERTY(qint32 ListIndex READ ListIndex WRITE SetListIndex)
public:
    explicit us_GalaxyMap(const MapSectionParts &parts, QWidget *parent = nullptr);
    ~us_GalaxyMap() override;

    // The selected star's index in the map's copy, 0 = none.
    qint32 ListIndex() const { return m_map.ListIndex(); }
    // The map's copy of the catalogue, as taken by the last sSetPlans.
    const StarCatalogue &Stars() const { return m_map.Stars(); }

    GalaxyMap &Map() { return m_map; }
    QScrollBar *HScroll1 = nullptr;
    QScrollBar *VScroll1 = nullptr;

public Q_SLOTS:
    // Takes a new copy of StarList, lays the view out again and restores the saved view.
    void sSetPlans() { m_map.sSetPlans(); }
    // Recomposes the fleets over the unchanged stars; once a second, so fleets move.
    void sRePaintByTimer() { m_map.sRePaintByTimer(); }
    // Selects the star, centres the view on it and redraws.
    void SetListIndex(qint32 value) { m_map.SetListIndex(value); }
    // A zoom above 0 is applied; the centre only when both coordinates are above 0.
    void sSetViewData(qint32 sX, qint32 sY, qint32 sZoom) { m_map.sSetViewData(sX, sY, sZoom); }

Q_SIGNALS:
    // A button released over the map without a drag. sStarIndex: the star under a left click
    // (else 0); Button: 1 left, 2 right, 4 middle; sFloteData: the fleets under a right click
    // ("index:kind:" per fleet, kind 1 own, 2 foreign, 3 drifting); X, Y: the map point.
    void StarClick(qint32 sStarIndex, qint16 Button, const QString &sFloteData, qint32 X, qint32 Y);

protected:
    void PaintCanvas() override;
    bool CanvasDrawn() const override;
    void CanvasResized() override;
    void PlaceScrollBars() override;
    void WheelNotch(int step) override {
        m_map.WheelStep(step, float(WheelPosition().x()), float(WheelPosition().y()));
    }
    // A pointer resting over a star or fleets shows what they are (HoverText).
    bool event(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void ShowScrollBars();

    const ComponentSet &m_components;
    GalaxyMap m_map;
    bool m_fresh = false; // the canvas holds a picture newer than the last paint
};
