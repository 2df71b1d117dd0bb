#include "starmap/GalaxyMap.h"

#include "base/Clock.h"
#include "base/Numbers.h"
#include "base/Settings.h"
#include "base/WheelSteps.h"
#include "components/ComponentSet.h"
#include "fleets/FleetsState.h"
#include "starmap/MapSectionTexts.h"
#include "starmap/StarMapState.h"

#include <QStringList>

#include <algorithm>
#include <cmath>
#include <limits>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr WinColor Black = WinRgb(0, 0, 0);
constexpr WinColor White = WinRgb(255, 255, 255);

using galaxymap::Nearest;

} // namespace

GalaxyMap::GalaxyMap(const MapSectionParts &parts, WindowCanvas *window)
    : m_parts(parts), m_window(window) {}

GalaxyMap::~GalaxyMap() {
    ReleaseLayer();
}

DrawingSurfaceComponent *GalaxyMap::Surface() const {
    return m_parts.components.DrawingSurface.get();
}

void GalaxyMap::ReleaseLayer() {
    if (m_layer != 0) {
        if (DrawingSurfaceComponent *surface = Surface())
            surface->ReleaseSurface(m_layerFirst, m_layer, m_layerSecond);
        m_layer = m_layerFirst = m_layerSecond = 0;
    }
}

bool GalaxyMap::LoadPictures() {
    DrawingSurfaceComponent *surface = Surface();
    if (m_picturesOf != surface) {
        m_picturesOf = surface;
        m_pictureLoaded.fill(false);
    }
    bool all = true;
    for (int id = 0; id < GalaxyMapPicture::Count; ++id) {
        if (m_pictureLoaded[size_t(id)])
            continue;
        // A picture that is missing now is asked for again at the next pass.
        if (const auto picture =
                surface->LoadPicture(GalaxyMapPicture::PathOf(GalaxyMapPicture::Id(id)))) {
            m_pictures[size_t(id)] = picture->Handle;
            m_pictureLoaded[size_t(id)] = true;
        } else {
            all = false;
        }
    }
    return all;
}

void GalaxyMap::NotifyBars() {
    if (ScrollBarsChanged)
        ScrollBarsChanged();
}

// ---- Geometry ----

double GalaxyMap::OffsetX(qint32 h) const {
    return Nearest((3.0 * h + m_fineX) * double(m_scale));
}

double GalaxyMap::OffsetY(qint32 v) const {
    return Nearest((3.0 * v + m_fineY) * double(m_scale));
}

double GalaxyMap::PlaceX(double x, qint32 h) const {
    return double(m_scale) * x + m_width / 2.0 - (3.0 * h + m_fineX) * double(m_scale);
}

double GalaxyMap::PlaceY(double y, qint32 v) const {
    return double(m_scale) * y + m_height / 2.0 - (3.0 * v + m_fineY) * double(m_scale);
}

qint32 GalaxyMap::MapXAt(float px) const {
    return Nearest((double(px) - m_width / 2.0) / double(m_scale) + CentreX());
}

qint32 GalaxyMap::MapYAt(float py) const {
    return Nearest((double(py) - m_height / 2.0) / double(m_scale) + CentreY());
}

// ---- Layout and drawing ----

void GalaxyMap::Resize(int width, int height) {
    m_width = qMax(width, 0);
    m_height = qMax(height, 0);
    ApplyZoom();
}

MapBox GalaxyMap::StarsAt(double left, double top, double right, double bottom, qint64 offsetX,
                          qint64 offsetY) const {
    constexpr double Unbounded = std::numeric_limits<double>::quiet_NaN();
    const double scale = m_scale;
    // Positions are rounded and then saturate at 32 bits; where a star of the copy could
    // saturate, the box cannot be worked back, and every star is tested.
    const StarGrid &grid = m_stars.Grid();
    const double farthest =
        std::max({std::abs(double(grid.MinX())), std::abs(double(grid.MaxX())),
                  std::abs(double(grid.MinY())), std::abs(double(grid.MaxY()))});
    if (!(scale > 0) || !std::isfinite(scale) ||
        scale * farthest + qMax(m_width, m_height) >= double(std::numeric_limits<qint32>::max()))
        return {Unbounded, Unbounded, Unbounded, Unbounded};
    // nearest(scale × X + width / 2) − offset in [left, right] holds only for a scale × X
    // within half a pixel of it; one map unit more on each side covers any rounding here.
    const double halfWidth = m_width / 2.0;
    const double halfHeight = m_height / 2.0;
    return {(double(offsetX) + left - 0.5 - halfWidth) / scale - 1,
            (double(offsetY) + top - 0.5 - halfHeight) / scale - 1,
            (double(offsetX) + right + 0.5 - halfWidth) / scale + 1,
            (double(offsetY) + bottom + 0.5 - halfHeight) / scale + 1};
}

