#pragma once

#include "starmap/MapSectionParts.h"

#include <QRect>
#include <QString>
#include <QtGlobal>

#include <functional>
#include <optional>

class GalaxyMap;
class StarsList;
struct StarClickArgs;

// The map section's sizes in pixels: the star panel and the list keep their designed width
// (3300 twips) on the right, the splitter between them is 5 pixels high.
namespace MapSectionLook {
constexpr int PanelWidth = 220;
constexpr int SplitterHeight = 5;
constexpr quint32 SplitterColour = 0x400000; // dark blue, as a Windows colour value
} // namespace MapSectionLook

// Where the section's parts go for a section of width × height and a splitter top; the top
// comes back clamped to 0 … height − 5.
struct MapSectionGeometry {
    int SplitterTop = 0;
    QRect Map;
    QRect Panel;
    QRect Splitter;
    QRect List;
    bool operator==(const MapSectionGeometry &) const = default;
};
MapSectionGeometry LayoutMapSection(int width, int height, int splitterTop);

// The splitter's drag: the bar stays where it is while the pointer moves and jumps by the
// pointer's travel on the release.
class SplitterDrag {
public:
    void Press(int y, int top) {
        m_dragging = true;
        m_pressY = y;
        m_pressTop = top;
    }
    // The new top (before clamping) when a drag was under way.
    std::optional<int> Release(int y) {
        if (!m_dragging)
            return std::nullopt;
        m_dragging = false;
        return m_pressTop + (y - m_pressY);
    }
    bool Dragging() const { return m_dragging; }

private:
    bool m_dragging = false;
    int m_pressY = 0;
    int m_pressTop = 0;
};

// The wiring of the map section: a star chosen on the map, in the list or in the panel is
// shown in the other views, and map clicks become pop-up texts. The views are the core
// objects behind the section's widgets.
class MapSection {
public:
    MapSection(const MapSectionParts &parts, GalaxyMap &map, StarsList &list);
    MapSection(const MapSection &) = delete;
    MapSection &operator=(const MapSection &) = delete;

    // The star panel's text setter, and the text it shows for a star's planet slot (the star
    // information text). Without the latter the panel keeps its text.
    std::function<void(const QString &)> SetPanelText;
    std::function<QString(qint32 index, qint32 slot)> PanelTextFor;
    // Shows a text in the pop-up window at the pointer.
    std::function<void(const QString &)> Popup;
    // The 0-based choice of the main window's planet selector, below 0 for none. Without it
    // the player's selected planet counts.
    std::function<int()> PlanetSelectorIndex;
    // Opens the window of a star's scans for the star at this StarList position; null: there
    // is no such window.
    std::function<void(qint32 index)> OpenStarHistory;

    // Both views take a fresh copy of StarList.
    void sSetAllStars();
    // Fleets move on the map.
    void sRePaintByTimer();
    // Shows the star everywhere: panel, list (scrolled to it) and map (selected, centred).
    void sItemSelect(qint32 index);
    // The map's selection; writing it selects and centres the star on the map only.
    qint32 MapIndex() const;
    void SetMapIndex(qint32 index);
    void sSetViewData(qint32 sX, qint32 sY, qint32 sZoom);
    // A spy probe to the star selected on the map; nothing without a selection.
    void sSendCurSpyer();
    // Fetches the selected star's details anew and shows them in the panel.
    void sRefreshInfoAboutStar();
    // The scans of the star selected on the map; nothing without a selection.
    void sShowStarHistory();

    // The views' events.
    void StarClick(const StarClickArgs &click);
    void ItemClick(qint32 ItemIndex);
    // ItemName is "star index:slot".
    void PlanetClick(const QString &ItemName, qint16 Button);
    void LineRightClick(const QString &Text);

private:
    void ShowStar(qint32 index, qint32 slot);

    MapSectionParts m_parts;
    GalaxyMap &m_map;
    StarsList &m_list;
};
