#pragma once

#include "app/WheelSteps.h"
#include "components/WindowCanvas.h"
#include "fleets/FleetTable.h"

#include <QWidget>

class AppState;
class QScrollBar;

// The list of every fleet in three groups (own, foreign, drifting), redrawn once a second so
// the timers count along. A release in the name box column raises sFloteClick, one on an own
// fleet's "склад" or "полет" raises sMenuClick.
//
// The drawing and the hit tests are the core's FleetTable; this widget forwards its events
// and shows the finished picture.
class us_FloteTableList : public QWidget {
    Q_OBJECT
public:
    explicit us_FloteTableList(AppState &state, QWidget *parent = nullptr);
    ~us_FloteTableList() override;

    FleetTable &Table() { return m_table; }
    QScrollBar *VScroll = nullptr;
    // The finished picture that paintEvent shows.
    WindowCanvas Canvas;

public Q_SLOTS:
    void sRePaintByTimer() { m_table.sRePaintByTimer(); }

Q_SIGNALS:
    void sFloteClick(qint32 index, quint8 group);
    void sMenuClick(qint32 index, quint8 button);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void PlaceScrollBar();
    void ShowScrollBar();

    AppState &m_state;
    FleetTable m_table;
    WheelNotches m_wheel;
    bool m_painting = false;
};
