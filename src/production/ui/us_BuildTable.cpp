#include "production/ui/us_BuildTable.h"

#include "production/BuildTable.h"

#include <QTimer>

using namespace Qt::Literals::StringLiterals;

us_BuildTable::us_BuildTable(const ProductionSectionParts &parts, QWidget *parent)
    : ScrolledCanvas(parent), m_parts(parts) {
    setObjectName(u"us_BuildTable"_s);
    VScroll = AddScrollBar(Qt::Vertical, u"VScroll"_s);
    VScroll->setRange(1, 1);
    connect(VScroll, &QScrollBar::valueChanged, this, [this] { DrawTable(); });
}

void us_BuildTable::sRePaintByTimer() {
    DrawTable();
}

void us_BuildTable::sPaintTabPicture(SurfaceHandle s, qint32 pictureNumber, int rowTop) {
    if (DrawingSurfaceComponent *surface = m_parts.surface)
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
            DrawBuildTable(m_parts.player, m_parts.catalogues, m_parts.channel, m_parts.surface,
                           &Canvas, width(), height(), VScroll->value());
        m_drawn = m_drawn || result.Drawn;
        if (result.Drawn && VScroll->maximum() != result.ScrollMaximum)
            VScroll->setMaximum(result.ScrollMaximum);
        if (!m_redrawPending)
            break;
    }
    m_drawing = false;
}

void us_BuildTable::PaintCanvas() {
    // The drawing may ask the server for a building's name, which must not happen inside a
    // paint; a picture that is out of date is redrawn right after this one.
    if (!m_drawn || Canvas.Width() != width() || Canvas.Height() != height())
        QTimer::singleShot(0, this, [this] { DrawTable(); });
}

void us_BuildTable::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    DrawTable();
}
