#include "fleets/FleetTable.h"

#include "components/ComponentSet.h"
#include "components/WindowCanvas.h"
#include "fleets/FleetData.h"
#include "fleets/FleetsState.h"
#include "protocol/CodeTables.h"

#include <algorithm>
#include <cmath>
#include <limits>

using namespace Qt::Literals::StringLiterals;
using namespace FleetTableLook;

namespace {

constexpr WinColor White = WinRgb(255, 255, 255);

QString Num(qint32 n) {
    return QString::number(n);
}

// The whole-number part, written without a fraction; "-0" and values that are not numbers
// read 0.
QString WholeText(double value) {
    if (!std::isfinite(value))
        return u"0"_s;
    return QString::number(std::trunc(value) + 0.0, 'f', 0);
}

QString LocationText(const ForeignFleetRecord &f) {
    QString text = FleetStateName(f.State) + u": "_s;
    if (!f.LocationName.isEmpty())
        text +=
            f.LocationName + u':' + Num(f.LocationPlanet) + u" ("_s + Num(f.LocationStar) + u") "_s;
    return text + Num(f.LocationX) + u'-' + Num(f.LocationY);
}

QString TargetText(const ForeignFleetRecord &f) {
    QString text;
    if (!f.TargetName.isEmpty())
        text += f.TargetName + u':' + Num(f.TargetPlanet) + u" ("_s + Num(f.TargetStar) + u") "_s;
    return text + Num(f.TargetX) + u'-' + Num(f.TargetY);
}

// One drawing pass: the surface, the running row top, the rows that fitted and the hit.
class Pass {
public:
    Pass(DrawingSurfaceComponent &surface, SurfaceHandle s, int width, int height, qint32 probeY,
         float elapsed)
        : m_surface(surface), m_s(s), m_width(width), m_height(height), m_probeY(probeY),
          m_elapsed(elapsed) {}

    int Rows() const { return m_rows; }
    FleetTableHit Hit() const { return m_hit; }

    void Text(const QString &text, float x, float y, float size, bool style1, bool bold,
              bool style3) {
        // Right edge at the view's width and bottom at the row's top + 14, for every text.
        m_surface.DrawText(m_s, text, x, y, float(m_width), float(m_top + LineStep), FontName, size,
                           style1, bold, style3);
    }
    void Line(float x1, float y1, float x2, float y2) {
        m_surface.DrawLine(m_s, x1, y1, x2, y2, LineColour, LineWidth);
    }

    void Heading(const QString &title) {
        const float w = m_surface.MeasureText(title, FontName, MeasureSize, true);
        Text(title, float(m_width) / 2 - w / 2 - 17, float(m_top + 1), LargeText, false, false,
             false);
        m_top += HeadingHeight;
        Line(0, float(m_top), float(m_width), float(m_top));
    }

    // Draws the rows of one group from index `first`; false once a row passed the bottom.
    template <class List, class DrawRow>
    bool Group(const List &list, quint8 group, qint32 first, DrawRow drawRow) {
        for (qint32 i = qMax(first, 1); i <= list.Count(); ++i) {
            const int n = drawRow(list[i]);
            const int bottom = m_top + n + RowBase;
            if (m_probeY >= m_top && m_probeY <= bottom)
                m_hit = {group, i};
            m_top = bottom;
            Line(0, float(m_top), float(m_width), float(m_top));
            // A partly shown last row is drawn but not counted, so the bar's maximum lets it
            // come fully into view.
            if (m_top > m_height)
                return false;
            ++m_rows;
        }
        return true;
    }

    int OwnRow(const FleetRecord &f) {
        int n = 0;
        if (f.State == 0) {
            Text(LocationText(f), 300, float(m_top + 1), LargeText, false, true, false);
        } else {
            n = Timer(f, 300);
        }
        const float middle = float(m_top + n / 2 + 1);
        if (f.Kind != 0)
            Text(FleetKindName(f.Kind), 180, middle, SmallText, false, true, true);
        else
            Text(u"Колл-во "_s + Num(f.Ships.Count()), 180, middle, SmallText, false, true, false);
        const float boxBottom = float(m_top + n + 15);
        m_surface.FillRectangle(m_s, 67, float(m_top + 3), 175, boxBottom, LineColour);
        Line(295, float(m_top + 3), 295, boxBottom);
        Text(f.Name, 70, middle, LargeText, true, true, false);
        Text(Num(f.Number), 2, middle, LargeText, false, true, false);

        const float w = float(m_width);
        m_surface.FillRectangle(m_s, w - 119, float(m_top + 3), w, boxBottom, ButtonBackground);
        Line(w - 70, float(m_top + 3), w - 70, boxBottom);
        Line(w - 120, float(m_top + 3), w - 120, boxBottom);
        Text(u"полет"_s, w - 60, middle, SmallText, true, true, false);
        Text(u"склад"_s, w - 110, middle, SmallText, true, true, false);
        return n;
    }

