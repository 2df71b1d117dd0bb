#pragma once

#include "shell/ui/ScrolledCanvas.h"
#include "starmap/StarsList.h"

struct ComponentSet;
struct StarMapState;

// The star list under the star panel: one row per star of its copy of StarList, the
// selected star boxed. A release over a row raises ItemClick and selects the star.
//
// The rows and the scrolling are the core's StarsList; this widget forwards its events and
// shows the finished picture.
class us_StarsList : public ScrolledCanvas {
    Q_OBJECT
    Q_PROPERTY(qint32 ListIndex READ ListIndex WRITE SetListIndex)
public:
    us_StarsList(const StarMapState &map, const ComponentSet &components,
                 QWidget *parent = nullptr);
    ~us_StarsList() override;

    qint32 ListIndex() const { return m_list.ListIndex(); }
    StarsList &List() { return m_list; }

    QScrollBar *VScroll = nullptr;

public Q_SLOTS:
    // Takes a fresh copy of StarList and lays the list out.
    void sSetPlans() { m_list.sSetPlans(); }
    // Selects the star and scrolls it to the top row (or the last page).
    void SetListIndex(qint32 value) { m_list.SetListIndex(value); }

Q_SIGNALS:
    void ItemClick(qint32 ItemIndex);

protected:
    void PaintCanvas() override { m_list.Paint(); }
    bool CanvasDrawn() const override;
    void CanvasResized() override { m_list.Resize(width(), height()); }
    void WheelNotch(int step) override { m_list.WheelStep(step); }
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    const ComponentSet &m_components;
    StarsList m_list;
};
