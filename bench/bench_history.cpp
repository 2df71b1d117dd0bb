// History: storing one snapshot on a database that holds a year of five-minute snapshots
// (about 105 000 rows in each table), and reading that year of one figure for the chart.

#include "history/HistoryStore.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr qint64 Start = 1'800'000'000;

HistorySnapshot Present() {
    HistorySnapshot s;
    s.Taken = Start;
    s.Cr = 150'000;
    s.Ic = 40'000;
    s.Rating = 5'000;
    s.BattleRating = 900;
    s.PlanetCount = 8;
    s.Planets.append({1205, 3, u"Terra"_s, {90'000, 2'500, 1'200, 80, 700, 15'000}});
    return s;
}

// One database of a year, made once for all the benchmarks of this program.
struct YearDatabase {
    QTemporaryDir dir;
    HistoryStore store{dir.filePath(u"history.sqlite"_s)};
    qint64 next = Start;
    YearDatabase() {
        store.StoreMany(PastSnapshots(Present(), 365));
        store.Store(Present());
    }
};

YearDatabase &Year() {
    static YearDatabase year;
    return year;
}

const HistoryFigure &Figure(bool planet) {
    for (const HistoryFigure &f : HistoryFigures()) {
        if (f.Planet == planet)
            return f;
    }
    return HistoryFigures().first();
}

void BM_StoreSnapshotOnAYear(benchmark::State &state) {
    YearDatabase &year = Year();
    HistorySnapshot s = Present();
    for (auto _ : state) {
        year.next += HistoryStore::MinInterval;
        s.Taken = year.next;
        if (year.store.Store(s) != HistoryStore::Outcome::Stored)
            state.SkipWithError("not stored");
    }
}
BENCHMARK(BM_StoreSnapshotOnAYear)->Unit(benchmark::kMicrosecond);

void BM_LoadAYearOfOneFigure(benchmark::State &state) {
    YearDatabase &year = Year();
    const bool planet = state.range(0) != 0;
    const HistoryPlanet terra{1205, 3, u"Terra"_s};
    qsizetype points = 0;
    for (auto _ : state) {
        const QList<QPointF> series = year.store.Series(Figure(planet), 0, terra);
        points = series.size();
        benchmark::DoNotOptimize(series.data());
    }
    state.counters["points"] = double(points);
}
BENCHMARK(BM_LoadAYearOfOneFigure)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
