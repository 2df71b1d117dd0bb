#include "fleets/ui/us_FloteTableList.h"

#include "app/AppState.h"

#include <QMouseEvent>

using namespace Qt::Literals::StringLiterals;

us_FloteTableList::us_FloteTableList(AppState &state, QWidget *parent)
    : ScrolledCanvas(parent), m_state(state), m_table(state, &Canvas) {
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
    return m_state.DrawingSurface != nullptr;
}

void us_FloteTableList::mouseReleaseEvent(QMouseEvent *event) {
    m_table.Release(float(event->position().x()), float(event->position().y()));
}