const std::vector<GalaxyMap::ScreenPoint> &GalaxyMap::ScreenPositions() {
    if (m_screenStale) {
        m_screen.resize(size_t(m_stars.UpperBound()) + 1);
        for (qint32 i = 1; i <= m_stars.UpperBound(); ++i)
            m_screen[size_t(i)] = {qint32(ScreenXOf(m_stars.X(i))), qint32(ScreenYOf(m_stars.Y(i))),
                                   quint8(StarPicture(m_stars, i)), quint8(StarMark(m_stars, i))};
        m_screenStale = false;
    }
    return m_screen;
}

void GalaxyMap::sSetPlans() {
    m_screenStale = true;
    m_stars = m_parts.map.StarList;
    m_hasCopy = true;
    m_stars.Grid(); // built now, when the list changes, rather than at the first redraw
    ApplyZoom();
    RestoreView();
}

void GalaxyMap::ApplyZoom() {
    if (m_zoom <= 0)
        m_zoom = 1;
    m_scale = ScaleAt(m_zoom);
    m_screenStale = true;
    ComputeStarPositions();
    Redraw();
}

float GalaxyMap::ScaleAt(qint32 zoom) const {
    const int side = qMin(m_width, m_height);
    return float(side) / float(zoom);
}

void GalaxyMap::ComputeStarPositions() {
    if (!m_hasCopy) {
        m_h.Min = m_h.Max = m_v.Min = m_v.Max = 1;
    } else {
        // The extremes start at 100000 and 0, so an empty list gives 33333 to 0. The stars'
        // screen positions are not worked out here for every star: picking and the drawing of
        // a part of the map place the stars the grid gives them, and a view of most of the
        // map keeps them (ScreenPositions), so a zoom costs what is in view.
        qint32 minX = 100000, maxX = 0, minY = 100000, maxY = 0;
        if (!m_stars.IsEmpty()) {
            const StarGrid &grid = m_stars.Grid();
            minX = qMin(minX, grid.MinX());
            maxX = qMax(maxX, grid.MaxX());
            minY = qMin(minY, grid.MinY());
            maxY = qMax(maxY, grid.MaxY());
        }
        m_h.Min = Nearest(minX / 3.0);
        m_h.Max = Nearest(maxX / 3.0);
        m_v.Min = Nearest(minY / 3.0);
        m_v.Max = Nearest(maxY / 3.0);
    }
    // The new range moves a value that lies outside it; the redraw that follows shows it.
    m_h.Clamp();
    m_v.Clamp();
    NotifyBars();
}

void GalaxyMap::Redraw() {
    DrawingSurfaceComponent *surface = Surface();
    if (!surface)
        return;
    ReleaseLayer();
    m_layer = surface->CreateSurface(m_layerFirst, m_window, m_layerSecond, m_width, m_height,
                                     Black, White);
    DrawStars(m_h.Value, m_v.Value);
    DrawFleets(m_h.Value, m_v.Value);
    SaveView();
}