    int ForeignRow(const ForeignFleetRecord &f) {
        int n = 0;
        if (f.State != 0) {
            TimeLeft(f, 230);
            Text(LocationText(f) + u" -"_s, 230, float(m_top + 14), LargeText, false, true, false);
            Text(TargetText(f), 230, float(m_top + 28), LargeText, false, true, false);
            Distance(f, 230, float(m_top + 42));
            n = 42;
        }
        const float middle = float(m_top + n / 2 + 1);
        m_surface.FillRectangle(m_s, 1, float(m_top + 3), 110, float(m_top + n + 15), LineColour);
        Text(f.Name, 2, middle, LargeText, false, true, false);
        Text(FleetKindName(f.Kind), 115, middle, SmallText, false, true, true);
        return n;
    }

    int DriftingRow(const DriftingFleetRecord &f) {
        Text(FleetOwnerName(f.Owner), 180, float(m_top), LargeText, false, true, false);
        QString place = Num(f.X) + u'-' + Num(f.Y);
        if (f.TargetX != 0)
            place += u" - "_s + Num(f.TargetX) + u'-' + Num(f.TargetY);
        Text(place, 180, float(m_top + 14), LargeText, false, true, false);
        m_surface.FillRectangle(m_s, 67, float(m_top + 3), 175, float(m_top + 29), LineColour);
        Text(f.Name, 70, float(m_top + 8), LargeText, false, true, false);
        Text(Num(f.Number), 2, float(m_top + 8), LargeText, false, true, false);
        return LineStep;
    }

private:
    float Left(const ForeignFleetRecord &f) const { return float(f.RemainingTime) - m_elapsed; }

    void TimeLeft(const ForeignFleetRecord &f, float x) {
        m_surface.SetTextColor(m_s, TimeColour);
        Text(DurationText(Left(f)), x, float(m_top + 1), LargeText, false, true, false);
        m_surface.SetTextColor(m_s, TextColour);
    }

    // The time left, the place with " -" and, with a destination, its line and the distance.
    int Timer(const ForeignFleetRecord &f, float x) {
        TimeLeft(f, x);
        Text(LocationText(f) + u" -"_s, x, float(m_top + 14), LargeText, false, true, false);
        if (f.TargetX != 0) {
            Text(TargetText(f), x, float(m_top + 28), LargeText, false, true, false);
            Distance(f, x, float(m_top + 42));
            return 42;
        }
        return f.TargetName.isEmpty() ? 14 : 28;
    }

    void Distance(const ForeignFleetRecord &f, float x, float y) {
        const double distance =
            std::hypot(double(f.TargetX) - f.LocationX, double(f.TargetY) - f.LocationY);
        const QString whole = WholeText(distance);
        if (Left(f) < 0) {
            Text(u"Флот прибыл пролетев "_s + whole + u" сл"_s, x, y, LargeText, true, false,
                 false);
            return;
        }
        // A timer without a length has nothing left to fly: the whole way counts as flown, as
        // the map draws such a fleet at its destination.
        const double flown =
            f.FlightTime == 0
                ? distance
                : distance / f.FlightTime *
                      (double(m_elapsed) + (double(f.FlightTime) - double(f.RemainingTime)));
        // The Latin "c" in the word is the game's own spelling.
        Text(u"Раcстояние: "_s + WholeText(flown) + u'/' + whole, x, y, LargeText, false, true,
             false);
    }

    DrawingSurfaceComponent &m_surface;
    SurfaceHandle m_s;
    int m_width;
    int m_height;
    qint32 m_probeY;
    float m_elapsed;
    int m_top = 0;
    int m_rows = 0;
    FleetTableHit m_hit;
};

} // namespace

FleetTable::FleetTable(const FleetsState &fleets, const Services &services,
                       const ComponentSet &components, WindowCanvas *window)
    : m_fleets(fleets), m_services(services), m_components(components), m_window(window) {}

