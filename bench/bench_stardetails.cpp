// The star search over 10 000, 100 000 and 1 000 000 stars against a bare loop that tests
// the same names or coordinates the same way in the same iterations, and reading
// "StarInfoList.txt" of 20 000 stars against decoding and splitting the same bytes. The
// searches count how often they drew their progress.

#include "BenchSupport.h"
#include "base/Cp1251.h"
#include "starmap/StarInfo.h"
#include "starmap/c_SearchModule.h"

#include <QStringList>

#include <benchmark/benchmark.h>

#include <cmath>
#include <map>
#include <random>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int CachedStars = 20000;

// Counts the draws of a search's progress.
class CountingBar : public SearchProgressBar {
public:
    float InnerWidth() const override { return 300; }
    float InnerHeight() const override { return 15; }
    void FillBox(float, float) override { ++Draws; }
    void RefreshWindow() override {}
    void SetVisible(bool) override {}
    int Draws = 0;
};

// `count` stars spread over 100 000 × 100 000 map units.
const StarCatalogue &generatedStars(int count) {
    static std::map<int, StarCatalogue> made;
    StarCatalogue &c = made[count];
    if (c.IsEmpty()) {
        std::mt19937 rng(20240602);
        const QString stems[] = {u"Terra"_s,  u"Vega"_s, u"Аврора"_s,  u"Deneb"_s,
                                 u"Сириус"_s, u"Rana"_s, u"Ksi Ori"_s, u"Mira"_s};
        c.Reserve(count);
        for (int i = 1; i <= count; ++i) {
            StarRecord s;
            s.Number = 1000 + i;
            s.Name = stems[rng() % 8] + u' ' + QString::number(rng() % 1000);
            s.X = int(rng() % 100000);
            s.Y = int(rng() % 100000);
            s.Explored = rng() % 2 == 0;
            c.Append(s);
        }
    }
    return c;
}

// The same stars as plain arrays: what the bare loops run over.
struct PlainStars {
    std::vector<QString> Names;
    std::vector<QPoint> Points;
};
const PlainStars &plainStars(int count) {
    static std::map<int, PlainStars> made;
    PlainStars &p = made[count];
    if (p.Names.empty()) {
        const StarCatalogue &stars = generatedStars(count);
        for (qint32 i = 1; i <= stars.UpperBound(); ++i) {
            const StarRecord s = stars[i];
            p.Names.push_back(s.Name);
            p.Points.emplace_back(s.X, s.Y);
        }
    }
    return p;
}

// One fresh search module and one search a turn, against the bare loop over the same stars
// as plain arrays; counts the progress draws per search.
template <class Search, class Bare> void RunSearches(benchmark::State &st, Search run, Bare bare) {
    const int count = int(st.range(0));
    BenchApp<SystemClock> b;
    b.state.StarList = generatedStars(count);
    plainStars(count);
    CountingBar bar;
    qint64 searches = 0;
    QString found;
    RunCompared(st,
                [&] {
                    c_SearchModule search(b.state, b.state.Channel);
                    found = run(search, bar);
                    ++searches;
                },
                {{"bare", [&] {
                      benchmark::DoNotOptimize(bare(plainStars(count)));
                  }}});
    st.counters["draws_per_search"] = double(bar.Draws) / double(qMax<qint64>(searches, 1));
    st.counters["found"] = double(found.count(u'\n'));
}

int bareNameTest(const PlainStars &stars) {
    const QString part = u"RA"_s;
    int found = 0;
    for (const QString &name : stars.Names)
        found += name.toUpper().contains(part) ? 1 : 0;
    return found;
}

void BM_SearchWithPlanetName(benchmark::State &st) {
    RunSearches(
        st,
        [](c_SearchModule &search, CountingBar &bar) {
            return search.sSearchWithPlanetName(u"*ra*"_s, &bar);
        },
        bareNameTest);
}
BENCHMARK(BM_SearchWithPlanetName)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(1000000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

int bareRadiusTest(const PlainStars &stars) {
    int found = 0;
    for (const QPoint &p : stars.Points) {
        const double dx = 50000.0 - p.x();
        const double dy = 50000.0 - p.y();
        found += std::sqrt(dx * dx + dy * dy) <= 10000.0 ? 1 : 0;
    }
    return found;
}

void BM_SearchWithCoord(benchmark::State &st) {
    RunSearches(
        st,
        [](c_SearchModule &search, CountingBar &bar) {
            return search.sSearchWithCoord(u"50000:50000"_s, 10000, &bar);
        },
        bareRadiusTest);
}
BENCHMARK(BM_SearchWithCoord)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(1000000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

const QByteArray &starInfoListBytes() {
    static const QByteArray bytes = [] {
        std::mt19937 rng(20240603);
        StarInfoCache cache;
        for (int i = 1; i <= CachedStars; ++i) {
            StarInfoRecord &e = cache[cache.Append()];
            e.Star = 1000 + i;
            const int planets = 1 + int(rng() % 5);
            for (int k = 0; k < planets; ++k) {
                e.PlanetNumber[size_t(k)] = k + 1;
                e.Picture[size_t(k)] = int(rng() % 40);
                e.Atmosphere[size_t(k)] = int(rng() % 5);
                e.Temperature[size_t(k)] = int(rng() % 300) - 150;
                e.Resource[size_t(k)] = int(rng() % 2000);
                if (rng() % 3 == 0) {
                    e.OwnerNick[size_t(k)] = u"Игрок"_s + QString::number(rng() % 500);
                    e.OwnerRating[size_t(k)] = int(rng() % 90000);
                }
                e.FleetsInOrbit[size_t(k)] = int(rng() % 3);
            }
            e.Stamp = float(15 * 86400 + int(rng() % 86400)) + 0.25f;
        }
        return EncodeCp1251(StarInfoListText(cache));
    }();
    return bytes;
}

void BM_Baseline_DecodeAndSplit_StarInfoList(benchmark::State &st) {
    const QByteArray &bytes = starInfoListBytes();
    for (auto _ : st) {
        const QString text = DecodeCp1251(bytes);
        qsizetype fields = 0;
        for (const QString &line : text.split(u"\r\n"_s)) {
            for (const QString &part : line.split(u';'))
                fields += part.split(u':').size();
        }
        benchmark::DoNotOptimize(fields);
    }
    st.SetBytesProcessed(st.iterations() * bytes.size());
}
BENCHMARK(BM_Baseline_DecodeAndSplit_StarInfoList)->Unit(benchmark::kMillisecond);

void BM_LoadStarInfoList_TextToEntries(benchmark::State &st) {
    const QByteArray &bytes = starInfoListBytes();
    quint8 lastPercent = 0;
    for (auto _ : st) {
        const StarInfoCache cache =
            ParseStarInfoList(DecodeCp1251(bytes), [&lastPercent](quint8 p) { lastPercent = p; });
        if (cache.UpperBound() != CachedStars)
            st.SkipWithError("wrong entry count");
        benchmark::DoNotOptimize(&cache);
    }
    benchmark::DoNotOptimize(lastPercent);
    st.SetBytesProcessed(st.iterations() * bytes.size());
}
BENCHMARK(BM_LoadStarInfoList_TextToEntries)->Unit(benchmark::kMillisecond);

} // namespace