void GalaxyMap::DrawStars(qint32 h, qint32 v) {
    using namespace GalaxyMapPicture;
    DrawingSurfaceComponent *surface = Surface();
    if (!surface)
        return;
    qint32 first = 0, second = 0;
    const SurfaceHandle temp =
        surface->CreateSurface(first, m_window, second, m_width, m_height, Black, White);
    if (temp == 0)
        return;
    LoadPictures();
    const qint64 offsetX = qint64(OffsetX(h));
    const qint64 offsetY = qint64(OffsetY(v));
    const qint32 labelMode = m_zoom < LabelZoomBelow ? m_parts.settings.StarLabelMode : 0;
    const bool labels = labelMode == 1 || labelMode == 2;
    const qint32 selected = m_listIndex;
    const quint64 width = quint64(qMax(m_width, 0));
    const quint64 height = quint64(qMax(m_height, 0));
    // Each picture's draw with the star's point at 0, 0; a star moves it to its point.
    std::array<SpriteDraw, Count> placed;
    for (size_t id = 0; id < placed.size(); ++id)
        placed[id] = {m_pictures[id], Specs[id].Left, Specs[id].Top, Specs[id].Width,
                      Specs[id].Height};
    // The pictures go to the surface in runs, handed over before anything else is drawn so
    // that the order of drawing, and so the picture, stays that of the list. The run has room
    // for a picture and a mark per star of a full run, so a star is added with one test.
    if (m_sprites.size() < SpriteRun)
        m_sprites.resize(SpriteRun);
    SpriteDraw *const run = m_sprites.data();
    size_t queued = 0;
    const auto flush = [&] {
        if (queued != 0)
            surface->DrawSprites(temp, {run, queued});
        queued = 0;
    };
    const MapBox box = StarsAt(0, 0, double(width), double(height), offsetX, offsetY);
    // A star's label and selection ring, out of the way of the loop over the pictures.
    const auto extras = [&](qint32 i, qint64 sx, qint64 sy) __attribute__((noinline)) {
        if (labels) {
            const QString text =
                labelMode == 1 ? m_stars.Name(i).toString() : QString::number(m_stars.Number(i));
            // A nameless star has nothing to label.
            if (!text.isEmpty()) {
                flush();
                const float w = surface->MeasureText(text, LabelFont, MeasureSize, false);
                const float left = float(sx) - w / 2 + (labelMode == 2 ? 1 : 0);
                surface->DrawText(temp, text, left, float(sy - 18), 0, 0, LabelFont, LabelSize,
                                  false, false, false);
            }
        }
        if (i == selected) {
            flush();
            surface->DrawEllipse(temp, float(sx - 8), float(sy - 8), float(sx + 8), float(sy + 8),
                                 SelectionColour);
        }
    };
    // Inlined where it is called, so the loops keep their values in registers.
    const auto draw = [&](qint32 i, qint64 sx, qint64 sy, Id picture, Id mark)
        __attribute__((always_inline)) {
        if (!m_pictureLoaded[picture])
            return false;
        if (queued + 2 > SpriteRun)
            flush();
        run[queued] = placed[picture];
        run[queued].X += int(sx);
        run[queued].Y += int(sy);
        // The mark is always written and then kept or not: whether a star has one is as
        // good as random, and a branch on it would be mispredicted too often.
        const bool marked = mark != Count;
        mark = marked ? mark : RSM;
        run[queued + 1] = placed[mark];
        run[queued + 1].X += int(sx);
        run[queued + 1].Y += int(sy);
        if (marked & !m_pictureLoaded[mark]) {
            ++queued; // the star's own picture is drawn, its missing mark ends the pass
            return false;
        }
        queued += marked ? 2 : 1;
        if (labels || i == selected) [[unlikely]]
            extras(i, sx, sy);
        return true;
    };
    // 0 <= sx <= width and the same for sy, in one comparison each.
    const auto inView = [width, height](qint64 sx, qint64 sy) {
        return quint64(sx) <= width && quint64(sy) <= height;
    };
    if (m_stars.ScansEveryStar(box)) {
        // Most stars in view: each is tested in turn, at its position kept for this zoom.
        const std::vector<ScreenPoint> &screen = ScreenPositions();
        for (qint32 i = 1; i <= m_stars.UpperBound(); ++i) {
            const ScreenPoint &p = screen[size_t(i)];
            const qint64 sx = p.X - offsetX;
            const qint64 sy = p.Y - offsetY;
            if (inView(sx, sy) && !draw(i, sx, sy, Id(p.Picture), Id(p.Mark)))
                break;
        }
    } else {
        // A part of the map: the grid gives the stars that can be in view, in list order.
        m_stars.ForEachIn(
            box,
            [&](qint32 x, qint32 y) {
                return inView(ScreenXOf(x) - offsetX, ScreenYOf(y) - offsetY);
            },
            [&](qint32 i) {
                return draw(i, ScreenXOf(m_stars.X(i)) - offsetX, ScreenYOf(m_stars.Y(i)) - offsetY,
                            StarPicture(m_stars, i), StarMark(m_stars, i));
            });
    }
    flush();
    surface->CopyToSurface(temp, m_layer, m_width, m_height, 0, 0);
    surface->ReleaseSurface(first, temp, second);
}

