// Drawing the galaxy map over 10 000, 100 000 and 1 000 000 stars: the star layer with every
// star in view (against a bare QPainter loop that draws the same number of pictures at the
// same points, and against a plain copy of the bytes the layer writes) and with about one
// star in view, and the once-a-second fleet pass with 1 000 fleets against a bare QPainter
// pass that draws the same pictures and lines. Each pair is timed in the same iterations.

#include "BenchSupport.h"
#include "app/MapSectionPartsOf.h"
#include "fleets/FleetData.h"
#include "starmap/GalaxyMap.h"
#include "starmap/StarInfo.h"

#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <random>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int Width = 1600;
constexpr int Height = 1000;
constexpr qint32 Galaxy = 100000; // map units across the generated galaxy

struct Line {
    QPointF From, To;
    QColor Colour;
};

// One map over a generated galaxy of `count` stars in 100 000 × 100 000 map units with 500
// own, 300 foreign and 200 drifting fleets, on a 1600 × 1000 view centred on the galaxy.
class Bench : public DrawingBench {
public:
    Bench(int count, qint32 zoom) {
        std::mt19937 rng(20240601);
        state.StarList.Reserve(count);
        for (int i = 1; i <= count; ++i) {
            StarRecord s;
            s.Explored = rng() % 2;
            s.Beacon = rng() % 50 == 0;
            s.StarKind = quint8(rng() % 3);
            s.Marker = rng() % 20 == 0 ? 1 : 0;
            s.Number = 1000 + i;
            s.X = int(rng() % Galaxy);
            s.Y = int(rng() % Galaxy);
            s.OwnFlags = rng() % 500 == 0 ? 1 : 0;
            state.StarList.Append(s);
        }
        const auto flying = [&](int fleetState) {
            FleetRecord f;
            f.State = fleetState;
            f.LocationX = int(rng() % Galaxy);
            f.LocationY = int(rng() % Galaxy);
            f.TargetX = qBound(1, f.LocationX + int(rng() % 20000) - 10000, Galaxy - 1);
            f.TargetY = qBound(1, f.LocationY + int(rng() % 20000) - 10000, Galaxy - 1);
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
            f.X = int(rng() % Galaxy);
            f.Y = int(rng() % Galaxy);
            f.TargetX = qBound(1, f.X + int(rng() % 20000) - 10000, Galaxy - 1);
            f.TargetY = qBound(1, f.Y + int(rng() % 20000) - 10000, Galaxy - 1);
            state.DriftingFleetList.Append(f);
        }
        state.FleetLoadTime = clock.Now();
        state.MapX = Galaxy / 2;
        state.MapY = Galaxy / 2;
        state.MapZoom = zoom;
        window.Resize(Width, Height);
        map = std::make_unique<GalaxyMap>(MapSectionPartsOf(state), &window);
        map->Resize(Width, Height);
        map->sSetPlans();
    }
    ~Bench() { map.reset(); }

    qint32 H() const { return map->HScroll1().Value; }
    qint32 V() const { return map->VScroll1().Value; }

