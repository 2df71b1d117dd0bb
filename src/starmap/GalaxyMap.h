#pragma once

#include "components/DrawingSurface.h"
#include "fleets/FleetData.h"
#include "starmap/MapSectionParts.h"
#include "starmap/StarCatalogue.h"
#include "starmap/ViewRequest.h"

#include <QString>
#include <QtGlobal>

#include <array>
#include <cmath>
#include <functional>
#include <initializer_list>
#include <limits>
#include <vector>

class WindowCanvas;

// The star map's own bitmaps, in Qt resources, and the sizes the map draws them at.
namespace GalaxyMapPicture {
enum Id {
    R101, // ordinary star, not explored
    R102, // ordinary star, explored
    R103, // star with an own planet
    R104, // radioactive star, not explored
    R105, // radioactive star, explored
    R106, // red kind, not explored
    R107, // red kind, explored
    RSL,  // centre mark: Marker 1 or more
    RSM,  // centre mark: beacon
    SHMY,
    SHNOMY,
    SHHEL,
    Count
};
struct Spec {
    const char16_t *Path;
    int Width, Height;
    int Left, Top; // the top left corner's offset from the star's point (stars and marks)
};
inline constexpr std::array<Spec, Count> Specs = {{
    {u":/bitmaps/R101.png", 6, 6, -3, -3},
    {u":/bitmaps/R102.png", 10, 10, -5, -5},
    {u":/bitmaps/R103.png", 12, 12, -6, -6},
    {u":/bitmaps/R104.png", 6, 6, -3, -3},
    {u":/bitmaps/R105.png", 10, 10, -5, -5},
    // 8 pixels placed 3 up and left: not centred, as the map has always drawn it.
    {u":/bitmaps/R106.png", 8, 8, -3, -3},
    {u":/bitmaps/R107.png", 10, 10, -5, -5},
    {u":/bitmaps/RSL.png", 3, 3, -1, -1},
    {u":/bitmaps/RSM.png", 3, 3, -1, -1},
    {u":/bitmaps/SHMY.png", 10, 6, 0, 0},
    {u":/bitmaps/SHNOMY.png", 10, 6, 0, 0},
    {u":/bitmaps/SHHEL.png", 15, 9, 0, 0},
}};
inline QString PathOf(Id id) {
    return QString::fromUtf16(Specs[size_t(id)].Path);
}
} // namespace GalaxyMapPicture

// The picture a star is drawn with: the first rule that applies, the own mark first. Inline
// and by table rather than by branches, as the star layer asks it for every star in view and
// the kinds of neighbouring stars are as good as random.
inline GalaxyMapPicture::Id StarPicture(const StarCatalogue &stars, qint32 i) {
    using namespace GalaxyMapPicture;
    // By kind (ordinary, 1 radioactive, 2 the red kind), then not explored / explored.
    static constexpr Id ByKind[3][2] = {{R101, R102}, {R104, R105}, {R106, R107}};
    const quint8 starKind = stars.StarKind(i);
    const int kind = starKind <= 2 ? starKind : 0;
    const Id picture = ByKind[kind][stars.Explored(i) ? 1 : 0];
    return stars.OwnFlags(i) == 1 ? R103 : picture;
}

// The mark drawn over a star's picture: RSL for a Marker of 1 or more, else RSM for a beacon,
// else Count for none.
inline GalaxyMapPicture::Id StarMark(const StarCatalogue &stars, qint32 i) {
    using namespace GalaxyMapPicture;
    const qint32 marker = stars.Marker(i);
    const Id mark = marker >= 1 ? RSL : RSM;
    return marker >= 1 || stars.Beacon(i) ? mark : Count;
}

namespace galaxymap {
// nearest(v) as a whole number; values beyond 32 bits saturate, and a value that is not a
// number (a division by a zero scale) reads 0, so no geometry step can overflow. Inline, as
// the map places the stars it draws and picks with it.
inline qint32 Nearest(double value) {
    if (std::isnan(value))
        return 0;
    // To nearest, ties to even, as RoundHalfEven. Below 2^52 adding and taking away 1.5 × 2^52
    // rounds so in the default rounding mode, in two additions rather than a call of
    // nearbyint (not reassociated away: the build uses no fast-math); the range test keeps
    // far larger values off it.
    constexpr double Shift = 6755399441055744.0;
    const double r = std::abs(value) < 4.0e9 ? (value + Shift) - Shift : std::nearbyint(value);
    if (r >= double(std::numeric_limits<qint32>::max()))
        return std::numeric_limits<qint32>::max();
    if (r <= double(std::numeric_limits<qint32>::min()))
        return std::numeric_limits<qint32>::min();
    return qint32(r);
}

} // namespace galaxymap

// One of the view's two scroll bars as the window system keeps it: a value that must lie
// between the minimum and the maximum, which may be given in either order.
struct MapScrollBar {
    qint32 Min = 0;
    qint32 Max = 32767;
    qint32 Value = 0;

    bool Accepts(double value) const { return value >= qMin(Min, Max) && value <= qMax(Min, Max); }
    // Keeps the value inside a changed range.
    void Clamp() { Value = qBound(qMin(Min, Max), Value, qMax(Min, Max)); }
};