GalaxyMap::FleetLine GalaxyMap::FlyingFleet(const ForeignFleetRecord &fleet, qint32 h, qint32 v,
                                            double elapsed) const {
    FleetLine line;
    line.Start = {PlaceX(fleet.LocationX, h), PlaceY(fleet.LocationY, v)};
    line.End = fleet.TargetX == 0 ? line.Start
                                  : FleetPoint{PlaceX(fleet.TargetX, h), PlaceY(fleet.TargetY, v)};
    if (fleet.RemainingTime - elapsed < 0 || fleet.FlightTime == 0) {
        line.Current = line.End;
    } else {
        // A timer longer than the flight (bad data) keeps the fleet at its start rather than
        // behind it.
        const double run = qMax(0.0, elapsed + fleet.FlightTime - fleet.RemainingTime);
        const double part = run / fleet.FlightTime;
        line.Current = {line.Start.X + part * (line.End.X - line.Start.X),
                        line.Start.Y + part * (line.End.Y - line.Start.Y)};
    }
    return line;
}

bool GalaxyMap::OffView(std::initializer_list<FleetPoint> points) const {
    // The widest number label, or picture, beside its point stays within this.
    constexpr double Margin = 128;
    double left = std::numeric_limits<double>::infinity(), right = -left, top = left,
           bottom = -left;
    for (const FleetPoint &p : points) {
        if (!std::isfinite(p.X) || !std::isfinite(p.Y))
            return false; // drawn as it always was
        left = qMin(left, p.X);
        right = qMax(right, p.X);
        top = qMin(top, p.Y);
        bottom = qMax(bottom, p.Y);
    }
    return right < -Margin || left > m_width + Margin || bottom < -Margin ||
           top > m_height + Margin;
}

void GalaxyMap::DrawNumber(SurfaceHandle s, qint32 number, double x, double top) {
    DrawingSurfaceComponent *surface = Surface();
    const QString text = QString::number(number);
    const float w = surface->MeasureText(text, LabelFont, MeasureSize, false);
    surface->DrawText(s, text, float(x - w / 2 + 1), float(top), 0, 0, LabelFont, LabelSize, false,
                      false, false);
}