FleetTableHit FleetTable::DrawFleetTable(qint32 firstIndex, qint32 probeY) {
    DrawingSurfaceComponent *surface = m_components.DrawingSurface.get();
    if (!surface || !m_window)
        return {};
    qint32 firstHandle = 0, secondHandle = 0;
    const SurfaceHandle s =
        surface->CreateSurface(firstHandle, m_window, secondHandle, m_width, m_height, 0, White);
    if (s == 0)
        return {};
    const OwnFleets &own = m_fleets.OwnFleetList;
    const ForeignFleets &foreign = m_fleets.ForeignFleetList;
    const DriftingFleets &drifting = m_fleets.DriftingFleetList;

    Pass pass(*surface, s, m_width, m_height, probeY, FleetElapsedSeconds(m_fleets, m_services));
    pass.Line(0, 0, float(m_width), 0);
    surface->SetTextColor(s, TextColour);
    const qint64 first = firstIndex;
    const auto from = [first](qint64 before) {
        return qint32(std::clamp<qint64>(first - before, 1, std::numeric_limits<qint32>::max()));
    };
    bool more = true;
    if (!own.IsEmpty()) {
        pass.Heading(u"Свои флоты"_s);
        more = pass.Group(own, FleetGroup::Own, firstIndex,
                          [&pass](const FleetRecord &f) { return pass.OwnRow(f); });
    }
    if (more && !foreign.IsEmpty()) {
        pass.Heading(u"Чужие флоты"_s);
        more = pass.Group(foreign, FleetGroup::Foreign, from(own.Count()),
                          [&pass](const ForeignFleetRecord &f) { return pass.ForeignRow(f); });
    }
    surface->SetTextColor(s, TextColour);
    if (more && !drifting.IsEmpty()) {
        pass.Heading(u"Дрейфующие флоты"_s);
        pass.Group(drifting, FleetGroup::Drifting, from(qint64(own.Count()) + foreign.Count()),
                   [&pass](const DriftingFleetRecord &f) { return pass.DriftingRow(f); });
    }

    const qint64 total = qint64(own.Count()) + foreign.Count() + drifting.Count();
    m_scroll.Max =
        qint32(std::clamp<qint64>(total - pass.Rows() + 1, 1, std::numeric_limits<qint32>::max()));
    // A shorter range takes the value with it, as a scroll bar does.
    m_scroll.Value = qBound(m_scroll.Min, m_scroll.Value, m_scroll.Max);
    if (ScrollBarChanged)
        ScrollBarChanged();
    surface->CopyToWindow(s, m_window, m_width, m_height, 0, 0);
    surface->ReleaseSurface(firstHandle, s, secondHandle);
    return pass.Hit();
}

void FleetTable::Paint() {
    const qint32 first = m_scroll.Value;
    DrawFleetTable(first, 0);
    // The lists got shorter under the bar's value: show the rows the bar now points to.
    if (m_scroll.Value != first)
        DrawFleetTable(m_scroll.Value, 0);
}

void FleetTable::Resize(int width, int height) {
    m_width = qMax(width, 0);
    m_height = qMax(height, 0);
    Paint();
}

void FleetTable::Release(float x, float y) {
    if (!std::isfinite(y))
        return;
    const qint32 probeY = qint32(qBound(-1.0, std::round(double(y)), 1e9));
    const FleetTableHit hit = DrawFleetTable(m_scroll.Value, probeY);
    const float w = float(m_width);
    if (x >= 67 && x <= 175) {
        if (hit.Group != FleetGroup::None && sFloteClick)
            sFloteClick(hit.Index, hit.Group);
    } else if (x >= w - 120 && x <= w - 70) {
        if (hit.Group == FleetGroup::Own && sMenuClick)
            sMenuClick(hit.Index, FleetButton::Hold);
    } else if (x > w - 70) {
        if (hit.Group == FleetGroup::Own && sMenuClick)
            sMenuClick(hit.Index, FleetButton::Orders);
    }
}

void FleetTable::ScrollFleetTable(int direction) {
    if (direction == 1 && m_scroll.Value > m_scroll.Min)
        SetScrollValue(m_scroll.Value - 1);
    else if (direction == 2 && m_scroll.Value < m_scroll.Max)
        SetScrollValue(m_scroll.Value + 1);
}

void FleetTable::SetScrollValue(qint32 value) {
    if (value == m_scroll.Value || value < m_scroll.Min || value > m_scroll.Max)
        return;
    m_scroll.Value = value;
    if (ScrollBarChanged)
        ScrollBarChanged();
    Paint();
}
