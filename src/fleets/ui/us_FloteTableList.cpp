#include "fleets/ui/us_FloteTableList.h"

#include "app/AppState.h"
#include "components/ui/CanvasWidget.h"
#include "shell/ui/WheelHook.h"

#include <QMouseEvent>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QWheelEvent>

using namespace Qt::Literals::StringLiterals;

us_FloteTableList::us_FloteTableList(AppState &state, QWidget *parent)
    : QWidget(parent), m_state(state), m_table(state, &Canvas) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    Canvas.Changed = [this] {
        if (!m_painting)
            update();
    };
    VScroll = new QScrollBar(Qt::Vertical, this);
    VScroll->setObjectName(u"VScroll"_s);
    VScroll->setSingleStep(1);
    VScroll->setPageStep(1);
    VScroll->setFocusPolicy(Qt::NoFocus);
    // The wheel over the bar moves one entry per notch, as over the rows.
    VScroll->installEventFilter(this);
    // valueChanged also fires while the thumb is dragged, so the rows follow it.
    connect(VScroll, &QScrollBar::valueChanged, this, [this](int v) { m_table.SetScrollValue(v); });
    m_table.ScrollBarChanged = [this] {
        ShowScrollBar();
    };
    m_table.sFloteClick = [this](qint32 index, quint8 group) {
        Q_EMIT sFloteClick(index, group);
    };
    m_table.sMenuClick = [this](qint32 index, quint8 button) {
        Q_EMIT sMenuClick(index, button);
    };
    ShowScrollBar();
    PlaceScrollBar();
}

us_FloteTableList::~us_FloteTableList() {
    Canvas.Changed = nullptr;
    m_table.ScrollBarChanged = nullptr;
    m_table.sFloteClick = nullptr;
    m_table.sMenuClick = nullptr;
}

void us_FloteTableList::PlaceScrollBar() {
    const int barWidth = VScroll->sizeHint().width();
    VScroll->setGeometry(width() - barWidth, 0, barWidth, height());
}

void us_FloteTableList::ShowScrollBar() {
    const QSignalBlocker blocker(VScroll);
    const FleetTableScroll &bar = m_table.VScroll();
    VScroll->setRange(bar.Min, bar.Max);
    VScroll->setValue(bar.Value);
}

void us_FloteTableList::paintEvent(QPaintEvent *) {
    m_painting = true;
    m_table.Paint();
    m_painting = false;
    BlitCanvas(*this, Canvas, m_state.DrawingSurface != nullptr);
}

void us_FloteTableList::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    PlaceScrollBar();
    Canvas.Resize(width(), height(), devicePixelRatioF());
    m_table.Resize(width(), height());
}

void us_FloteTableList::mouseReleaseEvent(QMouseEvent *event) {
    m_table.Release(float(event->position().x()), float(event->position().y()));
}

void us_FloteTableList::wheelEvent(QWheelEvent *event) {
    DeliverWheelSteps(event, m_wheel, [this](int step) { m_table.ScrollFleetTable(step); });
}

bool us_FloteTableList::eventFilter(QObject *watched, QEvent *event) {
    if (watched == VScroll && event->type() == QEvent::Wheel) {
        wheelEvent(static_cast<QWheelEvent *>(event));
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
