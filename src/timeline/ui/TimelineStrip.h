#pragma once

#include <QStringList>
#include <QWidget>

class TimelineModel;

// The next 24 hours as a strip above the timeline's list: the hours of the day along it and a
// mark per event (fleets green, planets' queues gold). Hovering shows the events under the
// mouse, a click on a mark tells which event it is.
class TimelineStrip : public QWidget {
    Q_OBJECT
public:
    static constexpr int Span = 86400;     // seconds shown from now on
    static constexpr int MarkReach = 3;    // pixels either side of a mark that hit it
    static constexpr int MaxTipEvents = 8; // lines of one tip, then "и ещё n"

    explicit TimelineStrip(const TimelineModel &model, QWidget *parent = nullptr);

    // The x of a time that many seconds from now.
    int XOf(double seconds) const;
    // The rows of the events whose marks lie within MarkReach of x, soonest first.
    QList<int> RowsNear(int x) const;
    // The tip for the mouse at x: one line per event there; empty when none.
    QString TipAt(int x) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    void MarkClicked(int row);

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    const TimelineModel &m_model;
};
