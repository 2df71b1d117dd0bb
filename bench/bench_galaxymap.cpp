// Drawing the galaxy map: the star layer with 100 000 stars in view and at the default zoom,
// and the once-a-second fleet pass with 1 000 fleets, each against a bare QPainter loop that
// draws the same pictures at the same points.

#include "BenchSupport.h"
#include "fleets/FleetData.h"
#include "starmap/GalaxyMap.h"

#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int StarCount = 100000;
constexpr int Width = 1600;
constexpr int Height = 1000;

struct Line {
    QPointF From, To;
    QColor Colour;
};

// One map over a generated galaxy of 100 000 stars in 100 000 × 100 000 map units with
// 500 own, 300 foreign and 200 drifting fleets, on a 1600 × 1000 view.
class Bench : public DrawingBench {
public:
    explicit Bench(qint32 zoom) {
        std::mt19937 rng(20240601);
        state.StarList.Reserve(StarCount);
        for (int i = 1; i <= StarCount; ++i) {
            StarRecord s;
            s.Explored = rng() % 2;
            s.Beacon = rng() % 50 == 0;
            s.StarKind = quint8(rng() % 3);
            s.Marker = rng() % 20 == 0 ? 1 : 0;
            s.Number = 1000 + i;
            s.X = int(rng() % 100000);
            s.Y = int(rng() % 100000);
            s.OwnFlags = rng() % 500 == 0 ? 1 : 0;
            state.StarList.Append(s);
        }
        const auto flying = [&](int fleetState) {
            FleetRecord f;
            f.State = fleetState;
            f.LocationX = int(rng() % 100000);
            f.LocationY = int(rng() % 100000);
            f.TargetX = qBound(1, f.LocationX + int(rng() % 20000) - 10000, 99999);
            f.TargetY = qBound(1, f.LocationY + int(rng() % 20000) - 10000, 99999);
            f.FlightTime = 1000 + int(rng() % 9000);
            f.RemainingTime = int(rng() % quint32(f.FlightTime));
            return f;
        };
        for (int i = 0; i < 500; ++i)
            state.OwnFleetList.Append(flying(1));
        for (int i = 0; i < 300; ++i) {
            ForeignFleetRecord f = flying(2);
            state.ForeignFleetList.Append(f);
        }
        for (int i = 0; i < 200; ++i) {
            DriftingFleetRecord f;
            f.X = int(rng() % 100000);
            f.Y = int(rng() % 100000);
            f.TargetX = qBound(1, f.X + int(rng() % 20000) - 10000, 99999);
            f.TargetY = qBound(1, f.Y + int(rng() % 20000) - 10000, 99999);
            state.DriftingFleetList.Append(f);
        }
        state.FleetLoadTime = clock.Now();
        state.MapX = 50000;
        state.MapY = 50000;
        state.MapZoom = zoom;
        window.Resize(Width, Height);
        map = std::make_unique<GalaxyMap>(state, &window);
        map->Resize(Width, Height);
        map->sSetPlans();
    }
    ~Bench() { map.reset(); }

    qint32 H() const { return map->HScroll1().Value; }
    qint32 V() const { return map->VScroll1().Value; }

    // The view points of the stars that the map draws.
    std::vector<QPoint> VisibleStars() const {
        std::vector<QPoint> points;
        const qint64 ox = qint64(map->OffsetX(H()));
        const qint64 oy = qint64(map->OffsetY(V()));
        for (const StarRecord &s : map->Stars().Stars()) {
            const qint64 sx = s.ScreenX - ox, sy = s.ScreenY - oy;
            if (sx >= 0 && sx <= Width && sy >= 0 && sy <= Height)
                points.emplace_back(int(sx), int(sy));
        }
        return points;
    }

    // The ship pictures' corners and the lines of one fleet pass, as the map computes them.
    void FleetPass(std::vector<QPoint> &ships, std::vector<Line> &lines) const {
        const auto place = [&](double x, double y) {
            return QPointF(map->PlaceX(x, H()), map->PlaceY(y, V()));
        };
        const auto add = [&](const ForeignFleetRecord &f, const QColor &flown) {
            const QPointF start = place(f.LocationX, f.LocationY);
            const QPointF end = place(f.TargetX, f.TargetY);
            const double part = double(f.FlightTime - f.RemainingTime) / f.FlightTime;
            const QPointF now = start + part * (end - start);
            ships.emplace_back(qRound(now.x() - 5), qRound(now.y() - 3));
            lines.push_back({start, now, flown});
            lines.push_back({now, end, QColor(255, 255, 0)});
        };
        for (const FleetRecord &f : state.OwnFleetList)
            add(f, QColor(0, 255, 0));
        for (const ForeignFleetRecord &f : state.ForeignFleetList)
            add(f, QColor(0, 0, 255));
        for (const DriftingFleetRecord &f : state.DriftingFleetList) {
            const QPointF start = place(f.X, f.Y);
            ships.emplace_back(qRound(start.x() - 7.5), qRound(start.y() - 4.5));
            lines.push_back({start, place(f.TargetX, f.TargetY), QColor(255, 0, 255)});
        }
    }

