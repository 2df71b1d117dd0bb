#include "components/ui/CanvasWidget.h"

#include <QMouseEvent>
#include <QPainter>

void BlitCanvas(QWidget &widget, const WindowCanvas &canvas, bool drawn) {
    QPainter p(&widget);
    if (drawn && !canvas.Image.isNull())
        p.drawImage(QPoint(0, 0), canvas.Image);
    else
        p.fillRect(widget.rect(), Qt::black);
}

CanvasWidget::CanvasWidget(QWidget *parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    Canvas.Changed = [this] {
        if (!m_painting)
            update();
    };
}

void CanvasWidget::paintEvent(QPaintEvent *) {
    Canvas.Resize(width(), height(), devicePixelRatioF());
    m_painting = true;
    if (BeforePaint)
        BeforePaint();
    m_painting = false;
    BlitCanvas(*this, Canvas);
}

void CanvasWidget::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    Canvas.Resize(width(), height(), devicePixelRatioF());
    Q_EMIT resized(width(), height());
}

void CanvasWidget::mouseMoveEvent(QMouseEvent *event) {
    Q_EMIT mouseMoved(float(event->position().x()), float(event->position().y()), event->buttons());
}

void CanvasWidget::mousePressEvent(QMouseEvent *event) {
    Q_EMIT mousePressed(float(event->position().x()), float(event->position().y()),
                        event->button());
}

void CanvasWidget::mouseReleaseEvent(QMouseEvent *event) {
    Q_EMIT mouseReleased(float(event->position().x()), float(event->position().y()),
                         event->button());
}
