#pragma once

#include "fleets/FleetTable.h"
#include "shell/ui/ScrolledCanvas.h"

struct ComponentSet;
struct FleetsState;
struct Services;

// The list of every fleet in three groups (own, foreign, drifting), redrawn once a second so
// the timers count along. A release in the name box column raises sFloteClick, one on an own
// fleet's "склад" or "полет" raises sMenuClick.
//
// The drawing and the hit tests are the core's FleetTable; this widget forwards its events
// and shows the finished picture.
class us_FloteTableList : public ScrolledCanvas {
    Q_OBJECT
public:
    us_FloteTableList(const FleetsState &fleets, const Services &services,
                      const ComponentSet &components, QWidget *parent = nullptr);
    ~us_FloteTableList() override;

    FleetTable &Table() { return m_table; }
    QScrollBar *VScroll = nullptr;

public Q_SLOTS:
    void sRePaintByTimer() { m_table.sRePaintByTimer(); }

Q_SIGNALS:
    void sFloteClick(qint32 index, quint8 group);
    void sMenuClick(qint32 index, quint8 button);

protected:
    void PaintCanvas() override { m_table.Paint(); }
    bool CanvasDrawn() const override;
    void CanvasResized() override { m_table.Resize(width(), height()); }
    void WheelNotch(int step) override { m_table.ScrollFleetTable(step); }
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    const ComponentSet &m_components;
    FleetTable m_table;
};