    const QImage &StarLayerImage() { return *surface->SurfaceImage(map->StarLayer()); }

    std::unique_ptr<GalaxyMap> map;
};

// The whole galaxy in view: 100 000 map units across the 1000-pixel side.
Bench &AllVisible() {
    static Bench bench(100000);
    return bench;
}

Bench &DefaultZoom() {
    static Bench bench(GalaxyMap::DefaultZoom);
    return bench;
}

QImage Sprite(const QString &name, int w, int h) {
    QImage image(u":/bitmaps/"_s + name + u".png"_s);
    if (image.size() != QSize(w, h))
        return {};
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

void BM_Baseline_PainterLoop_100kImages(benchmark::State &state) {
    const std::vector<QPoint> points = AllVisible().VisibleStars();
    if (points.size() != size_t(StarCount))
        state.SkipWithError("not every star is in view");
    const QImage sprite = Sprite(u"R102"_s, 10, 10);
    QImage image(Width, Height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::black);
    for (auto _ : state) {
        QPainter p(&image);
        for (const QPoint &pt : points)
            p.drawImage(QPointF(pt.x() - 5, pt.y() - 5), sprite);
        p.end();
        benchmark::DoNotOptimize(image.constBits());
    }
    state.SetItemsProcessed(state.iterations() * qint64(points.size()));
}
BENCHMARK(BM_Baseline_PainterLoop_100kImages)->Unit(benchmark::kMillisecond);

// What a change of the view costs: the star layer rebuilt with all 100 000 stars in view.
void BM_StarLayer_AllVisible(benchmark::State &state) {
    Bench &bench = AllVisible();
    for (auto _ : state) {
        bench.map->DrawStars(bench.H(), bench.V());
        benchmark::DoNotOptimize(bench.StarLayerImage().constBits());
    }
    state.SetItemsProcessed(state.iterations() * StarCount);
}
BENCHMARK(BM_StarLayer_AllVisible)->Unit(benchmark::kMillisecond);

// The whole Redraw of a move: new star layer, the stars, the fleet pass, the window copy.
void BM_Redraw_AllVisible(benchmark::State &state) {
    Bench &bench = AllVisible();
    for (auto _ : state)
        bench.map->Redraw();
    state.SetItemsProcessed(state.iterations() * StarCount);
}
BENCHMARK(BM_Redraw_AllVisible)->Unit(benchmark::kMillisecond);

// At the default zoom only a few stars are in view; the loop still visits all 100 000.
void BM_StarLayer_DefaultZoom(benchmark::State &state) {
    Bench &bench = DefaultZoom();
    state.counters["visible"] = double(bench.VisibleStars().size());
    for (auto _ : state) {
        bench.map->DrawStars(bench.H(), bench.V());
        benchmark::DoNotOptimize(bench.StarLayerImage().constBits());
    }
    state.SetItemsProcessed(state.iterations() * StarCount);
}
BENCHMARK(BM_StarLayer_DefaultZoom)->Unit(benchmark::kMillisecond);

void BM_Baseline_FleetPass_Bare(benchmark::State &state) {
    Bench &bench = AllVisible();
    bench.map->Redraw();
    const QImage layer = bench.StarLayerImage().copy();
    std::vector<QPoint> ships;
    std::vector<Line> lines;
    bench.FleetPass(ships, lines);
    const QImage ship = Sprite(u"SHMY"_s, 10, 6);
    QImage image(Width, Height, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QPainter p(&image);
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.drawImage(QPoint(0, 0), layer);
        p.setCompositionMode(QPainter::CompositionMode_SourceOver);
        for (const QPoint &pt : ships)
            p.drawImage(pt, ship);
        for (const Line &l : lines) {
            p.setPen(QPen(l.Colour, 1, Qt::SolidLine, Qt::SquareCap, Qt::RoundJoin));
            p.drawLine(QLineF(l.From, l.To));
        }
        p.end();
        benchmark::DoNotOptimize(image.constBits());
    }
    state.counters["ships"] = double(ships.size());
    state.counters["lines"] = double(lines.size());
}
BENCHMARK(BM_Baseline_FleetPass_Bare)->Unit(benchmark::kMillisecond);

// The once-a-second pass: a copy of the star layer, 1 000 fleets, the copy to the window.
void BM_FleetPass_1000Fleets(benchmark::State &state) {
    Bench &bench = AllVisible();
    bench.map->Redraw();
    for (auto _ : state) {
        bench.map->sRePaintByTimer();
        benchmark::DoNotOptimize(bench.window.Image.constBits());
    }
}
BENCHMARK(BM_FleetPass_1000Fleets)->Unit(benchmark::kMillisecond);

} // namespace
