#include "starmap/ui/us_HTTGalaxy.h"

#include "components/ComponentSet.h"

#include <QMouseEvent>

using namespace Qt::Literals::StringLiterals;

us_HTTGalaxy::us_HTTGalaxy(const ComponentSet &components, QWidget *parent)
    : ScrolledCanvas(parent), m_components(components), m_panel(components, &Canvas) {
    VScroll1 = AddScrollBar(Qt::Vertical, u"VScroll1"_s);
    VScroll1->setSingleStep(StarPanel::RowHeight);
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
    m_panel.ScrollBarChanged = nullptr;
    m_panel.PlanetClick = nullptr;
    m_panel.LineRightClick = nullptr;
}

void us_HTTGalaxy::SetBackColor(const QColor &colour) {
    m_back = colour;
    update();
}

void us_HTTGalaxy::ShowScrollBar() {
    ShowScroll(VScroll1, m_panel.VScroll1());
    VScroll1->setPageStep(qMax(1, height()));
}

bool us_HTTGalaxy::CanvasDrawn() const {
    return m_components.DrawingSurface != nullptr;
}

void us_HTTGalaxy::CanvasResized() {
    m_panel.Resize(width(), height(), VScroll1->sizeHint().width());
}

void us_HTTGalaxy::mouseReleaseEvent(QMouseEvent *event) {
    // The middle button only takes the keyboard focus, as a click on the map does, so the
    // wheel reaches the panel.
    if (event->button() == Qt::MiddleButton)
        setFocus(Qt::MouseFocusReason);
    m_panel.Release(float(event->position().y()), MouseButtonCode(event->button()));
}
