#pragma once

#include "base/WheelSteps.h"
#include "components/ScrollState.h"
#include "components/WindowCanvas.h"

#include <QScrollBar>
#include <QString>
#include <QWidget>

#include <functional>

// A view's number for a mouse button: 1 left, 2 right, 4 middle, 0 any other.
qint16 MouseButtonCode(Qt::MouseButton button);

// What every custom-drawn view with scroll bars shares: the canvas it shows, its bars, and
// the wheel. A paint lets the view draw (PaintCanvas) and then shows the canvas, black while
// there is nothing to draw with; a resize places the bars and sizes the canvas before the
// view lays itself out (CanvasResized); each wheel notch over the view or a bar is one
// WheelNotch.
class ScrolledCanvas : public QWidget {
    Q_OBJECT
public:
    // The finished picture that paintEvent shows.
    WindowCanvas Canvas;

    // Moves the vertical bar one value up (WheelStep::Away) or down (WheelStep::Towards),
    // within its range.
    void ScrollStep(int step);

protected:
    explicit ScrolledCanvas(QWidget *parent = nullptr);
    ~ScrolledCanvas() override;

    // A bar of the view, taking no focus. The wheel over it moves the view one step a notch
    // as over the view, not the bar's own three lines. A vertical bar lies along the right
    // edge, over the picture.
    QScrollBar *AddScrollBar(Qt::Orientation orientation, const QString &name);

    // Shows a core's scroll state on bar without reporting it back as a move of the user's.
    static void ShowScroll(QScrollBar *bar, const ScrollState &scroll);

    // Ties bar to a core view's scroll state both ways: the user's moves (also while the
    // thumb is dragged) go to SetScrollValue, the view's changes (ScrollBarChanged) are
    // shown, each followed by shown when given. The view's owner clears ScrollBarChanged.
    template <class View>
    void TieScrollBar(QScrollBar *bar, View &view, std::function<void()> shown = {}) {
        connect(bar, &QScrollBar::valueChanged, this, [&view](int v) { view.SetScrollValue(v); });
        view.ScrollBarChanged = [bar, &view, shown] {
            ShowScroll(bar, view.VScroll());
            if (shown)
                shown();
        };
        view.ScrollBarChanged();
    }

    // Draws the picture at the start of a paint; changes of the canvas made here need no
    // further update.
    virtual void PaintCanvas() {}
    // False while there is no drawing surface: the view then shows black.
    virtual bool CanvasDrawn() const { return true; }
    // Called by a resize once the bars are placed and the canvas has the new size.
    virtual void CanvasResized() {}
    // Puts the vertical bar along the right edge.
    virtual void PlaceScrollBars();
    // One wheel notch (a WheelStep number); by default ScrollStep.
    virtual void WheelNotch(int step) { ScrollStep(step); }
    // Where the pointer is for the notches being delivered, in the view's pixels (also when
    // the wheel turns over a bar).
    QPointF WheelPosition() const { return m_wheelAt; }

    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

    // True while PaintCanvas runs.
    bool m_painting = false;

private:
    void PlaceVerticalBar();

    QScrollBar *m_vertical = nullptr;
    WheelNotches m_wheel;
    QPointF m_wheelAt;
};
