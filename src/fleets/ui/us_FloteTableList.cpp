#include "fleets/ui/us_FloteTableList.h"

#include "components/ComponentSet.h"

#include <QMouseEvent>

using namespace Qt::Literals::StringLiterals;

us_FloteTableList::us_FloteTableList(const FleetsState &fleets, const Services &services,
                                     const ComponentSet &components, QWidget *parent)
    : ScrolledCanvas(parent), m_components(components),
      m_table(fleets, services, components, &Canvas) {
    VScroll = AddScrollBar(Qt::Vertical, u"VScroll"_s);
    VScroll->setPageStep(1);
    TieScrollBar(VScroll, m_table);
    m_table.sFloteClick = [this](qint32 index, quint8 group) {
        Q_EMIT sFloteClick(index, group);
    };
    m_table.sMenuClick = [this](qint32 index, quint8 button) {
        Q_EMIT sMenuClick(index, button);
    };
}

us_FloteTableList::~us_FloteTableList() {
    m_table.ScrollBarChanged = nullptr;
    m_table.sFloteClick = nullptr;
    m_table.sMenuClick = nullptr;
}

bool us_FloteTableList::CanvasDrawn() const {
    return m_components.DrawingSurface != nullptr;
}

void us_FloteTableList::mouseReleaseEvent(QMouseEvent *event) {
    m_table.Release(float(event->position().x()), float(event->position().y()));
}
