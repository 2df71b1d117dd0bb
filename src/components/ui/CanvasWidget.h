#pragma once

#include "components/WindowCanvas.h"

#include <QWidget>

#include <functional>

// Shows a view's finished picture in its paintEvent; black while nothing has been drawn
// (no drawing surface, or no picture yet).
void BlitCanvas(QWidget &widget, const WindowCanvas &canvas, bool drawn = true);

// A widget that shows a WindowCanvas: the finished picture of a custom-drawn view. The
// drawing itself happens elsewhere (through the drawing surface); paintEvent only blits.
class CanvasWidget : public QWidget {
    Q_OBJECT
public:
    explicit CanvasWidget(QWidget *parent = nullptr);

    WindowCanvas Canvas;

    // Called at the start of every paint, before the canvas is shown, so a view can redraw
    // completely on paint. Changes of the canvas made inside it need no further update.
    std::function<void()> BeforePaint;

Q_SIGNALS:
    void mouseMoved(float x, float y, Qt::MouseButtons buttons);
    void mousePressed(float x, float y, Qt::MouseButton button);
    void mouseReleased(float x, float y, Qt::MouseButton button);
    void resized(int width, int height);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    bool m_painting = false;
};
