#include "starmap/ui/us_StarsList.h"

#include "components/ComponentSet.h"

#include <QMouseEvent>

using namespace Qt::Literals::StringLiterals;

us_StarsList::us_StarsList(const StarMapState &map, const ComponentSet &components, QWidget *parent)
    : ScrolledCanvas(parent), m_components(components), m_list(map, components, &Canvas) {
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
    return m_components.DrawingSurface != nullptr;
}

void us_StarsList::mouseReleaseEvent(QMouseEvent *event) {
    m_list.Release(float(event->position().y()));
}
