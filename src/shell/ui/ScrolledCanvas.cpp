#include "shell/ui/ScrolledCanvas.h"

#include "components/ui/CanvasWidget.h"
#include "shell/ui/WheelHook.h"

#include <QSignalBlocker>
#include <QWheelEvent>

qint16 MouseButtonCode(Qt::MouseButton button) {
    switch (button) {
    case Qt::LeftButton:
        return 1;
    case Qt::RightButton:
        return 2;
    case Qt::MiddleButton:
        return 4;
    default:
        return 0;
    }
}

ScrolledCanvas::ScrolledCanvas(QWidget *parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    Canvas.Changed = [this] {
        if (!m_painting)
            update();
    };
}

ScrolledCanvas::~ScrolledCanvas() {
    Canvas.Changed = nullptr;
}

QScrollBar *ScrolledCanvas::AddScrollBar(Qt::Orientation orientation, const QString &name) {
    auto *bar = new QScrollBar(orientation, this);
    bar->setObjectName(name);
    bar->setSingleStep(1);
    bar->setFocusPolicy(Qt::NoFocus);
    bar->installEventFilter(this);
    if (orientation == Qt::Vertical) {
        m_vertical = bar;
        // Not the virtual placement: a view with more bars has not made them all yet.
        PlaceVerticalBar();
    }
    return bar;
}

void ScrolledCanvas::ShowScroll(QScrollBar *bar, const ScrollState &scroll) {
    const QSignalBlocker blocker(bar);
    bar->setRange(scroll.Min, scroll.Max);
    bar->setValue(scroll.Value);
}

void ScrolledCanvas::ScrollStep(int step) {
    if (!m_vertical)
        return;
    if (step == WheelStep::Away && m_vertical->value() > m_vertical->minimum())
        m_vertical->setValue(m_vertical->value() - 1);
    else if (step == WheelStep::Towards && m_vertical->value() < m_vertical->maximum())
        m_vertical->setValue(m_vertical->value() + 1);
}

void ScrolledCanvas::PlaceScrollBars() {
    PlaceVerticalBar();
}

void ScrolledCanvas::PlaceVerticalBar() {
    if (!m_vertical)
        return;
    const int barWidth = m_vertical->sizeHint().width();
    m_vertical->setGeometry(width() - barWidth, 0, barWidth, height());
}

void ScrolledCanvas::paintEvent(QPaintEvent *) {
    m_painting = true;
    PaintCanvas();
    m_painting = false;
    BlitCanvas(*this, Canvas, CanvasDrawn());
}

void ScrolledCanvas::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    PlaceScrollBars();
    Canvas.Resize(width(), height(), devicePixelRatioF());
    CanvasResized();
}

void ScrolledCanvas::wheelEvent(QWheelEvent *event) {
    m_wheelAt = mapFromGlobal(event->globalPosition());
    DeliverWheelSteps(event, m_wheel, [this](int step) { WheelNotch(step); });
}

bool ScrolledCanvas::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() == QEvent::Wheel && watched->parent() == this &&
        qobject_cast<QScrollBar *>(watched)) {
        wheelEvent(static_cast<QWheelEvent *>(event));
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