// What a click (a release without a drag) reports.
struct StarClickArgs {
    qint32 sStarIndex = 0; // the star under a left click, else 0
    qint16 Button = 0;     // 1 left, 2 right, 4 middle
    QString sFloteData;    // the fleets under a right click ("index:kind:" pieces)
    qint32 X = 0;          // the map point of the click
    qint32 Y = 0;
    bool operator==(const StarClickArgs &) const = default;
};

// The galaxy map view without its widget: state, geometry, the two drawing layers and the
// navigation. Scroll bar values hold the view's centre in map units divided by 3.
//
// Drawing goes through the application's drawing surface into `window`: the persistent star
// layer is rebuilt by Redraw (a change of list, zoom, size, scroll position or selection);
// DrawFleets recomposes the fleets over a copy of it on every paint and timer tick.
class GalaxyMap {
public:
    static constexpr qint32 DefaultZoom = 300;
    // A zoom step changes Zoom by one factor at every zoom, the one that takes the default
    // 300 to 275 and back: a notch feels the same over a few stars as over the galaxy.
    static constexpr qint32 ZoomStepFrom = 300;
    static constexpr qint32 ZoomStepTo = 275;
    // The largest zoom a step out goes to: the most the view dialog takes.
    static constexpr qint32 MaxZoom = ViewRequestMaxZoom;
    static constexpr qint32 DragThreshold = 20;
    static constexpr qint32 LabelZoomBelow = 300;
    inline static const QString LabelFont = QStringLiteral("Tahoma");
    static constexpr float LabelSize = 12;
    // The width of a label is measured in the view's own font, Tahoma 8.25 pt (11 pixels).
    static constexpr float MeasureSize = 11;
    static constexpr WinColor SelectionColour = WinRgb(255, 255, 0);
    static constexpr WinColor OwnFlownColour = WinRgb(0, 255, 0);
    static constexpr WinColor ForeignFlownColour = WinRgb(0, 0, 255);
    static constexpr WinColor AheadColour = WinRgb(255, 255, 0);
    static constexpr WinColor DriftColour = WinRgb(255, 0, 255);

    GalaxyMap(const MapSectionParts &parts, WindowCanvas *window);
    ~GalaxyMap();
    GalaxyMap(const GalaxyMap &) = delete;
    GalaxyMap &operator=(const GalaxyMap &) = delete;

    // Called after every change of a scroll bar's range or value made by the view, so the
    // widget can show it; and for every click.
    std::function<void()> ScrollBarsChanged;
    std::function<void(const StarClickArgs &)> StarClick;

    // The map's public members.
    void sSetPlans();
    void sRePaintByTimer() { DrawFleets(m_h.Value, m_v.Value); }
    qint32 ListIndex() const { return m_listIndex; }
    void SetListIndex(qint32 value);
    void sSetViewData(qint32 sX, qint32 sY, qint32 sZoom);

    // Layout: the view's size in pixels, scroll bar strips included; then ApplyZoom.
    void Resize(int width, int height);
    // A paint request of the window: the fleets over the unchanged star layer.
    void Paint() { DrawFleets(m_h.Value, m_v.Value); }

    void ApplyZoom();
    void ComputeStarPositions();
    void Redraw();
    void DrawStars(qint32 h, qint32 v);
    void DrawFleets(qint32 h, qint32 v);

    // Navigation.
    // "+" zooms in, "-" out, around the view's centre.
    void KeyChar(QChar c);
    // WheelStep::Away zooms out, Towards in, around the pointer at (x, y).
    void WheelStep(int step, float x, float y);
    // The zoom one step in or out from zoom: never below 1, never above MaxZoom by a step,
    // and always at least 1 away while there is room.
    static qint32 ZoomIn(qint32 zoom);
    static qint32 ZoomOut(qint32 zoom);
    // Sets the zoom and keeps the map point under (px, py) where it is; within the bars'
    // ranges, beyond which the centre stops at a bar's end.
    void ZoomAround(double px, double py, qint32 zoom);
    void Press(float x, float y);
    void Move(float x, float y);
    void Release(float x, float y, int button);
    // A change of a bar by the user (or any code outside the view): redraws unless the view
    // itself is moving the bars. A value outside the range is not applied.
    void SetHScroll(qint32 value) { SetScrollValue(m_h, value); }
    void SetVScroll(qint32 value) { SetScrollValue(m_v, value); }

    qint32 HitStar(qint32 h, qint32 v, qint32 px, qint32 py) const;
    QString HitFleets(qint32 h, qint32 v, qint32 px, qint32 py) const;
    // What the pointer resting at (x, y) tells: the star under it (the click's square) with what
    // the details cache holds of it, then the fleets a right click there lists. Asks the server
    // nothing. Empty over empty space.
    QString HoverText(float x, float y) const;
    void CentreOnStar(qint32 index);
    void SaveView();
    void RestoreView();

