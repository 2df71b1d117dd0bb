#include "history/HistoryStore.h"

#include "app/AppState.h"
#include "support/FakeClock.h"
#include "support/FakeFace.h"
#include "support/FileSupport.h"
#include "support/ScriptedPrompts.h"

#include "base/FieldLimits.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

HistorySnapshot Snapshot(qint64 taken, qint32 cr) {
    HistorySnapshot s;
    s.Taken = taken;
    s.Cr = cr;
    s.Ic = cr / 2;
    s.Rating = 7;
    s.BattleRating = 3;
    s.PlanetCount = 2;
    s.Planets.append({1205, 3, u"Terra"_s, {1, 2, 3, 4, 5, cr}});
    return s;
}

const HistoryFigure &Figure(const QString &caption) {
    for (const HistoryFigure &f : HistoryFigures()) {
        if (f.Caption == caption)
            return f;
    }
    static const HistoryFigure none;
    return none;
}

// Runs SQL on the file through a connection of its own, as another program would.
class OtherProgram {
public:
    explicit OtherProgram(const QString &file) {
        QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, u"other"_s);
        db.setDatabaseName(file);
        db.open();
    }
    ~OtherProgram() {
        {
            QSqlDatabase db = QSqlDatabase::database(u"other"_s, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(u"other"_s);
    }
    bool Exec(const QString &sql) {
        QSqlQuery q(QSqlDatabase::database(u"other"_s, false));
        return q.exec(sql);
    }
};

class HistoryStoreTest : public ::testing::Test {
protected:
    HistoryStoreTest() : state(clock, prompts) {
        state.WindowFace = std::make_unique<StatusOnlyFace>();
        state.PlayerCr = 1000;
        state.PlanetListText = u"1205:3:Terra;1300:1:Mars;"_s;
        state.Planets = PlanetList(2);
        state.Planets[1].StarNumber = 1205;
        state.Planets[1].PlanetNumber = 3;
        state.Planets[1].Detail5 = 11;
        state.Planets[1].Detail10 = 66;
    }
    QString File() const { return dir.filePath(u"history.sqlite"_s); }
    const QStringList &Notices() const {
        return static_cast<StatusOnlyFace &>(*state.WindowFace).Notices;
    }
    // Five player summaries, each ten minutes after the last.
    void Summaries(HistoryKeeper &keeper, int n) {
        for (int i = 0; i < n; ++i) {
            keeper.SummaryLoaded();
            clock.Advance(600.0f);
        }
    }

    QTemporaryDir dir;
    FakeClock clock;
    ScriptedPrompts prompts;
    AppState state;
};

} // namespace

TEST_F(HistoryStoreTest, snapshots_round_trip_for_the_player_and_each_planet) {
    {
        HistoryStore store(File());
        ASSERT_EQ(store.Store(Snapshot(1000, 50)), HistoryStore::Outcome::Stored);
        ASSERT_EQ(store.Store(Snapshot(1300, 80)), HistoryStore::Outcome::Stored);
    }
    HistoryStore again(File());
    EXPECT_EQ(again.Series(Figure(u"Cr"_s), 0), (QList<QPointF>{{1000e3, 50}, {1300e3, 80}}));
    EXPECT_EQ(again.Series(Figure(u"Ic"_s), 1100), (QList<QPointF>{{1300e3, 40}}));
    const QList<HistoryPlanet> planets = again.Planets();
    ASSERT_EQ(planets.size(), 1);
    EXPECT_EQ(planets[0].Name, u"Terra"_s);
    EXPECT_EQ(again.Series(Figure(u"Параметр 6"_s), 0, planets[0]),
              (QList<QPointF>{{1000e3, 50}, {1300e3, 80}}));
    EXPECT_TRUE(again.Series(Figure(u"Параметр 6"_s), 0, {1300, 1, {}}).isEmpty());
    EXPECT_EQ(again.LastTaken(), 1300);
}

