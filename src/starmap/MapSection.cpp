#include "starmap/MapSection.h"

#include "base/Numbers.h"
#include "player/PlayerState.h"
#include "starmap/GalaxyMap.h"
#include "starmap/MapSectionTexts.h"
#include "starmap/Probe.h"
#include "starmap/StarInfo.h"
#include "starmap/StarMapState.h"
#include "starmap/StarsList.h"

using namespace Qt::Literals::StringLiterals;

MapSectionGeometry LayoutMapSection(int width, int height, int splitterTop) {
    using namespace MapSectionLook;
    MapSectionGeometry g;
    width = qMax(width, 0);
    height = qMax(height, 0);
    int top = splitterTop;
    if (top > height - SplitterHeight)
        top = height - SplitterHeight;
    if (top < 0)
        top = 0;
    g.SplitterTop = top;
    const int mapWidth = qMax(width - PanelWidth, 0);
    g.Map = QRect(0, 0, mapWidth, height);
    g.Panel = QRect(mapWidth, 0, PanelWidth, top);
    g.List =
        QRect(mapWidth, top + SplitterHeight, PanelWidth, qMax(height - top - SplitterHeight, 0));
    g.Splitter = QRect(mapWidth, top, PanelWidth, SplitterHeight);
    return g;
}

MapSection::MapSection(const MapSectionParts &parts, GalaxyMap &map, StarsList &list)
    : m_parts(parts), m_map(map), m_list(list) {}

void MapSection::ShowStar(qint32 index, qint32 slot) {
    if (PanelTextFor && SetPanelText)
        SetPanelText(PanelTextFor(index, slot));
}

void MapSection::sSetAllStars() {
    m_map.sSetPlans();
    m_list.sSetPlans();
}

void MapSection::sRePaintByTimer() {
    m_map.sRePaintByTimer();
}

void MapSection::sItemSelect(qint32 index) {
    ShowStar(index, 1);
    m_list.SetListIndex(index);
    m_map.SetListIndex(index);
}

qint32 MapSection::MapIndex() const {
    return m_map.ListIndex();
}

void MapSection::SetMapIndex(qint32 index) {
    m_map.SetListIndex(index);
}

void MapSection::sSetViewData(qint32 sX, qint32 sY, qint32 sZoom) {
    m_map.sSetViewData(sX, sY, sZoom);
}

void MapSection::sSendCurSpyer() {
    const qint32 i = m_map.ListIndex();
    if (i == 0 || !m_parts.map.StarList.Contains(i))
        return;
    const int selector =
        PlanetSelectorIndex ? PlanetSelectorIndex() : m_parts.player.SelectedPlanet - 1;
    SendProbe(m_parts.player, m_parts.channel, selector, m_parts.map.StarList.Number(i), 1, 0);
}

void MapSection::sRefreshInfoAboutStar() {
    const qint32 i = m_map.ListIndex();
    if (i == 0 || !m_parts.map.StarList.Contains(i))
        return;
    GetStarInfo(m_parts.map, m_parts.channel, m_parts.map.StarList.Number(i), true, true);
    ShowStar(i, 1);
}

void MapSection::sShowStarHistory() {
    const qint32 i = m_map.ListIndex();
    if (i == 0 || !m_parts.map.StarList.Contains(i) || !OpenStarHistory)
        return;
    OpenStarHistory(i);
}

void MapSection::StarClick(const StarClickArgs &click) {
    if (click.sStarIndex > 0) {
        ShowStar(click.sStarIndex, 1);
        m_list.SetListIndex(click.sStarIndex);
    }
    const QString text = MapClickText(m_parts.map, m_parts.fleets, m_parts.services, click.Button,
                                      click.sFloteData, click.X, click.Y, m_map.ListIndex());
    if (!text.isEmpty() && Popup)
        Popup(text);
}

void MapSection::ItemClick(qint32 ItemIndex) {
    ShowStar(ItemIndex, 1);
    m_map.SetListIndex(ItemIndex);
}

void MapSection::PlanetClick(const QString &ItemName, qint16) {
    const qsizetype colon = ItemName.indexOf(u':');
    const QStringView name(ItemName);
    const qint32 index = ReadInt32(colon < 0 ? name : name.left(colon)).value_or(0);
    const qint32 slot = colon < 0 ? 0 : ReadInt32(name.mid(colon + 1)).value_or(0);
    ShowStar(index, slot);
}

void MapSection::LineRightClick(const QString &Text) {
    if (!Text.isEmpty() && Popup)
        Popup(Text);
}
