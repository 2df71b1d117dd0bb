#pragma once

#include "components/DrawingSurface.h"
#include "components/ScrollState.h"

#include <QString>
#include <QtGlobal>

#include <functional>

struct ComponentSet;
struct FleetsState;
struct Services;
class WindowCanvas;

// The fleet table's look. Colours are Windows colour values.
namespace FleetTableLook {
constexpr WinColor LineColour = WinRgb(64, 76, 110); // lines and name boxes
constexpr WinColor TextColour = WinRgb(0, 200, 255);
constexpr WinColor TimeColour = WinRgb(0, 255, 0);
constexpr WinColor ButtonBackground = WinRgb(0, 0, 0);
constexpr int LineWidth = 2;
constexpr int HeadingHeight = 18;
constexpr int RowBase = 18;  // a row is N + 18 high, N = 14 per extra text line
constexpr int LineStep = 14; // one extra text line
constexpr float LargeText = 14;
constexpr float SmallText = 12;
// Headings are centred by their width in the view's own font, Tahoma 8.25 pt (11 pixels).
constexpr float MeasureSize = 11;
inline const QString FontName = QStringLiteral("Tahoma");
} // namespace FleetTableLook

// Group codes of the rows and button codes of an own fleet's strip.
namespace FleetGroup {
constexpr quint8 None = 0;
constexpr quint8 Own = 1;
constexpr quint8 Foreign = 2;
constexpr quint8 Drifting = 3;
} // namespace FleetGroup
namespace FleetButton {
constexpr quint8 Hold = 2;   // "склад"
constexpr quint8 Orders = 3; // "полет"
} // namespace FleetButton

// The row whose band holds a probe: its group and its index in that group's list.
struct FleetTableHit {
    quint8 Group = FleetGroup::None;
    qint32 Index = 0;
    bool operator==(const FleetTableHit &) const = default;
};

// The bar's value is the first entry shown, counted through own, foreign and drifting
// fleets in that order.
using FleetTableScroll = ScrollState;

// The fleet table without its widget: every fleet of the three lists in three groups, drawn
// afresh from the lists on every paint and timer tick so the timers count along. A release
// in the name box column or on an own fleet's buttons raises an event. It draws on the
// components' drawing surface (none: nothing is drawn) and counts the timers by the clock.
class FleetTable {
public:
    FleetTable(const FleetsState &fleets, const Services &services, const ComponentSet &components,
               WindowCanvas *window);
    FleetTable(const FleetTable &) = delete;
    FleetTable &operator=(const FleetTable &) = delete;

    // Events: a click in the name box column (index, group), and a click on an own fleet's
    // "склад" (button 2) or "полет" (button 3). ScrollBarChanged follows every change of the
    // bar's range or value made here.
    std::function<void(qint32 index, quint8 group)> sFloteClick;
    std::function<void(qint32 index, quint8 button)> sMenuClick;
    std::function<void()> ScrollBarChanged;

    // Draws the view from entry firstIndex on and returns the last row whose band holds
    // probeY; sets the bar's maximum so that the last row can come fully into view.
    FleetTableHit DrawFleetTable(qint32 firstIndex, qint32 probeY);
    void sRePaintByTimer() { Paint(); }
    void Paint();

    // The view's size in pixels, scroll bar included; redraws.
    void Resize(int width, int height);
    // A release of any mouse button at (x, y).
    void Release(float x, float y);
    // 1 one entry up, 2 one entry down, within the bar's range; the wheel's steps.
    void ScrollFleetTable(int direction);
    // A change of the bar by the user; a value outside its range is not applied.
    void SetScrollValue(qint32 value);

    const FleetTableScroll &VScroll() const { return m_scroll; }
    int Width() const { return m_width; }
    int Height() const { return m_height; }

private:
    const FleetsState &m_fleets;
    const Services &m_services;
    const ComponentSet &m_components;
    WindowCanvas *m_window;
    FleetTableScroll m_scroll;
    int m_width = 0;
    int m_height = 0;
};
