#pragma once

#include "app/WheelSteps.h"
#include "components/WindowCanvas.h"
#include "starmap/StarsList.h"

#include <QWidget>

class AppState;
class QScrollBar;

// The star list under the star panel: one row per star of its copy of StarList, the
// selected star boxed. A release over a row raises ItemClick and selects the star.
//
// The rows and the scrolling are the core's StarsList; this widget forwards its events and
// shows the finished picture.
class us_StarsList : public QWidget {
    Q_OBJECT
    Q_PROPERTY(qint32 ListIndex READ ListIndex WRITE SetListIndex)
public:
    explicit us_StarsList(AppState &state, QWidget *parent = nullptr);
    ~us_StarsList() override;

    qint32 ListIndex() const { return m_list.ListIndex(); }
    StarsList &List() { return m_list; }

    QScrollBar *VScroll = nullptr;
    // The finished picture that paintEvent shows.
    WindowCanvas Canvas;

public Q_SLOTS:
    // Takes a fresh copy of StarList and lays the list out.
    void sSetPlans() { m_list.sSetPlans(); }
    // Selects the star and scrolls it to the top row (or the last page).
    void SetListIndex(qint32 value) { m_list.SetListIndex(value); }

Q_SIGNALS:
    void ItemClick(qint32 ItemIndex);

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
    StarsList m_list;
    WheelNotches m_wheel;
    bool m_painting = false;
};
