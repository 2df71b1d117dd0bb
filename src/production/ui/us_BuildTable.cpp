#include "production/ui/us_BuildTable.h"

#include "app/AppState.h"
#include "components/ui/CanvasWidget.h"
#include "production/BuildTable.h"
#include "shell/ui/WheelHook.h"

#include <QScrollBar>
#include <QTimer>
#include <QWheelEvent>

using namespace Qt::Literals::StringLiterals;

us_BuildTable::us_BuildTable(AppState &state, QWidget *parent) : QWidget(parent), m_state(state) {
    setObjectName(u"us_BuildTable"_s);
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
    VScroll->installEventFilter(this);
    connect(VScroll, &QScrollBar::valueChanged, this, [this] { DrawTable(); });
    PlaceScrollBar();
}

us_BuildTable::~us_BuildTable() {
    Canvas.Changed = nullptr;
}

void us_BuildTable::sRePaintByTimer() {
    DrawTable();
}

void us_BuildTable::sPaintTabPicture(SurfaceHandle s, qint32 pictureNumber, int rowTop) {
    if (DrawingSurfaceComponent *surface = m_state.DrawingSurface.get())
        PaintTabPicture(*surface, s, pictureNumber, rowTop);
}

void us_BuildTable::DrawTable() {
    if (m_drawing) {
        // A new scroll maximum can move the value, which asks for a redraw of its own; and a
        // catalogue lookup keeps events flowing while it waits for the server.
        m_redrawPending = true;
        return;
    }
    m_drawing = true;
    for (int pass = 0; pass < 3; ++pass) {
        m_redrawPending = false;
        Canvas.Resize(width(), height(), devicePixelRatioF());
        const BuildTableDrawResult result =
            DrawBuildTable(m_state, &Canvas, width(), height(), VScroll->value());
        m_drawn = m_drawn || result.Drawn;
        if (result.Drawn && VScroll->maximum() != result.ScrollMaximum)
            VScroll->setMaximum(result.ScrollMaximum);
        if (!m_redrawPending)
            break;
    }
    m_drawing = false;
}

void us_BuildTable::ScrollStep(int step) {
    if (step == WheelStep::Away && VScroll->value() > VScroll->minimum())
        VScroll->setValue(VScroll->value() - 1);
    else if (step == WheelStep::Towards && VScroll->value() < VScroll->maximum())
        VScroll->setValue(VScroll->value() + 1);
}

void us_BuildTable::PlaceScrollBar() {
    const int barWidth = VScroll->sizeHint().width();
    VScroll->setGeometry(width() - barWidth, 0, barWidth, height());
}

void us_BuildTable::paintEvent(QPaintEvent *) {
    // The drawing may ask the server for a building's name, which must not happen inside a
    // paint; a picture that is out of date is redrawn right after this one.
    if (!m_drawn || Canvas.Width() != width() || Canvas.Height() != height())
        QTimer::singleShot(0, this, [this] { DrawTable(); });
    m_painting = true;
    BlitCanvas(*this, Canvas, m_drawn);
    m_painting = false;
}

void us_BuildTable::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    PlaceScrollBar();
    DrawTable();
}

void us_BuildTable::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    DrawTable();
}

void us_BuildTable::wheelEvent(QWheelEvent *event) {
    DeliverWheelSteps(event, m_wheel, [this](int step) { ScrollStep(step); });
}

bool us_BuildTable::eventFilter(QObject *watched, QEvent *event) {
    if (watched == VScroll && event->type() == QEvent::Wheel) {
        wheelEvent(static_cast<QWheelEvent *>(event));
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