    // The stars that the map draws, by their view points.
    template <typename Visit> void ForVisible(Visit visit) const {
        const qint64 ox = qint64(map->OffsetX(H()));
        const qint64 oy = qint64(map->OffsetY(V()));
        const StarCatalogue &stars = map->Stars();
        for (qint32 i = 1; i <= stars.UpperBound(); ++i) {
            const qint64 sx = map->ScreenXOf(stars.X(i)) - ox;
            const qint64 sy = map->ScreenYOf(stars.Y(i)) - oy;
            if (sx >= 0 && sx <= Width && sy >= 0 && sy <= Height)
                visit(i, QPoint(int(sx), int(sy)));
        }
    }
    std::vector<QPoint> VisibleStars() const {
        std::vector<QPoint> points;
        ForVisible([&](qint32, QPoint p) { points.push_back(p); });
        return points;
    }
    // The bytes of the pictures and marks that the star layer writes.
    size_t SpriteBytes() const {
        size_t bytes = 0;
        const StarCatalogue &stars = map->Stars();
        ForVisible([&](qint32 i, QPoint) {
            const auto &spec = GalaxyMapPicture::Specs[StarPicture(stars, i)];
            bytes += size_t(spec.Width * spec.Height) * 4;
            if (stars.Marker(i) >= 1 || stars.Beacon(i))
                bytes += 3 * 3 * 4;
        });
        return bytes;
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

Bench &BenchFor(int count, qint32 zoom) {
    static std::map<std::pair<int, qint32>, std::unique_ptr<Bench>> benches;
    std::unique_ptr<Bench> &bench = benches[{count, zoom}];
    if (!bench)
        bench = std::make_unique<Bench>(count, zoom);
    return *bench;
}

// The whole galaxy in view: 100 000 map units across the 1000-pixel side.
Bench &AllVisible(int count) {
    return BenchFor(count, Galaxy);
}

// A zoom at which the view (1.6 × zoom by zoom map units) holds one star on average.
qint32 OneStarZoom(int count) {
    return qint32(std::lround(std::sqrt(double(Galaxy) * Galaxy / 1.6 / count)));
}

QImage Sprite(const QString &name, int w, int h) {
    QImage image(u":/bitmaps/"_s + name + u".png"_s);
    if (image.size() != QSize(w, h))
        return {};
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// A bare QPainter loop drawing one picture at each of the points.
struct PainterLoop {
    explicit PainterLoop(std::vector<QPoint> at)
        : points(std::move(at)), sprite(Sprite(u"R102"_s, 10, 10)),
          image(Width, Height, QImage::Format_ARGB32_Premultiplied) {
        image.fill(Qt::black);
    }
    void operator()() {
        QPainter p(&image);
        for (const QPoint &pt : points)
            p.drawImage(QPointF(pt.x() - 5, pt.y() - 5), sprite);
        p.end();
        benchmark::DoNotOptimize(image.constBits());
    }
    std::vector<QPoint> points;
    QImage sprite;
    QImage image;
};

// What writing the layer's pixels costs at the least, two ways. Cached: a fill of a surface
// of the view's size and a plain copy of as many bytes as the layer's pictures and marks
// hold, from a small source that stays in the cache into a buffer of the layer's size, in
// order, which is where the layer's pixels go. Memory: one plain memcpy of that many bytes
// from one buffer to another, the memory's bandwidth.
struct PlainCopy {
    explicit PlainCopy(size_t bytes)
        : spriteBytes(bytes), layer(size_t(Width) * Height * 4), source(64 * 1024, '\x7f'),
          from(bytes, '\x7f'), to(bytes) {}
    void Cached() {
        std::memset(layer.data(), 0, layer.size());
        size_t left = spriteBytes, at = 0;
        while (left > 0) {
            const size_t n = std::min({left, source.size(), layer.size() - at});
            std::memcpy(layer.data() + at, source.data(), n);
            left -= n;
            at = at + n == layer.size() ? 0 : at + n;
        }
        benchmark::DoNotOptimize(layer.data());
    }
    void Memory() {
        std::memcpy(to.data(), from.data(), spriteBytes);
        benchmark::DoNotOptimize(to.data());
    }
    size_t spriteBytes;
    std::vector<char> layer;
    std::vector<char> source;
    std::vector<char> from, to;
};

// What a change of the view costs: the star layer rebuilt with every star in view.
void BM_StarLayer_AllVisible(benchmark::State &st) {
    Bench &bench = AllVisible(int(st.range(0)));
    const std::vector<QPoint> points = bench.VisibleStars();
    if (points.size() != size_t(st.range(0)))
        st.SkipWithError("not every star is in view");
    PainterLoop painter(points);
    PlainCopy copy(bench.SpriteBytes());
    RunCompared(st,
                [&] {
                    bench.map->DrawStars(bench.H(), bench.V());
                    benchmark::DoNotOptimize(bench.StarLayerImage().constBits());
                },
                {{"painter", std::ref(painter)}, {"copy_cached", [&] {
                                                      copy.Cached();
                                                  }}});
    st.counters["sprite_MB"] = double(copy.spriteBytes) / 1e6;
    st.SetItemsProcessed(st.iterations() * st.range(0));
}
BENCHMARK(BM_StarLayer_AllVisible)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(1000000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The memory's bandwidth for the bytes of the layer's pictures at each size: on its own, as
// 2 × that many bytes through the memory would leave the other side of a pair on cold caches.
void BM_Bound_MemoryCopy(benchmark::State &st) {
    PlainCopy copy(AllVisible(int(st.range(0))).SpriteBytes());
    for (auto _ : st)
        copy.Memory();
    st.SetBytesProcessed(st.iterations() * qint64(copy.spriteBytes));
}
BENCHMARK(BM_Bound_MemoryCopy)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond);

// A redraw zoomed in so far that about one star is in view.
void BM_StarLayer_OneVisible(benchmark::State &st) {
    Bench &bench = BenchFor(int(st.range(0)), OneStarZoom(int(st.range(0))));
    st.counters["visible"] = double(bench.VisibleStars().size());
    for (auto _ : st) {
        bench.map->DrawStars(bench.H(), bench.V());
        benchmark::DoNotOptimize(bench.StarLayerImage().constBits());
    }
}
BENCHMARK(BM_StarLayer_OneVisible)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond);

// At the default zoom a few stars are in view.
void BM_StarLayer_DefaultZoom(benchmark::State &st) {
    Bench &bench = BenchFor(int(st.range(0)), GalaxyMap::DefaultZoom);
    st.counters["visible"] = double(bench.VisibleStars().size());
    for (auto _ : st) {
        bench.map->DrawStars(bench.H(), bench.V());
        benchmark::DoNotOptimize(bench.StarLayerImage().constBits());
    }
}
BENCHMARK(BM_StarLayer_DefaultZoom)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// The whole Redraw of a move: new star layer, the stars, the fleet pass, the window copy.
void BM_Redraw_AllVisible(benchmark::State &st) {
    Bench &bench = AllVisible(int(st.range(0)));
    for (auto _ : st)
        bench.map->Redraw();
    st.SetItemsProcessed(st.iterations() * st.range(0));
}
BENCHMARK(BM_Redraw_AllVisible)->Arg(100000)->Unit(benchmark::kMillisecond);

// The once-a-second pass over 100 000 stars in view: a copy of the star layer, 1 000 fleets,
// the copy to the window; against the bare pass that draws the layer, the ships and the lines.
void BM_FleetPass_1000Fleets(benchmark::State &st) {
    Bench &bench = AllVisible(100000);
    bench.map->Redraw();
    const QImage layer = bench.StarLayerImage().copy();
    std::vector<QPoint> ships;
    std::vector<Line> lines;
    bench.FleetPass(ships, lines);
    const QImage ship = Sprite(u"SHMY"_s, 10, 6);
    QImage image(Width, Height, QImage::Format_ARGB32_Premultiplied);
    const auto bare = [&] {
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
    };
    RunCompared(st,
                [&] {
                    bench.map->sRePaintByTimer();
                    benchmark::DoNotOptimize(bench.window.Image.constBits());
                },
                {{"bare", bare}});
    st.counters["ships"] = double(ships.size());
    st.counters["lines"] = double(lines.size());
}
BENCHMARK(BM_FleetPass_1000Fleets)->UseManualTime()->Unit(benchmark::kMillisecond);

// A pointer resting over the middle of the whole galaxy in view, with every star's details
// cached: the tooltip's star, its cached planets and the fleets under the pointer; against a
// bare test of every star's square and every fleet's point at that pixel.
void BM_Hover_AllVisible(benchmark::State &st) {
    Bench &bench = AllVisible(int(st.range(0)));
    StarInfoCache &cache = bench.state.StarInfoList;
    if (cache.UpperBound() != bench.state.StarList.UpperBound()) {
        cache = StarInfoCache(bench.state.StarList.UpperBound());
        for (qint32 i = 1; i <= cache.UpperBound(); ++i) {
            cache[i].Star = bench.state.StarList.Number(i);
            cache[i].PlanetNumber[0] = 1;
            cache[i].Atmosphere[0] = 2;
            cache[i].OwnerNick[0] = u"Торвек"_s;
        }
    }
    const QPoint at(Width / 2, Height / 2);
    const auto bare = [&] {
        const qint64 ox = qint64(bench.map->OffsetX(bench.H()));
        const qint64 oy = qint64(bench.map->OffsetY(bench.V()));
        const StarCatalogue &stars = bench.map->Stars();
        qint32 found = 0;
        for (qint32 i = 1; i <= stars.UpperBound() && found == 0; ++i)
            if (std::abs(bench.map->ScreenXOf(stars.X(i)) - ox - at.x()) < 6 &&
                std::abs(bench.map->ScreenYOf(stars.Y(i)) - oy - at.y()) < 6)
                found = i;
        int fleets = 0;
        for (const FleetRecord &f : bench.state.OwnFleetList)
            fleets += std::abs(bench.map->PlaceX(f.LocationX, bench.H()) - at.x()) <= 10;
        benchmark::DoNotOptimize(found);
        benchmark::DoNotOptimize(fleets);
    };
    QString text;
    RunCompared(st,
                [&] {
                    text = bench.map->HoverText(float(at.x()), float(at.y()));
                    benchmark::DoNotOptimize(text.data());
                },
                {{"bare", bare}});
    if (text.isEmpty())
        st.SkipWithError("no star under the pointer");
}
BENCHMARK(BM_Hover_AllVisible)
    ->Arg(100000)
    ->Arg(1000000)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

} // namespace
