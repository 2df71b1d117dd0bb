#include "starmap/ui/us_HTTGalaxy.h"

#include "app/AppState.h"
#include "components/ui/CanvasWidget.h"
#include "shell/ui/WheelHook.h"

#include <QMouseEvent>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QWheelEvent>

using namespace Qt::Literals::StringLiterals;

namespace {

qint16 ButtonNumber(Qt::MouseButton button) {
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

} // namespace

us_HTTGalaxy::us_HTTGalaxy(AppState &state, QWidget *parent)
    : QWidget(parent), m_state(state), m_panel(state, &Canvas) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    Canvas.Changed = [this] {
        if (!m_painting)
            update();
    };
    VScroll1 = new QScrollBar(Qt::Vertical, this);
    VScroll1->setObjectName(u"VScroll1"_s);
    VScroll1->setSingleStep(StarPanel::RowHeight);
    VScroll1->setFocusPolicy(Qt::NoFocus);
    VScroll1->installEventFilter(this);
    connect(VScroll1, &QScrollBar::valueChanged, this,
            [this](int v) { m_panel.SetScrollValue(v); });
    m_panel.ScrollBarChanged = [this] {
        ShowScrollBar();
    };
    m_panel.PlanetClick = [this](const QString &name, qint16 button) {
        Q_EMIT PlanetClick(name, button);
    };
    m_panel.LineRightClick = [this](const QString &text) {
        Q_EMIT LineRightClick(text);
    };
    ShowScrollBar();
}

us_HTTGalaxy::~us_HTTGalaxy() {
    Canvas.Changed = nullptr;
    m_panel.ScrollBarChanged = nullptr;
    m_panel.PlanetClick = nullptr;
    m_panel.LineRightClick = nullptr;
}

void us_HTTGalaxy::SetBackColor(const QColor &colour) {
    m_back = colour;
    update();
}

void us_HTTGalaxy::ShowScrollBar() {
    const QSignalBlocker blocker(VScroll1);
    const StarPanelScroll &bar = m_panel.VScroll1();
    VScroll1->setRange(bar.Min, bar.Max);
    VScroll1->setValue(bar.Value);
    VScroll1->setPageStep(qMax(1, height()));
}

void us_HTTGalaxy::paintEvent(QPaintEvent *) {
    m_painting = true;
    m_panel.Paint();
    m_painting = false;
    BlitCanvas(*this, Canvas, m_state.DrawingSurface != nullptr);
}

void us_HTTGalaxy::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    const int barWidth = VScroll1->sizeHint().width();
    VScroll1->setGeometry(width() - barWidth, 0, barWidth, height());
    Canvas.Resize(width(), height(), devicePixelRatioF());
    m_panel.Resize(width(), height(), barWidth);
}

void us_HTTGalaxy::mouseReleaseEvent(QMouseEvent *event) {
    // The middle button only takes the keyboard focus, as a click on the map does, so the
    // wheel reaches the panel.
    if (event->button() == Qt::MiddleButton)
        setFocus(Qt::MouseFocusReason);
    m_panel.Release(float(event->position().y()), ButtonNumber(event->button()));
}

void us_HTTGalaxy::wheelEvent(QWheelEvent *event) {
    DeliverWheelSteps(event, m_wheel, [this](int step) { m_panel.WheelStep(step); });
}

bool us_HTTGalaxy::eventFilter(QObject *watched, QEvent *event) {
    if (watched == VScroll1 && event->type() == QEvent::Wheel) {
        wheelEvent(static_cast<QWheelEvent *>(event));
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