    // Geometry (nearest = round half to even). The view's centre is 3 × a bar's value plus
    // the part of a bar step that a zoom around the pointer leaves (CentreX, CentreY).
    double OffsetX(qint32 h) const;
    double OffsetY(qint32 v) const;
    // A map point that is not a star, placed without rounding.
    double PlaceX(double x, qint32 h) const;
    double PlaceY(double y, qint32 v) const;
    qint32 MapXAt(float px) const;
    qint32 MapYAt(float py) const;
    // A star's position on the view before the scroll offset: nearest(Scale × X + width / 2),
    // and the same for Y.
    qint64 ScreenXOf(qint32 x) const {
        return galaxymap::Nearest(double(m_scale) * x + m_width / 2.0);
    }
    qint64 ScreenYOf(qint32 y) const {
        return galaxymap::Nearest(double(m_scale) * y + m_height / 2.0);
    }

    double CentreX() const { return 3.0 * m_h.Value + m_fineX; }
    double CentreY() const { return 3.0 * m_v.Value + m_fineY; }

    qint32 Zoom() const { return m_zoom; }
    void SetZoom(qint32 zoom) { m_zoom = zoom; } // takes effect at the next ApplyZoom
    float Scale() const { return m_scale; }
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    const MapScrollBar &HScroll1() const { return m_h; }
    const MapScrollBar &VScroll1() const { return m_v; }
    const StarCatalogue &Stars() const { return m_stars; }
    bool Dragged() const { return m_dragged; }
    bool ButtonHeld() const { return m_held; }
    SurfaceHandle StarLayer() const { return m_layer; }

private:
    struct FleetPoint {
        double X, Y;
    };
    struct FleetLine {
        FleetPoint Start, End, Current;
    };
    // Where an own or foreign fleet is now on its line from its location to its target.
    // elapsed: now − FleetLoadTime, read once per pass.
    FleetLine FlyingFleet(const ForeignFleetRecord &fleet, qint32 h, qint32 v,
                          double elapsed) const;
    // Nothing of a fleet drawn from these points (its lines between them, its picture and its
    // number beside one of them) can show on the view: it is left out of the pass.
    bool OffView(std::initializer_list<FleetPoint> points) const;

    // The map points of the stars whose position less the offset lies in the pixel box
    // (bounds included); unbounded where the geometry cannot be worked back.
    MapBox StarsAt(double left, double top, double right, double bottom, qint64 offsetX,
                   qint64 offsetY) const;
    // The stars' positions before the scroll offset at the current zoom and size, kept for
    // the passes that test every star (a view of most of the map).
    // With the star's picture and mark, so that a pass over every star reads this alone.
    struct ScreenPoint {
        qint32 X, Y;
        quint8 Picture, Mark;
    };
    const std::vector<ScreenPoint> &ScreenPositions();
    DrawingSurfaceComponent *Surface() const;
    bool LoadPictures();
    void SetScrollValue(MapScrollBar &bar, double value);
    // Puts the centre on one axis at `centre` map units: the bar at the nearest step, fine
    // the rest; at the bar's end, with no rest, where the centre lies beyond the range.
    void MoveCentre(MapScrollBar &bar, double &fine, double centre);
    // Puts a bar at value (a centre / 3) with no rest of a step, as a star or a typed point
    // places the view; a value outside the bar's range changes nothing.
    void PlaceCentre(MapScrollBar &bar, double &fine, double value);
    // Scale at a zoom for the view's size, as ApplyZoom sets it.
    float ScaleAt(qint32 zoom) const;
    void NotifyBars();
    void ReleaseLayer();
    void DrawNumber(SurfaceHandle s, qint32 number, double x, double top);

    MapSectionParts m_parts;
    WindowCanvas *m_window;
    StarCatalogue m_stars;
    bool m_hasCopy = false;
    qint32 m_zoom = DefaultZoom;
    float m_scale = 1;
    int m_width = 0;
    int m_height = 0;
    qint32 m_listIndex = 0;
    MapScrollBar m_h;
    MapScrollBar m_v;
    // The centre's part below a bar step (3 map units), within ±1.5: where a zoom around the
    // pointer put it. Any placing of the centre by a star or a typed point clears it.
    double m_fineX = 0;
    double m_fineY = 0;

    qint32 m_layerFirst = 0, m_layer = 0, m_layerSecond = 0;
    // Picture handles, looked up once per drawing surface rather than once per star.
    DrawingSurfaceComponent *m_picturesOf = nullptr;
    std::array<PictureHandle, GalaxyMapPicture::Count> m_pictures{};
    std::array<bool, GalaxyMapPicture::Count> m_pictureLoaded{};
    // A run of pictures for DrawSprites, kept for its memory.
    static constexpr size_t SpriteRun = 4096;
    std::vector<SpriteDraw> m_sprites;
    std::vector<ScreenPoint> m_screen;
    bool m_screenStale = true;

    bool m_suppressScrollRedraw = false;
    bool m_viewRestored = false;
    bool m_held = false;
    bool m_dragged = false;
    qint32 m_pressX = 0, m_pressY = 0;
    qint32 m_pressH = 0, m_pressV = 0;
};
