#include "shell/ui/us_MainTable.h"

#include "base/Numbers.h"
#include "shell/MainTableDrawing.h"

#include <QMouseEvent>

#include <vector>

using namespace Qt::Literals::StringLiterals;

us_MainTable::us_MainTable(QWidget *parent) : us_MainTable(nullptr, parent) {}

us_MainTable::us_MainTable(DrawingSurfaceComponent *surface, QWidget *parent)
    : ScrolledCanvas(parent), m_surface(surface) {
    VScroll = AddScrollBar(Qt::Vertical, u"VScroll"_s);
    VScroll->setRange(1, 1);
    VScroll->hide();
    // valueChanged also fires while the thumb is dragged, so the table follows the drag.
    connect(VScroll, &QScrollBar::valueChanged, this, [this] { DrawTable(-1); });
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

void us_MainTable::mouseReleaseEvent(QMouseEvent *event) {
    const double y = RoundHalfEven(event->position().y());
    DrawTable(int(qBound(-1.0, y, 1e9)));
}
