#include "starmap/ui/us_StarsList.h"

#include "app/AppState.h"
#include "shell/ui/WheelHook.h"

#include "components/ui/CanvasWidget.h"
#include <QMouseEvent>

#include <QScrollBar>
#include <QSignalBlocker>
#include <QWheelEvent>

using namespace Qt::Literals::StringLiterals;

us_StarsList::us_StarsList(AppState &state, QWidget *parent)
    : QWidget(parent), m_state(state), m_list(state, &Canvas) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    Canvas.Changed = [this] {
        if (!m_painting)
            update();
    };
    VScroll = new QScrollBar(Qt::Vertical, this);
    VScroll->setObjectName(u"VScroll"_s);
    VScroll->setSingleStep(1);
    VScroll->setFocusPolicy(Qt::NoFocus);
    // The wheel over the bar moves one row per notch, as over the rows.
    VScroll->installEventFilter(this);
    // valueChanged also fires while the thumb is dragged, so the rows follow it.
    connect(VScroll, &QScrollBar::valueChanged, this, [this](int v) { m_list.SetScrollValue(v); });
    m_list.ScrollBarChanged = [this] {
        ShowScrollBar();
    };
    m_list.ItemClick = [this](qint32 index) {
        Q_EMIT ItemClick(index);
    };
    ShowScrollBar();
    PlaceScrollBar();
}

us_StarsList::~us_StarsList() {
    Canvas.Changed = nullptr;
    m_list.ScrollBarChanged = nullptr;
    m_list.ItemClick = nullptr;
}

void us_StarsList::PlaceScrollBar() {
    const int barWidth = VScroll->sizeHint().width();
    VScroll->setGeometry(width() - barWidth, 0, barWidth, height());
}

void us_StarsList::ShowScrollBar() {
    const QSignalBlocker blocker(VScroll);
    const StarsListScroll &bar = m_list.VScroll();
    VScroll->setRange(bar.Min, bar.Max);
    VScroll->setValue(bar.Value);
    VScroll->setPageStep(qMax(1, height() / StarsList::RowHeight));
}

void us_StarsList::paintEvent(QPaintEvent *) {
    m_painting = true;
    m_list.Paint();
    m_painting = false;
    BlitCanvas(*this, Canvas, m_state.DrawingSurface != nullptr);
}

void us_StarsList::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    PlaceScrollBar();
    Canvas.Resize(width(), height(), devicePixelRatioF());
    m_list.Resize(width(), height());
}

void us_StarsList::mouseReleaseEvent(QMouseEvent *event) {
    m_list.Release(float(event->position().y()));
}

void us_StarsList::wheelEvent(QWheelEvent *event) {
    DeliverWheelSteps(event, m_wheel, [this](int step) { m_list.WheelStep(step); });
}

bool us_StarsList::eventFilter(QObject *watched, QEvent *event) {
    if (watched == VScroll && event->type() == QEvent::Wheel) {
        wheelEvent(static_cast<QWheelEvent *>(event));
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
