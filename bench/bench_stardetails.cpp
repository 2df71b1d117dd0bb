// The star search over 100 000 stars against a bare loop that tests the same names or
// coordinates the same way, and reading "StarInfoList.txt" of 20 000 stars against decoding
// and splitting the same bytes. The searches count how often they drew their progress.

#include "BenchSupport.h"
#include "base/Cp1251.h"
#include "starmap/StarInfo.h"
#include "starmap/c_SearchModule.h"

#include <QStringList>

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int StarCount = 100000;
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

const StarCatalogue &generatedStars() {
    static const StarCatalogue stars = [] {
        std::mt19937 rng(20240602);
        const QString stems[] = {u"Terra"_s,  u"Vega"_s, u"Аврора"_s,  u"Deneb"_s,
                                 u"Сириус"_s, u"Rana"_s, u"Ksi Ori"_s, u"Mira"_s};
        StarCatalogue c;
        c.Reserve(StarCount);
        for (int i = 1; i <= StarCount; ++i) {
            StarRecord s;
            s.Number = 1000 + i;
            s.Name = stems[rng() % 8] + u' ' + QString::number(rng() % 1000);
            s.X = int(rng() % 100000);
            s.Y = int(rng() % 100000);
            s.Explored = rng() % 2 == 0;
            c.Append(s);
        }
        return c;
    }();
    return stars;
}

struct SearchBench : BenchApp<SystemClock> {
    SearchBench() { state.StarList = generatedStars(); }
};

// One fresh search module and one search an iteration; counts the progress draws per search.
template <class Search> void RunSearches(benchmark::State &st, Search run) {
    SearchBench b;
    CountingBar bar;
    qint64 searches = 0;
    for (auto _ : st) {
        c_SearchModule search(b.state);
        benchmark::DoNotOptimize(run(search, bar));
        ++searches;
    }
    st.counters["draws_per_search"] = double(bar.Draws) / double(searches);
}

void BM_Baseline_NameTest(benchmark::State &st) {
    const StarCatalogue &stars = generatedStars();
    const QString part = u"RA"_s;
    for (auto _ : st) {
        int found = 0;
        for (const StarRecord &s : stars.Stars())
            found += s.Name.toUpper().contains(part) ? 1 : 0;
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(BM_Baseline_NameTest)->Unit(benchmark::kMillisecond);

void BM_SearchWithPlanetName(benchmark::State &st) {
    RunSearches(st, [](c_SearchModule &search, CountingBar &bar) {
        return search.sSearchWithPlanetName(u"*ra*"_s, &bar);
    });
}
BENCHMARK(BM_SearchWithPlanetName)->Unit(benchmark::kMillisecond);

void BM_Baseline_RadiusTest(benchmark::State &st) {
    const StarCatalogue &stars = generatedStars();
    for (auto _ : st) {
        int found = 0;
        for (const StarRecord &s : stars.Stars()) {
            const double dx = 50000.0 - s.X;
            const double dy = 50000.0 - s.Y;
            found += std::sqrt(dx * dx + dy * dy) <= 10000.0 ? 1 : 0;
        }
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(BM_Baseline_RadiusTest)->Unit(benchmark::kMillisecond);

void BM_SearchWithCoord(benchmark::State &st) {
    RunSearches(st, [](c_SearchModule &search, CountingBar &bar) {
        return search.sSearchWithCoord(u"50000:50000"_s, 10000, &bar);
    });
}
BENCHMARK(BM_SearchWithCoord)->Unit(benchmark::kMillisecond);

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
