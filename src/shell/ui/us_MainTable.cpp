#include "shell/ui/us_MainTable.h"

#include "app/Numbers.h"
#include "shell/MainTableDrawing.h"
#include "shell/ui/WheelHook.h"

#include "components/ui/CanvasWidget.h"
#include <QMouseEvent>

#include <QScrollBar>
#include <QWheelEvent>

#include <vector>

using namespace Qt::Literals::StringLiterals;

us_MainTable::us_MainTable(QWidget *parent) : us_MainTable(nullptr, parent) {}

us_MainTable::us_MainTable(DrawingSurfaceComponent *surface, QWidget *parent)
    : QWidget(parent), m_surface(surface) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    Canvas.Changed = [this] {
        if (!m_painting)
            update();
    };
    VScroll = new QScrollBar(Qt::Vertical, this);
    VScroll->setObjectName(u"VScroll"_s);
    VScroll->setRange(1, 1);
    VScroll->setValue(1);
    VScroll->setSingleStep(1);
    VScroll->hide();
    // The wheel over the bar moves one row per notch as over the table, not the bar's own
    // three lines.
    VScroll->installEventFilter(this);
    // valueChanged also fires while the thumb is dragged, so the table follows the drag.
    connect(VScroll, &QScrollBar::valueChanged, this, [this] { DrawTable(-1); });
    PlaceScrollBar();
}

us_MainTable::~us_MainTable() {
    Canvas.Changed = nullptr;
}

void us_MainTable::SetDrawingSurface(DrawingSurfaceComponent *surface) {
    m_surface = surface;
    DrawTable(-1);
}

void us_MainTable::SetText(const QString &text) {
    if (text == m_text)
        return;
    m_text = text;
    DrawTable(-1);
}

void us_MainTable::DrawTable(int probeY) {
    if (!m_surface)
        return;
    if (m_drawing) {
        // The scroll range set below can move the value and so ask for a redraw of its own.
        m_redrawPending = true;
        return;
    }
    std::vector<MainTableClick> clicks;
    m_drawing = true;
    for (int pass = 0; pass < 3; ++pass) {
        m_redrawPending = false;
        Canvas.Resize(width(), height(), devicePixelRatioF());
        const MainTableDrawResult result =
            DrawMainTable(m_surface, &Canvas, m_text, width(), height(), VScroll->value(),
                          pass == 0 ? probeY : -1);
        if (pass == 0)
            clicks = result.Clicks;
        if (result.Drawn) {
            VScroll->setMaximum(result.Scroll.Maximum);
            VScroll->setVisible(result.Scroll.Visible);
        }
        if (!m_redrawPending)
            break;
    }
    m_drawing = false;
    // Raised once the picture is finished, so a handler that sets a new text draws afresh.
    for (const MainTableClick &click : clicks)
        Q_EMIT ItemClick(click.lTableIndex, click.lValue);
}

void us_MainTable::ScrollStep(int step) {
    if (step == WheelStep::Away && VScroll->value() > VScroll->minimum())
        VScroll->setValue(VScroll->value() - 1);
    else if (step == WheelStep::Towards && VScroll->value() < VScroll->maximum())
        VScroll->setValue(VScroll->value() + 1);
}

void us_MainTable::PlaceScrollBar() {
    const int barWidth = VScroll->sizeHint().width();
    VScroll->setGeometry(width() - barWidth, 0, barWidth, height());
}

void us_MainTable::paintEvent(QPaintEvent *) {
    m_painting = true;
    DrawTable(-1);
    m_painting = false;
    BlitCanvas(*this, Canvas, m_surface != nullptr);
}

void us_MainTable::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    PlaceScrollBar();
    DrawTable(-1);
}

void us_MainTable::mouseReleaseEvent(QMouseEvent *event) {
    const double y = RoundHalfEven(event->position().y());
    DrawTable(int(qBound(-1.0, y, 1e9)));
}

void us_MainTable::wheelEvent(QWheelEvent *event) {
    DeliverWheelSteps(event, m_wheel, [this](int step) { ScrollStep(step); });
}

bool us_MainTable::eventFilter(QObject *watched, QEvent *event) {
    if (watched == VScroll && event->type() == QEvent::Wheel) {
        wheelEvent(static_cast<QWheelEvent *>(event));
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
