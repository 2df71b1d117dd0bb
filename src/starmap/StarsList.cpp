#include "starmap/StarsList.h"

#include "base/Numbers.h"
#include "base/WheelSteps.h"
#include "components/ComponentSet.h"
#include "components/WindowCanvas.h"
#include "starmap/StarMapState.h"

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace {

// upper bound − height / 14 + 1: the first row of the last page, unrounded.
double LastPageTop(qint32 upperBound, int height) {
    return double(upperBound) - double(height) / StarsList::RowHeight + 1.0;
}

QString RowText(const StarCatalogue &stars, qint32 i) {
    return stars.Name(i) + u" ("_s + QString::number(stars.Number(i)) + u") "_s +
           QString::number(stars.X(i)) + u" - "_s + QString::number(stars.Y(i));
}

} // namespace

qint32 StarsListScrollMaximum(qint32 upperBound, int height) {
    const double top = LastPageTop(upperBound, height);
    return top > 1.0 ? ToInt32(RoundHalfEven(top)).value_or(1) : 1;
}

StarsList::StarsList(const StarMapState &map, const ComponentSet &components, WindowCanvas *window)
    : m_map(map), m_components(components), m_window(window) {}

void StarsList::sSetPlans() {
    m_stars = m_map.StarList;
    Layout();
}

void StarsList::Resize(int width, int height) {
    m_width = qMax(width, 0);
    m_height = qMax(height, 0);
    Layout();
}

void StarsList::Layout() {
    m_scroll.Max = StarsListScrollMaximum(m_stars.UpperBound(), m_height);
    // A shorter range takes the value with it, as a scroll bar does.
    m_scroll.Value = qBound(m_scroll.Min, m_scroll.Value, m_scroll.Max);
    if (ScrollBarChanged)
        ScrollBarChanged();
    Paint();
}

bool StarsList::SetValue(double value) {
    if (!m_scroll.Accepts(value))
        return false;
    m_scroll.Value = qint32(value);
    if (ScrollBarChanged)
        ScrollBarChanged();
    return true;
}

void StarsList::SetScrollValue(qint32 value) {
    if (value != m_scroll.Value && SetValue(value))
        Paint();
}

void StarsList::SetListIndex(qint32 value) {
    m_listIndex = value;
    const double lastPageTop = LastPageTop(m_stars.UpperBound(), m_height);
    if (lastPageTop >= value)
        SetValue(value);
    else
        SetValue(RoundHalfEven(lastPageTop));
    Paint();
}

void StarsList::WheelStep(int step) {
    if (step == WheelStep::Away && m_scroll.Value > m_scroll.Min)
        SetScrollValue(m_scroll.Value - 1);
    else if (step == WheelStep::Towards && m_scroll.Value < m_scroll.Max)
        SetScrollValue(m_scroll.Value + 1);
}

qint32 StarsList::RowAt(float y) const {
    // Only a release inside the view picks a row: one outside it (the button let go after
    // leaving the view) would choose a star that is not shown.
    if (!(y >= 0.0f) || y >= float(m_height))
        return 0;
    const qint64 row = qint64(std::floor(double(y) / RowHeight)) + m_scroll.Value;
    return m_stars.Contains(qint32(row)) ? qint32(row) : 0;
}

void StarsList::Release(float y) {
    if (const qint32 row = RowAt(y)) {
        if (ItemClick)
            ItemClick(row);
        SetListIndex(row);
    }
    Paint();
}

void StarsList::DrawStarList(qint32 first) {
    DrawingSurfaceComponent *surface = m_components.DrawingSurface.get();
    if (!surface || !m_window)
        return;
    qint32 firstHandle = 0, secondHandle = 0;
    const SurfaceHandle s =
        surface->CreateSurface(firstHandle, m_window, secondHandle, m_width, m_height, 0, 0xFFFFFF);
    if (s == 0)
        return;
    surface->SetTextColor(s, TextColour);
    int y = 0;
    for (qint32 i = qMax(first, 1); i <= m_stars.UpperBound(); ++i) {
        surface->DrawText(s, RowText(m_stars, i), 1, float(y), float(m_width), float(y + RowHeight),
                          FontName, FontSize, false, true, false);
        if (i == m_listIndex)
            surface->DrawRectangle(s, 0, float(y), float(m_width - SelectionRightGap),
                                   float(y + RowHeight), SelectionColour);
        y += RowHeight;
        if (y > m_height)
            break;
    }
    surface->CopyToWindow(s, m_window, m_width, m_height, 0, 0);
    surface->ReleaseSurface(firstHandle, s, secondHandle);
}