void GalaxyMap::DrawFleets(qint32 h, qint32 v) {
    using namespace GalaxyMapPicture;
    DrawingSurfaceComponent *surface = Surface();
    if (!surface)
        return;
    qint32 first = 0, second = 0;
    const SurfaceHandle temp =
        surface->CreateSurface(first, m_window, second, m_width, m_height, Black, White);
    if (temp == 0)
        return;
    if (m_layer != 0)
        surface->CopyToSurface(m_layer, temp, m_width, m_height, 0, 0);
    LoadPictures();

    const bool numbers = m_parts.settings.ShowFleetNumbers;
    const double elapsed = FleetElapsedSeconds(m_parts.fleets, m_parts.services);
    // Own and foreign fleets alike; false when a picture is missing, which ends the pass.
    const auto drawFlying = [&](const ForeignFleetRecord &fleet, Id picture, WinColor flown) {
        if (fleet.State == 0)
            return true;
        if (!m_pictureLoaded[picture])
            return false;
        const FleetLine line = FlyingFleet(fleet, h, v, elapsed);
        if (OffView({line.Start, line.End, line.Current}))
            return true;
        const SpriteDraw ship{m_pictures[picture], Nearest(line.Current.X - 5),
                              Nearest(line.Current.Y - 3), Specs[picture].Width,
                              Specs[picture].Height};
        surface->DrawSprites(temp, {&ship, 1});
        surface->DrawLine(temp, float(line.Start.X), float(line.Start.Y), float(line.Current.X),
                          float(line.Current.Y), flown, 1);
        surface->DrawLine(temp, float(line.Current.X), float(line.Current.Y), float(line.End.X),
                          float(line.End.Y), AheadColour, 1);
        if (numbers)
            DrawNumber(temp, fleet.Number, line.Current.X, line.Current.Y + 4);
        return true;
    };

    bool going = true;
    for (const FleetRecord &fleet : m_parts.fleets.OwnFleetList)
        if (!(going = drawFlying(fleet, SHMY, OwnFlownColour)))
            break;
    if (going)
        for (const ForeignFleetRecord &fleet : m_parts.fleets.ForeignFleetList)
            if (!(going = drawFlying(fleet, SHNOMY, ForeignFlownColour)))
                break;
    if (going && m_pictureLoaded[SHHEL]) {
        for (const DriftingFleetRecord &fleet : m_parts.fleets.DriftingFleetList) {
            const FleetPoint start{PlaceX(fleet.X, h), PlaceY(fleet.Y, v)};
            const FleetPoint end =
                fleet.TargetX == 0 ? start
                                   : FleetPoint{PlaceX(fleet.TargetX, h), PlaceY(fleet.TargetY, v)};
            if (OffView({start, end}))
                continue;
            const SpriteDraw ship{m_pictures[SHHEL], Nearest(start.X - 7.5), Nearest(start.Y - 4.5),
                                  Specs[SHHEL].Width, Specs[SHHEL].Height};
            surface->DrawSprites(temp, {&ship, 1});
            surface->DrawLine(temp, float(start.X), float(start.Y), float(end.X), float(end.Y),
                              DriftColour, 1);
            if (numbers)
                DrawNumber(temp, fleet.Number, start.X, start.Y + 4);
        }
    }
    surface->CopyToWindow(temp, m_window, m_width, m_height, 0, 0);
    surface->ReleaseSurface(first, temp, second);
}

// ---- Navigation ----

void GalaxyMap::SetScrollValue(MapScrollBar &bar, double value) {
    if (!bar.Accepts(value))
        return;
    const qint32 whole = Nearest(value);
    if (whole == bar.Value)
        return;
    bar.Value = whole;
    NotifyBars();
    if (!m_suppressScrollRedraw)
        Redraw();
}

qint32 GalaxyMap::ZoomIn(qint32 zoom) {
    if (zoom <= 1)
        return 1;
    return qBound(1, Nearest(double(zoom) * ZoomStepTo / ZoomStepFrom), zoom - 1);
}

qint32 GalaxyMap::ZoomOut(qint32 zoom) {
    if (zoom < 1)
        return 1;
    // A stored zoom beyond the bound is left for the player to step in from.
    if (zoom >= MaxZoom)
        return zoom;
    return qBound(zoom + 1, Nearest(double(zoom) * ZoomStepFrom / ZoomStepTo), MaxZoom);
}

void GalaxyMap::MoveCentre(MapScrollBar &bar, double &fine, double centre) {
    const double steps = centre / 3.0;
    if (!std::isfinite(steps))
        return;
    const double low = qMin(bar.Min, bar.Max);
    const double high = qMax(bar.Min, bar.Max);
    const qint32 whole = Nearest(qBound(low, steps, high));
    fine = steps >= low && steps <= high ? centre - 3.0 * whole : 0;
    SetScrollValue(bar, whole);
}

void GalaxyMap::PlaceCentre(MapScrollBar &bar, double &fine, double value) {
    if (!bar.Accepts(value) || !bar.Accepts(Nearest(value)))
        return;
    const bool wasFine = fine != 0;
    fine = 0;
    if (Nearest(value) != bar.Value)
        SetScrollValue(bar, value);
    else if (wasFine && !m_suppressScrollRedraw)
        Redraw(); // the same bar value, but the centre moved by what was left of a step
}

