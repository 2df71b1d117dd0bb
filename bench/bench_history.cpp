// History: storing one snapshot on a database that holds a year of five-minute snapshots
// (about 105 000 rows in each table), and reading that year of one figure for the chart.
// The stars' past: a year of scans of 20 000 stars, each star scanned once a week (52 a year,
// 1.04 million rows: the player looks over the known map about weekly) or every day (365,
// 7.3 million rows: a daily search that refreshes every stale star). On it, the star panel's
// text with its past (the two newest scans of the star and what changed) against the same
// text without a past and against the bare query of the two rows; storing one more scan; and
// the rows of the scans window for one star.

#include "BenchSupport.h"
#include "history/HistoryStore.h"
#include "starmap/StarInfoText.h"
#include "starmap/StarScans.h"

#include <QDateTime>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>
#include <random>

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

constexpr int ScannedStars = 20000;
constexpr qint32 FirstStar = 1001;
constexpr qint64 YearSeconds = 365 * 86400;

// The bench's clock at Start, so the panel's ages count from the newest scans.
class DatedClock : public StillClock {
public:
    QDateTime LocalDateTime() const override { return QDateTime::fromSecsSinceEpoch(Start); }
};

// A "z=" answer of one to five planets, their owners from a pool of 500 nicks.
struct ScanMaker {
    std::mt19937 rng{20240604};
    QString Line(qint32 star, std::array<QString, 5> &owners, int planets) {
        QStringList items;
        for (int k = 0; k < planets; ++k) {
            // One planet in ten changes hands between two scans.
            if (rng() % 10 == 0)
                owners[size_t(k)] =
                    rng() % 3 == 0 ? QString() : u"Игрок"_s + QString::number(rng() % 500);
            items << u"p%1=%2:%3:%4:%5:%6:%7:%8:%9:%10"_s.arg(k + 1)
                         .arg(star)
                         .arg(k == 4 ? 5 : k + 1)
                         .arg(rng() % 40)
                         .arg(rng() % 5)
                         .arg(int(rng() % 300) - 150)
                         .arg(rng() % 2000)
                         .arg(owners[size_t(k)])
                         .arg(rng() % 90000)
                         .arg(rng() % 3);
        }
        return items.join(u'&');
    }
};

// A year of scans of every star, `perYear` each, evenly spread and ending just before Start,
// written in one transaction beside the store (the store makes the schema); the catalogue
// and the details cache of the same stars, fresh, in an application state whose panel reads
// the store.
struct ScanYear {
    QTemporaryDir dir;
    std::unique_ptr<HistoryStore> store;
    BenchApp<DatedClock> app;
    qint64 rows = 0;
    explicit ScanYear(int perYear) {
        const QString file = dir.filePath(u"history.sqlite"_s);
        store = std::make_unique<HistoryStore>(file);
        store->StoreStarScan(0, 0, QString());
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, u"bench-scans"_s);
            db.setDatabaseName(file);
            db.open();
            db.transaction();
            QSqlQuery add(db);
            add.prepare(u"INSERT INTO star_scan (star, taken, line) VALUES (?, ?, ?)"_s);
            ScanMaker maker;
            const qint64 step = YearSeconds / perYear;
            for (int i = 0; i < ScannedStars; ++i) {
                const qint32 star = FirstStar + i;
                const int planets = 1 + int(maker.rng() % 5);
                std::array<QString, 5> owners;
                const qint64 offset = qint64(maker.rng() % quint32(step));
                for (int k = 0; k < perYear; ++k) {
                    add.bindValue(0, star);
                    add.bindValue(1, Start - YearSeconds + k * step + offset);
                    add.bindValue(2, maker.Line(star, owners, planets));
                    add.exec();
                    ++rows;
                }
            }
            db.commit();
            db.close();
        }
        QSqlDatabase::removeDatabase(u"bench-scans"_s);

        AppState &state = app.state;
        state.NoStarInfoUpdate = true;
        state.StarList.Reserve(ScannedStars);
        for (int i = 0; i < ScannedStars; ++i) {
            StarRecord s;
            s.Number = FirstStar + i;
            s.Name = u"Звезда "_s + QString::number(i);
            s.Explored = true;
            state.StarList.Append(s);
            StarInfoRecord &e = state.StarInfoList[state.StarInfoList.Append()];
            e.Star = s.Number;
            e.PlanetNumber[0] = 1;
            e.Atmosphere[0] = 1;
            e.OwnerNick[0] = u"Игрок"_s;
            e.Stamp = StarInfoNow(app.clock);
        }
    }
};

