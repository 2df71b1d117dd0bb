#pragma once

#include "components/DrawingSurface.h"
#include "components/ScrollState.h"
#include "starmap/StarCatalogue.h"

#include <QString>
#include <QtGlobal>

#include <functional>

class WindowCanvas;
struct ComponentSet;
struct StarMapState;

// The star list's vertical bar: its value is the index of the first row shown.
using StarsListScroll = ScrollState;

// The bar's maximum for a list whose last star has upperBound in a view height pixels high:
// the last page shows the last star in its bottom full row.
qint32 StarsListScrollMaximum(qint32 upperBound, int height);

// The star list without its widget: a copy of StarList drawn one 14-pixel row per star
// ("Name (Number) X - Y"), the selected star boxed. A release over a row chooses that star.
class StarsList {
public:
    static constexpr int RowHeight = 14;
    static constexpr WinColor TextColour = 0xFFC800; // light blue
    static constexpr WinColor SelectionColour = WinRgb(255, 255, 0);
    // The selection box stops short of the scroll bar.
    static constexpr int SelectionRightGap = 18;
    static constexpr float FontSize = 14;
    inline static const QString FontName = QStringLiteral("Tahoma");

    StarsList(const StarMapState &map, const ComponentSet &components, WindowCanvas *window);
    StarsList(const StarsList &) = delete;
    StarsList &operator=(const StarsList &) = delete;

    // Called after every change of the bar's range or value made here, so the widget can
    // show it; and for every row chosen by a click (before the row is selected).
    std::function<void()> ScrollBarChanged;
    std::function<void(qint32 ItemIndex)> ItemClick;

    // Takes a new copy of StarList and lays the list out.
    void sSetPlans();
    qint32 ListIndex() const { return m_listIndex; }
    // Selects the star and scrolls it to the top row (or shows the last page).
    void SetListIndex(qint32 value);

    // The view's size in pixels, scroll bar included; then the layout.
    void Resize(int width, int height);
    void Layout();
    // Draws the rows from `first` on into the window.
    void DrawStarList(qint32 first);
    void Paint() { DrawStarList(m_scroll.Value); }
    // A release of any button at y (pixels from the view's top).
    void Release(float y);
    // WheelStep::Away scrolls one row up, Towards one row down.
    void WheelStep(int step);
    // A change of the bar by the user; a value outside its range is not applied.
    void SetScrollValue(qint32 value);

    // The star whose row is at y, 0 when there is none (below the last row or outside).
    qint32 RowAt(float y) const;

    const StarCatalogue &Stars() const { return m_stars; }
    const StarsListScroll &VScroll() const { return m_scroll; }
    int Width() const { return m_width; }
    int Height() const { return m_height; }

private:
    bool SetValue(double value);

    const StarMapState &m_map;
    const ComponentSet &m_components;
    WindowCanvas *m_window;
    StarCatalogue m_stars;
    qint32 m_listIndex = 0;
    StarsListScroll m_scroll;
    int m_width = 0;
    int m_height = 0;
};