void GalaxyMap::ZoomAround(double px, double py, qint32 zoom) {
    if (zoom == m_zoom)
        return;
    const double before = m_scale;
    const double after = ScaleAt(zoom);
    m_zoom = zoom;
    const double dx = px - m_width / 2.0;
    const double dy = py - m_height / 2.0;
    // The map point under (px, py) is centre + d / scale before and after: the centre moves
    // by d / before − d / after, towards the point as the view zooms in.
    if (before > 0 && after > 0 && std::isfinite(before) && std::isfinite(after) &&
        (dx != 0 || dy != 0)) {
        m_suppressScrollRedraw = true;
        MoveCentre(m_h, m_fineX, CentreX() + dx / before - dx / after);
        MoveCentre(m_v, m_fineY, CentreY() + dy / before - dy / after);
        m_suppressScrollRedraw = false;
    }
    ApplyZoom();
}

void GalaxyMap::KeyChar(QChar c) {
    if (c == u'+')
        ZoomAround(m_width / 2.0, m_height / 2.0, ZoomIn(m_zoom));
    else if (c == u'-')
        ZoomAround(m_width / 2.0, m_height / 2.0, ZoomOut(m_zoom));
}

void GalaxyMap::WheelStep(int step, float x, float y) {
    if (step == WheelStep::Away)
        ZoomAround(x, y, ZoomOut(m_zoom));
    else if (step == WheelStep::Towards)
        ZoomAround(x, y, ZoomIn(m_zoom));
}

void GalaxyMap::Press(float x, float y) {
    m_held = true;
    m_dragged = false;
    m_pressX = Nearest(x);
    m_pressY = Nearest(y);
    m_pressH = m_h.Value;
    m_pressV = m_v.Value;
}

void GalaxyMap::Move(float x, float y) {
    if (!m_held)
        return;
    m_suppressScrollRedraw = true;
    const double scale = m_scale;
    SetScrollValue(m_h, Nearest((m_pressX - double(x)) / scale / 3.0 + m_pressH));
    SetScrollValue(m_v, Nearest((m_pressY - double(y)) / scale / 3.0 + m_pressV));
    m_suppressScrollRedraw = false;
    if (std::abs(m_pressX - double(x)) >= DragThreshold ||
        std::abs(m_pressY - double(y)) >= DragThreshold)
        m_dragged = true;
    Redraw();
}

void GalaxyMap::Release(float x, float y, int button) {
    m_held = false;
    if (m_dragged) {
        m_dragged = false;
        return;
    }
    const qint32 px = Nearest(x);
    const qint32 py = Nearest(y);
    const qint32 index = HitStar(m_h.Value, m_v.Value, px, py);
    const QString fleets = button == 2 ? HitFleets(m_h.Value, m_v.Value, px, py) : QString();
    StarClickArgs click;
    click.Button = qint16(button);
    click.X = MapXAt(x);
    click.Y = MapYAt(y);
    if (button == 1 && index > 0) {
        m_listIndex = index;
        click.sStarIndex = index;
        if (StarClick)
            StarClick(click);
        Redraw();
        return;
    }
    click.sFloteData = fleets;
    if (StarClick)
        StarClick(click);
}

qint32 GalaxyMap::HitStar(qint32 h, qint32 v, qint32 px, qint32 py) const {
    const qint64 offsetX = qint64(OffsetX(h));
    const qint64 offsetY = qint64(OffsetY(v));
    // The first star in list order whose 11 × 11 square holds the point, also where a later
    // one is drawn over it: the grid gives the stars in list order, and the first one ends it.
    qint32 found = 0;
    m_stars.ForEachIn(
        StarsAt(double(px) - 5, double(py) - 5, double(px) + 5, double(py) + 5, offsetX, offsetY),
        [&](qint32 x, qint32 y) {
            return std::abs(ScreenXOf(x) - offsetX - px) < 6 &&
                   std::abs(ScreenYOf(y) - offsetY - py) < 6;
        },
        [&](qint32 i) {
            found = i;
            return false;
        });
    return found;
}