TEST_F(HistoryStoreTest, at_most_one_snapshot_in_five_minutes) {
    HistoryStore store(File());
    struct Case {
        qint64 Taken;
        HistoryStore::Outcome Outcome;
    };
    const Case cases[] = {{10'000, HistoryStore::Outcome::Stored},
                          {10'299, HistoryStore::Outcome::TooSoon},
                          {10'300, HistoryStore::Outcome::Stored},
                          {10'100, HistoryStore::Outcome::TooSoon}, // the clock set back
                          {20'000, HistoryStore::Outcome::Stored}};
    for (const Case &c : cases)
        EXPECT_EQ(store.Store(Snapshot(c.Taken, 1)), c.Outcome) << c.Taken;
    EXPECT_EQ(store.Series(Figure(u"Cr"_s), 0).size(), 3);
}

TEST_F(HistoryStoreTest, the_keeper_stores_the_loaded_planets_of_the_summary) {
    HistoryStore store(File());
    HistoryKeeper keeper(state.player(), state.services(), state.components(), store);
    keeper.SummaryLoaded();
    const QList<HistoryPlanet> planets = store.Planets();
    ASSERT_EQ(planets.size(), 1); // Mars's details were not loaded
    EXPECT_EQ(planets[0].Star, 1205);
    EXPECT_EQ(store.Series(Figure(u"Параметр 1"_s), 0, planets[0]).value(0).y(), 11);
    EXPECT_EQ(store.Series(Figure(u"Параметр 6"_s), 0, planets[0]).value(0).y(), 66);
    EXPECT_TRUE(Notices().isEmpty());
}

TEST_F(HistoryStoreTest, a_damaged_or_foreign_file_is_reported_once_and_kept) {
    struct Case {
        const char *Name;
        QByteArray Content;
        QString Setup; // SQL run on a fresh file first
    };
    const Case cases[] = {
        {"garbage", QByteArray(8192, 'x'), {}},
        {"another program's database", {}, u"CREATE TABLE notes (text TEXT)"_s},
        {"a newer schema",
         {},
         u"CREATE TABLE schema_version (version INTEGER); INSERT INTO schema_version VALUES (3)"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        QFile::remove(File());
        if (c.Setup.isEmpty()) {
            QFile f(File());
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(c.Content);
        } else {
            OtherProgram other(File());
            for (const QString &sql : c.Setup.split(u"; "_s))
                ASSERT_TRUE(other.Exec(sql));
        }
        const qint64 size = QFileInfo(File()).size();
        auto *face = static_cast<StatusOnlyFace *>(state.WindowFace.get());
        face->Notices.clear();
        HistoryStore store(File());
        HistoryKeeper keeper(state.player(), state.services(), state.components(), store);
        Summaries(keeper, 3);
        ASSERT_EQ(face->Notices.size(), 1);
        EXPECT_TRUE(face->Notices[0].startsWith(u"История не сохраняется: "_s));
        EXPECT_TRUE(QFile::exists(File()));
        EXPECT_EQ(QFileInfo(File()).size(), size);
    }
}

TEST_F(HistoryStoreTest, a_locked_database_fails_at_once_and_works_again_when_free) {
    HistoryStore store(File());
    ASSERT_EQ(store.Store(Snapshot(1000, 1)), HistoryStore::Outcome::Stored);
    HistoryKeeper keeper(state.player(), state.services(), state.components(), store);
    {
        OtherProgram other(File());
        ASSERT_TRUE(other.Exec(u"BEGIN EXCLUSIVE"_s));
        Summaries(keeper, 3);
        EXPECT_EQ(Notices().size(), 1);
        other.Exec(u"ROLLBACK"_s);
    }
    Summaries(keeper, 1);
    EXPECT_EQ(store.Series(Figure(u"Cr"_s), 0).size(), 2);
    EXPECT_EQ(Notices().size(), 1);
}

TEST_F(HistoryStoreTest, a_seeded_past_leads_into_the_first_snapshot) {
    HistoryStore store(File());
    HistoryKeeper keeper(state.player(), state.services(), state.components(), store);
    keeper.SeedDays = 2;
    keeper.SummaryLoaded();
    const QList<QPointF> cr = store.Series(Figure(u"Cr"_s), 0);
    ASSERT_EQ(cr.size(), 2 * 288 + 1);
    EXPECT_EQ(cr.last().y(), 1000);
    EXPECT_LT(cr.first().y(), 700);
    EXPECT_EQ(cr[1].x() - cr[0].x(), 300e3);
}

// SQLite makes its journal, WAL and shared-memory files with the database's permissions.
TEST_F(HistoryStoreTest, the_database_and_its_journal_files_are_for_the_owner_only) {
    const ScopedUmask desktop(022);
    HistoryStore store(File());
    ASSERT_EQ(store.Store(Snapshot(1000, 50)), HistoryStore::Outcome::Stored);
    const QStringList files = QDir(dir.path()).entryList(QDir::Files);
    EXPECT_TRUE(files.contains(u"history.sqlite-wal"_s)) << files.join(u' ').toStdString();
    for (const QString &name : files)
        EXPECT_EQ(QFile::permissions(dir.filePath(name)) &
                      ~(QFileDevice::ReadUser | QFileDevice::WriteUser),
                  QFileDevice::ReadOwner | QFileDevice::WriteOwner)
            << name.toStdString();
}

namespace {

QList<qint64> TimesOf(const QList<StarScan> &scans) {
    QList<qint64> times;
    for (const StarScan &s : scans)
        times << s.Taken;
    return times;
}

} // namespace

TEST_F(HistoryStoreTest, star_scans_come_back_newest_first_one_a_minute_the_newest_kept) {
    HistoryStore store(File());
    struct Case {
        qint32 Star;
        qint64 Taken;
        const char *Line;
    };
    // 6000 is the start of a minute (100 × 60).
    const Case cases[] = {
        {57, 6000, "first"},          {57, 6059, "same minute"}, // replaces the first
        {57, 6060, "next minute"},    {58, 6061, "another star"}, {57, 9000, "later"},
        {57, 6030, "clock set back"}, // into the first minute again: replaces it
    };
    for (const Case &c : cases)
        ASSERT_EQ(store.StoreStarScan(c.Star, c.Taken, QString::fromUtf8(c.Line)),
                  HistoryStore::Outcome::Stored)
            << c.Line;
    HistoryStore again(File());
    EXPECT_EQ(again.StarScans(57, HistoryStore::MaxStarScans),
              (QList<StarScan>{
                  {9000, u"later"_s}, {6060, u"next minute"_s}, {6030, u"clock set back"_s}}));
    EXPECT_EQ(TimesOf(again.StarScans(57, 2)), (QList<qint64>{9000, 6060}));
    EXPECT_EQ(TimesOf(again.StarScans(57, 0)), QList<qint64>{9000}); // at least one
    EXPECT_EQ(again.StarScans(58, 5), (QList<StarScan>{{6061, u"another star"_s}}));
    EXPECT_TRUE(again.StarScans(59, 5).isEmpty());
    EXPECT_TRUE(again.Problem().isEmpty());
    EXPECT_FALSE(again.LastTaken()); // scans are not snapshots
}

TEST_F(HistoryStoreTest, a_database_of_the_first_schema_gets_the_scans_and_keeps_its_rows) {
    {
        OtherProgram first(File());
        for (const QString &sql :
             {u"CREATE TABLE schema_version (version INTEGER NOT NULL)"_s,
              u"INSERT INTO schema_version VALUES (1)"_s,
              u"CREATE TABLE snapshot (id INTEGER PRIMARY KEY, taken INTEGER NOT NULL, cr INTEGER, "
              u"ic INTEGER, rating INTEGER, battle INTEGER, planets INTEGER)"_s,
              u"CREATE INDEX snapshot_taken ON snapshot (taken)"_s,
              u"CREATE TABLE planet (snapshot INTEGER NOT NULL REFERENCES snapshot (id), "
              u"star INTEGER, number INTEGER, name TEXT, v1 INTEGER, v2 INTEGER, v3 INTEGER, "
              u"v4 INTEGER, v5 INTEGER, v6 INTEGER)"_s,
              u"CREATE INDEX planet_key ON planet (star, number, snapshot)"_s,
              u"INSERT INTO snapshot VALUES (1, 1000, 50, 25, 7, 3, 1)"_s,
              u"INSERT INTO planet VALUES (1, 1205, 3, 'Terra', 1, 2, 3, 4, 5, 6)"_s})
            ASSERT_TRUE(first.Exec(sql)) << sql.toStdString();
    }
    {
        HistoryStore store(File());
        EXPECT_EQ(store.LastTaken(), 1000);
        EXPECT_EQ(store.Series(Figure(u"Cr"_s), 0), (QList<QPointF>{{1000e3, 50}}));
        EXPECT_EQ(store.Planets().value(0).Name, u"Terra"_s);
        EXPECT_EQ(store.StoreStarScan(57, 2000, u"p1=57:1"_s), HistoryStore::Outcome::Stored);
        EXPECT_EQ(store.Store(Snapshot(1300, 80)), HistoryStore::Outcome::Stored);
    }
    HistoryStore again(File());
    EXPECT_EQ(again.StarScans(57, 1), (QList<StarScan>{{2000, u"p1=57:1"_s}}));
    EXPECT_EQ(again.Series(Figure(u"Cr"_s), 0).size(), 2);
    OtherProgram other(File());
    QSqlQuery q(QSqlDatabase::database(u"other"_s, false));
    ASSERT_TRUE(q.exec(u"SELECT version FROM schema_version"_s) && q.next());
    EXPECT_EQ(q.value(0).toInt(), HistoryStore::SchemaVersion);
    EXPECT_FALSE(q.next());
}

TEST_F(HistoryStoreTest, a_line_longer_than_its_bound_in_the_file_is_read_cut) {
    HistoryStore store(File());
    ASSERT_EQ(store.StoreStarScan(57, 1000, u"short"_s), HistoryStore::Outcome::Stored);
    {
        OtherProgram other(File());
        ASSERT_TRUE(
            other.Exec(u"INSERT INTO star_scan VALUES (57, 2000, hex(zeroblob(100000)))"_s));
    }
    const QList<StarScan> scans = store.StarScans(57, 5);
    ASSERT_EQ(scans.size(), 2);
    EXPECT_EQ(scans[0].Line, QString(FieldLimits::StarScanLine, u'0'));
    EXPECT_EQ(scans[1].Line, u"short"_s);
    // What the client stores itself is cut the same way.
    ASSERT_EQ(store.StoreStarScan(58, 1000, QString(5000, u'x')), HistoryStore::Outcome::Stored);
    EXPECT_EQ(store.StarScans(58, 1).value(0).Line.size(), FieldLimits::StarScanLine);
}

TEST_F(HistoryStoreTest, the_keeper_stamps_scans_with_the_clock_and_reports_a_failure_once) {
    HistoryStore store(File());
    HistoryKeeper keeper(state.player(), state.services(), state.components(), store);
    keeper.StarScanned(57, u"p1=57:1"_s);
    const qint64 now = clock.LocalDateTime().toSecsSinceEpoch();
    EXPECT_EQ(store.StarScans(57, 5), (QList<StarScan>{{now, u"p1=57:1"_s}}));
    {
        OtherProgram other(File());
        ASSERT_TRUE(other.Exec(u"BEGIN EXCLUSIVE"_s));
        // The scans and the snapshots share the database and its one report.
        for (int i = 0; i < 3; ++i) {
            clock.Advance(600.0f);
            keeper.StarScanned(57, u"p1=57:2"_s);
            keeper.SummaryLoaded();
        }
        EXPECT_EQ(Notices().size(), 1);
        other.Exec(u"ROLLBACK"_s);
    }
    clock.Advance(600.0f);
    keeper.StarScanned(57, u"p1=57:3"_s);
    EXPECT_EQ(store.StarScans(57, 5).size(), 2);
    EXPECT_EQ(Notices().size(), 1);
    // Stored again: the next failure is told again.
    {
        OtherProgram other(File());
        ASSERT_TRUE(other.Exec(u"BEGIN EXCLUSIVE"_s));
        keeper.StarScanned(57, u"p1=57:4"_s);
        other.Exec(u"ROLLBACK"_s);
    }
    EXPECT_EQ(Notices().size(), 2);
}
