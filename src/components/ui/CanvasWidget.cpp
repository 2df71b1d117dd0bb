#include "components/ui/CanvasWidget.h"

#include <QMouseEvent>
#include <QPainter>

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
    QPainter p(this);
    p.drawImage(QPoint(0, 0), Canvas.Image);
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
