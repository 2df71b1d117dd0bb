#include "messages/ui/us_MessageTable.h"

#include <QMouseEvent>

using namespace Qt::Literals::StringLiterals;

us_MessageTable::us_MessageTable(const MessagesState &messages, DrawingSurfaceComponent *surface,
                                 QWidget *parent)
    : ScrolledCanvas(parent), m_surface(surface), m_table(messages, surface, &Canvas) {
    VScroll = AddScrollBar(Qt::Vertical, u"VScroll"_s);
    VScroll->setPageStep(1);
    TieScrollBar(VScroll, m_table);
    m_table.MessClick = [this](qint32 index, qint16 button) {
        Q_EMIT MessClick(index, button);
    };
}

us_MessageTable::~us_MessageTable() {
    m_table.ScrollBarChanged = nullptr;
    m_table.MessClick = nullptr;
}

bool us_MessageTable::CanvasDrawn() const {
    return m_surface != nullptr;
}

void us_MessageTable::mouseReleaseEvent(QMouseEvent *event) {
    m_table.Release(float(event->position().x()), float(event->position().y()));
}
