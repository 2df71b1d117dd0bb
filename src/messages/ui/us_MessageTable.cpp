#include "messages/ui/us_MessageTable.h"

#include "app/AppState.h"
#include "components/ui/CanvasWidget.h"
#include "shell/ui/WheelHook.h"

#include <QMouseEvent>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QWheelEvent>

using namespace Qt::Literals::StringLiterals;

us_MessageTable::us_MessageTable(AppState &state, QWidget *parent)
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
    VScroll->installEventFilter(this);
    connect(VScroll, &QScrollBar::valueChanged, this, [this](int v) { m_table.SetScrollValue(v); });
    m_table.ScrollBarChanged = [this] {
        ShowScrollBar();
    };
    m_table.MessClick = [this](qint32 index, qint16 button) {
        Q_EMIT MessClick(index, button);
    };
    ShowScrollBar();
}

us_MessageTable::~us_MessageTable() {
    Canvas.Changed = nullptr;
    m_table.ScrollBarChanged = nullptr;
    m_table.MessClick = nullptr;
}

void us_MessageTable::ShowScrollBar() {
    const QSignalBlocker blocker(VScroll);
    const MessageTableScroll &bar = m_table.VScroll();
    VScroll->setRange(bar.Min, bar.Max);
    VScroll->setValue(bar.Value);
}

void us_MessageTable::paintEvent(QPaintEvent *) {
    m_painting = true;
    m_table.Refresh();
    m_painting = false;
    BlitCanvas(*this, Canvas, m_state.DrawingSurface != nullptr);
}

void us_MessageTable::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    const int barWidth = VScroll->sizeHint().width();
    VScroll->setGeometry(width() - barWidth, 0, barWidth, height());
    Canvas.Resize(width(), height(), devicePixelRatioF());
    m_table.Resize(width(), height());
}

void us_MessageTable::mouseReleaseEvent(QMouseEvent *event) {
    m_table.Release(float(event->position().x()), float(event->position().y()));
}

void us_MessageTable::wheelEvent(QWheelEvent *event) {
    DeliverWheelSteps(event, m_wheel, [this](int step) { m_table.WheelStep(step); });
}

bool us_MessageTable::eventFilter(QObject *watched, QEvent *event) {
    if (watched == VScroll && event->type() == QEvent::Wheel) {
        wheelEvent(static_cast<QWheelEvent *>(event));
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
