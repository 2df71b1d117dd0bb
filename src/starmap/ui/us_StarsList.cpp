#include "starmap/ui/us_StarsList.h"

#include "app/AppState.h"

#include <QMouseEvent>

using namespace Qt::Literals::StringLiterals;

us_StarsList::us_StarsList(AppState &state, QWidget *parent)
    : ScrolledCanvas(parent), m_state(state), m_list(state, &Canvas) {
    VScroll = AddScrollBar(Qt::Vertical, u"VScroll"_s);
    // A page is the rows the list shows.
    TieScrollBar(VScroll, m_list,
                 [this] { VScroll->setPageStep(qMax(1, height() / StarsList::RowHeight)); });
    m_list.ItemClick = [this](qint32 index) {
        Q_EMIT ItemClick(index);
    };
}

us_StarsList::~us_StarsList() {
    m_list.ScrollBarChanged = nullptr;
    m_list.ItemClick = nullptr;
}

bool us_StarsList::CanvasDrawn() const {
    return m_state.DrawingSurface != nullptr;
}

void us_StarsList::mouseReleaseEvent(QMouseEvent *event) {
    m_list.Release(float(event->position().y()));
}