QString GalaxyMap::HitFleets(qint32 h, qint32 v, qint32 px, qint32 py) const {
    QString text;
    const double elapsed = FleetElapsedSeconds(m_parts.fleets, m_parts.services);
    const auto hit = [&](double x, double y) {
        return std::abs(px - (x - 5)) <= 10 && std::abs(py - (y - 3)) <= 10;
    };
    const auto add = [&](qint32 index, int kind) {
        text += QString::number(index) + u':' + QString::number(kind) + u':';
    };
    for (qint32 i = 1; i <= m_parts.fleets.OwnFleetList.Count(); ++i) {
        const FleetRecord &fleet = m_parts.fleets.OwnFleetList[i];
        if (fleet.State == 0)
            continue;
        const FleetLine line = FlyingFleet(fleet, h, v, elapsed);
        if (hit(line.Current.X, line.Current.Y))
            add(i, 1);
    }
    for (qint32 i = 1; i <= m_parts.fleets.ForeignFleetList.Count(); ++i) {
        const FleetLine line = FlyingFleet(m_parts.fleets.ForeignFleetList[i], h, v, elapsed);
        if (hit(line.Current.X, line.Current.Y))
            add(i, 2);
    }
    for (qint32 i = 1; i <= m_parts.fleets.DriftingFleetList.Count(); ++i) {
        const DriftingFleetRecord &fleet = m_parts.fleets.DriftingFleetList[i];
        if (hit(PlaceX(fleet.X, h), PlaceY(fleet.Y, v)))
            add(i, 3);
    }
    return text;
}

QString GalaxyMap::HoverText(float x, float y) const {
    const qint32 px = Nearest(x);
    const qint32 py = Nearest(y);
    QStringList parts;
    if (const qint32 index = HitStar(m_h.Value, m_v.Value, px, py); index > 0) {
        const StarRecord star = m_stars[index];
        // The cache alone: a tooltip is no reason to ask the server.
        const StarInfoCache &cache = m_parts.map.StarInfoList;
        const qint32 entry = cache.IsEmpty() ? 0 : cache.Find(star.Number);
        parts << StarHoverText(star, entry > 0 ? &cache[entry] : nullptr);
    }
    if (const QString fleets = FleetsHoverText(m_parts.fleets, m_parts.services,
                                               HitFleets(m_h.Value, m_v.Value, px, py));
        !fleets.isEmpty())
        parts << fleets;
    return parts.join(u"\n\n"_s);
}

void GalaxyMap::SetListIndex(qint32 value) {
    m_listIndex = value;
    CentreOnStar(value);
    Redraw();
}

void GalaxyMap::CentreOnStar(qint32 index) {
    if (!m_stars.Contains(index))
        return;
    m_suppressScrollRedraw = true;
    PlaceCentre(m_h, m_fineX, Nearest(m_stars.X(index) / 3.0));
    PlaceCentre(m_v, m_fineY, Nearest(m_stars.Y(index) / 3.0));
    m_suppressScrollRedraw = false;
}

void GalaxyMap::sSetViewData(qint32 sX, qint32 sY, qint32 sZoom) {
    if (sZoom > 0) {
        m_zoom = sZoom;
        ApplyZoom();
    }
    if (sX > 0 && sY > 0) {
        PlaceCentre(m_h, m_fineX, sX / 3.0);
        PlaceCentre(m_v, m_fineY, sY / 3.0);
    }
    SaveView();
}

void GalaxyMap::SaveView() {
    if (m_suppressScrollRedraw || !m_viewRestored)
        return;
    m_parts.settings.MapX = 3 * m_h.Value;
    m_parts.settings.MapY = 3 * m_v.Value;
    m_parts.settings.MapZoom = m_zoom;
}

void GalaxyMap::RestoreView() {
    m_suppressScrollRedraw = true;
    m_fineX = m_fineY = 0;
    SetScrollValue(m_h, Nearest(m_parts.settings.MapX / 3.0));
    SetScrollValue(m_v, Nearest(m_parts.settings.MapY / 3.0));
    m_zoom = m_parts.settings.MapZoom;
    ApplyZoom();
    m_suppressScrollRedraw = false;
    m_viewRestored = true;
}