// Each year is made at its first use and goes before Qt's SQL does at the exit: a local static
// is destroyed before whatever its construction first used.
ScanYear &Scans(int perYear) {
    if (perYear == 52) {
        static ScanYear weekly(52);
        return weekly;
    }
    static ScanYear daily(365);
    return daily;
}

// The star panel's text of a different star each time, with its past, against the same text
// without it and against the bare query of the two newest rows on a connection of its own.
void BM_StarPanelWithItsPast(benchmark::State &st) {
    ScanYear &year = Scans(int(st.range(0)));
    AppState &state = year.app.state;
    HistoryStore &store = *year.store;
    const auto past = [&store](qint32 star, int limit) {
        return store.StarScans(star, limit);
    };
    QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, u"bench-bare"_s);
    db.setDatabaseName(year.dir.filePath(u"history.sqlite"_s));
    db.open();
    {
        QSqlQuery bare(db);
        bare.setForwardOnly(true);
        bare.prepare(u"SELECT taken, line FROM star_scan WHERE star = ? ORDER BY taken DESC "
                     u"LIMIT 2"_s);
        std::mt19937 pick(7);
        qint32 index = 1;
        qsizetype lines = 0;
        RunCompared(st,
                    [&] {
                        index = 1 + qint32(pick() % ScannedStars);
                        state.StarScans = past;
                        const QString text = StarInfoText(state, state.Channel, index, 1);
                        lines = text.count(u"\r\n"_s);
                        benchmark::DoNotOptimize(text.data());
                    },
                    {{"without_past",
                      [&] {
                          state.StarScans = nullptr;
                          const QString text = StarInfoText(state, state.Channel, index, 1);
                          benchmark::DoNotOptimize(text.data());
                      }},
                     {"bare_query", [&] {
                          bare.bindValue(0, FirstStar + index - 1);
                          bare.exec();
                          qint64 sum = 0;
                          while (bare.next())
                              sum += bare.value(0).toLongLong() + bare.value(1).toString().size();
                          benchmark::DoNotOptimize(sum);
                      }}});
        state.StarScans = nullptr;
        st.counters["rows"] = double(year.rows);
        st.counters["panel_lines"] = double(lines);
    }
    db.close();
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(u"bench-bare"_s);
}
BENCHMARK(BM_StarPanelWithItsPast)
    ->Arg(52)
    ->Arg(365)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// One more scan of a star as a details answer brings it, on the year of scans.
void BM_StoreStarScanOnAYear(benchmark::State &st) {
    ScanYear &year = Scans(int(st.range(0)));
    ScanMaker maker;
    std::array<QString, 5> owners;
    qint64 taken = Start;
    for (auto _ : st) {
        taken += 60;
        const qint32 star = FirstStar + qint32(maker.rng() % ScannedStars);
        if (year.store->StoreStarScan(star, taken, maker.Line(star, owners, 3)) !=
            HistoryStore::Outcome::Stored)
            st.SkipWithError("not stored");
    }
}
BENCHMARK(BM_StoreStarScanOnAYear)->Arg(52)->Arg(365)->Unit(benchmark::kMicrosecond);

// The scans window's rows for one star: all its scans of the year, newest first.
void BM_StarHistoryRowsOfAYear(benchmark::State &st) {
    ScanYear &year = Scans(int(st.range(0)));
    std::mt19937 pick(11);
    qsizetype rows = 0;
    for (auto _ : st) {
        const qint32 star = FirstStar + qint32(pick() % ScannedStars);
        const QList<StarScanRow> made =
            StarScanRows(year.store->StarScans(star, HistoryStore::MaxStarScans));
        rows = made.size();
        benchmark::DoNotOptimize(made.data());
    }
    st.counters["rows"] = double(rows);
}
BENCHMARK(BM_StarHistoryRowsOfAYear)->Arg(52)->Arg(365)->Unit(benchmark::kMillisecond);

} // namespace
