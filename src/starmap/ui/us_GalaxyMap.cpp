#include "starmap/ui/us_GalaxyMap.h"

#include "components/ComponentSet.h"

#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QSignalBlocker>
#include <QToolTip>

using namespace Qt::Literals::StringLiterals;

namespace {

// A bar whose minimum lies above its maximum runs the other way, as the window system's
// bars do; QScrollBar wants an ordered range, so it is shown inverted.
void ShowBar(QScrollBar *bar, const MapScrollBar &model, int pageStep) {
    const QSignalBlocker blocker(bar);
    bar->setRange(qMin(model.Min, model.Max), qMax(model.Min, model.Max));
    bar->setInvertedAppearance(model.Min > model.Max);
    bar->setInvertedControls(model.Min > model.Max);
    bar->setValue(model.Value);
    bar->setPageStep(qMax(1, pageStep));
    bar->setSingleStep(qMax(1, pageStep / 10));
}

} // namespace

QString PlainTip(QString text) {
    // A tip is taken for markup when its first line looks like a tag: a zero-width space after
    // each "<" (and in "&lt;") keeps a server's name from looking like one. A plain tip is
    // also not wrapped at a quarter of the screen, so each fleet keeps its line.
    text.replace(u"&lt;"_s, u"&\u200Blt;"_s);
    text.replace(u"<"_s, u"<\u200B"_s);
    return text;
}

us_GalaxyMap::us_GalaxyMap(const MapSectionParts &parts, QWidget *parent)
    : ScrolledCanvas(parent), m_components(parts.components), m_map(parts, &Canvas) {
    setFocusPolicy(Qt::StrongFocus);
    Canvas.Changed = [this] {
        if (m_painting)
            return;
        m_fresh = true;
        update();
    };
    // The map takes the keys ("+"/"-") and the wheel, wherever the pointer is.
    HScroll1 = AddScrollBar(Qt::Horizontal, u"HScroll1"_s);
    VScroll1 = AddScrollBar(Qt::Vertical, u"VScroll1"_s);
    // valueChanged also fires while a thumb is dragged, so the map follows it.
    connect(HScroll1, &QScrollBar::valueChanged, this, [this](int v) { m_map.SetHScroll(v); });
    connect(VScroll1, &QScrollBar::valueChanged, this, [this](int v) { m_map.SetVScroll(v); });
    m_map.ScrollBarsChanged = [this] {
        ShowScrollBars();
    };
    m_map.StarClick = [this](const StarClickArgs &c) {
        Q_EMIT StarClick(c.sStarIndex, c.Button, c.sFloteData, c.X, c.Y);
    };
    PlaceScrollBars();
    if (m_components.DrawingSurface) {
        Canvas.Resize(width(), height(), devicePixelRatioF());
        m_map.Resize(width(), height());
    }
}

us_GalaxyMap::~us_GalaxyMap() {
    Canvas.Changed = nullptr;
    m_map.ScrollBarsChanged = nullptr;
    m_map.StarClick = nullptr;
}

void us_GalaxyMap::PlaceScrollBars() {
    const int thickH = HScroll1->sizeHint().height();
    const int thickV = VScroll1->sizeHint().width();
    HScroll1->setGeometry(0, height() - thickH, qMax(0, width() - thickV), thickH);
    VScroll1->setGeometry(width() - thickV, 0, thickV, qMax(0, height() - thickH));
}

void us_GalaxyMap::ShowScrollBars() {
    // A page of a bar is what the view shows across: its side in map units / 3.
    const double scale = m_map.Scale() > 0 ? double(m_map.Scale()) : 1.0;
    ShowBar(HScroll1, m_map.HScroll1(), int(m_map.Width() / scale / 3.0));
    ShowBar(VScroll1, m_map.VScroll1(), int(m_map.Height() / scale / 3.0));
}

void us_GalaxyMap::PaintCanvas() {
    // A picture drawn since the last paint is shown as it is.
    if (!m_fresh)
        m_map.Paint();
    m_fresh = false;
}

bool us_GalaxyMap::CanvasDrawn() const {
    return m_components.DrawingSurface != nullptr;
}

void us_GalaxyMap::CanvasResized() {
    if (m_components.DrawingSurface)
        m_map.Resize(width(), height());
}

void us_GalaxyMap::mousePressEvent(QMouseEvent *event) {
    // A click gives the map the keyboard focus: "+"/"-" reach only a focused view.
    setFocus(Qt::MouseFocusReason);
    if (MouseButtonCode(event->button()) == 0)
        return;
    m_map.Press(float(event->position().x()), float(event->position().y()));
}

void us_GalaxyMap::mouseMoveEvent(QMouseEvent *event) {
    m_map.Move(float(event->position().x()), float(event->position().y()));
}

void us_GalaxyMap::mouseReleaseEvent(QMouseEvent *event) {
    const int button = MouseButtonCode(event->button());
    if (button == 0)
        return;
    m_map.Release(float(event->position().x()), float(event->position().y()), button);
}

void us_GalaxyMap::keyPressEvent(QKeyEvent *event) {
    const QString text = event->text();
    if (text == u"+"_s || text == u"-"_s) {
        m_map.KeyChar(text.at(0));
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool us_GalaxyMap::event(QEvent *event) {
    if (event->type() != QEvent::ToolTip)
        return ScrolledCanvas::event(event);
    const auto *help = static_cast<QHelpEvent *>(event);
    const QString text =
        m_map.ButtonHeld() ? QString() : m_map.HoverText(float(help->x()), float(help->y()));
    if (text.isEmpty()) {
        QToolTip::hideText();
        event->ignore();
        return true;
    }
    // The tip goes once the pointer leaves the click's square around the point it rests on.
    QToolTip::showText(help->globalPos(), PlainTip(text), this,
                       QRect(help->pos() - QPoint(5, 5), QSize(11, 11)));
    return true;
}
