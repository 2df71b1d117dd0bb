// The history window over a year of five-minute snapshots: opening it on all time (reading
// the year of one figure and handing it to the chart), and drawing the chart once.

#include "history/HistoryStore.h"
#include "history/ui/frmHistory.h"

#include <QComboBox>
#include <QPixmap>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr qint64 Now = 1'800'000'000;

struct YearDatabase {
    QTemporaryDir dir;
    HistoryStore store{dir.filePath(u"history.sqlite"_s)};
    YearDatabase() {
        HistorySnapshot present;
        present.Taken = Now;
        present.Cr = 150'000;
        present.Ic = 40'000;
        present.Planets.append({1205, 3, u"Terra"_s, {90'000, 2'500, 1'200, 80, 700, 15'000}});
        store.StoreMany(PastSnapshots(present, 365));
    }
};

YearDatabase &Year() {
    static YearDatabase year;
    return year;
}

void BM_OpenTheHistoryOnAYear(benchmark::State &state) {
    YearDatabase &year = Year();
    for (auto _ : state) {
        frmHistory window(year.store, nullptr, nullptr, [] { return Now; });
        window.cmbPeriod->setCurrentIndex(3); // all time
        window.Replot();
        benchmark::DoNotOptimize(window.Series().value(0));
    }
}
BENCHMARK(BM_OpenTheHistoryOnAYear)->Unit(benchmark::kMillisecond);

void BM_DrawAYearChart(benchmark::State &state) {
    YearDatabase &year = Year();
    frmHistory window(year.store, nullptr, nullptr, [] { return Now; });
    window.cmbPeriod->setCurrentIndex(3);
    window.Replot();
    window.resize(900, 560);
    for (auto _ : state) {
        const QPixmap shot = window.grab();
        benchmark::DoNotOptimize(shot.cacheKey());
    }
}
BENCHMARK(BM_DrawAYearChart)->Unit(benchmark::kMillisecond);

} // namespace
