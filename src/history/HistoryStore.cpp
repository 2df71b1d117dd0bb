#include "history/HistoryStore.h"

#include "base/Clock.h"
#include "base/DataFile.h"
#include "base/FieldLimits.h"
#include "base/Services.h"
#include "components/ComponentSet.h"
#include "components/WindowFace.h"
#include "player/PlayerState.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>
#include <QVariant>

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace {

// Column names are this table's own, never outside text; values are always bound.
const char16_t *const figureColumns[] = {u"cr", u"ic", u"rating", u"battle", u"planets", u"v1",
                                         u"v2", u"v3", u"v4",     u"v5",     u"v6"};

const QString schema[] = {
    u"CREATE TABLE schema_version (version INTEGER NOT NULL)"_s,
    u"CREATE TABLE snapshot (id INTEGER PRIMARY KEY, taken INTEGER NOT NULL, cr INTEGER, "
    u"ic INTEGER, rating INTEGER, battle INTEGER, planets INTEGER)"_s,
    u"CREATE INDEX snapshot_taken ON snapshot (taken)"_s,
    u"CREATE TABLE planet (snapshot INTEGER NOT NULL REFERENCES snapshot (id), star INTEGER, "
    u"number INTEGER, name TEXT, v1 INTEGER, v2 INTEGER, v3 INTEGER, v4 INTEGER, v5 INTEGER, "
    u"v6 INTEGER)"_s,
    u"CREATE INDEX planet_key ON planet (star, number, snapshot)"_s,
};

// The second schema's addition: the stars' scans, found by star and time.
const QString starScanSchema[] = {
    u"CREATE TABLE star_scan (star INTEGER NOT NULL, taken INTEGER NOT NULL, "
    u"line TEXT NOT NULL)"_s,
    u"CREATE INDEX star_scan_key ON star_scan (star, taken)"_s,
};

constexpr qint64 ScanMinute = 60;

QString ErrorText(const QSqlError &e) {
    const QString text = e.databaseText().isEmpty() ? e.text() : e.databaseText();
    return text.isEmpty() ? u"ошибка базы данных"_s : text;
}

// A small deterministic generator: the same seed gives the same past.
class Wander {
public:
    explicit Wander(quint32 seed) : m_state(seed ? seed : 1) {}
    double Next() { // -1 .. 1
        m_state = m_state * 1664525u + 1013904223u;
        return double(m_state >> 8) / double(1u << 23) - 1.0;
    }

private:
    quint32 m_state;
};

} // namespace

const QList<HistoryFigure> &HistoryFigures() {
    static const QList<HistoryFigure> figures = {
        {u"Cr"_s, false, 0},         {u"Ic"_s, false, 1},
        {u"Рейтинг"_s, false, 2},    {u"Боевой рейтинг"_s, false, 3},
        {u"Планет"_s, false, 4},     {u"Параметр 1"_s, true, 5},
        {u"Параметр 2"_s, true, 6},  {u"Параметр 3"_s, true, 7},
        {u"Параметр 4"_s, true, 8},  {u"Параметр 5"_s, true, 9},
        {u"Параметр 6"_s, true, 10},
    };
    return figures;
}

HistoryStore::HistoryStore(const QString &file)
    : m_file(file), m_connection(u"history-"_s + QUuid::createUuid().toString(QUuid::Id128)) {}

HistoryStore::~HistoryStore() {
    Close();
}

void HistoryStore::Close() {
    if (!QSqlDatabase::contains(m_connection))
        return;
    {
        QSqlDatabase db = QSqlDatabase::database(m_connection, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(m_connection);
    m_open = false;
}

bool HistoryStore::Fail(const QString &why) {
    m_problem = why;
    return false;
}

bool HistoryStore::Open() {
    if (m_open)
        return true;
    if (!QSqlDatabase::isDriverAvailable(u"QSQLITE"_s))
        return Fail(u"нет драйвера SQLite"_s);
    QSqlDatabase db = QSqlDatabase::contains(m_connection)
                          ? QSqlDatabase::database(m_connection, false)
                          : QSqlDatabase::addDatabase(u"QSQLITE"_s, m_connection);
    // SQLite gives its journal, WAL and shared-memory files the database's permissions; a
    // database it creates itself gets the umask's. An empty file is an empty database.
    if (!QFileInfo::exists(m_file)) {
        QFile file(m_file);
        if (file.open(QIODevice::WriteOnly, DataFilePermissions))
            file.close();
    }
    db.setDatabaseName(m_file);
    // A database another program holds fails at once instead of making the client wait.
    db.setConnectOptions(u"QSQLITE_BUSY_TIMEOUT=0"_s);
    if (!db.open())
        return Fail(ErrorText(db.lastError()));
    if (!Prepare()) {
        db.close();
        return false;
    }
    m_open = true;
    return true;
}

bool HistoryStore::Prepare() {
    QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    QSqlQuery q(db);
    if (!q.exec(u"SELECT name FROM sqlite_master WHERE type = 'table'"_s))
        return Fail(ErrorText(q.lastError()));
    QStringList tables;
    while (q.next())
        tables << q.value(0).toString();
    q.finish();
    // WAL lets a reader (the history window) and the writer go on together; NORMAL syncs at
    // checkpoints only, so a snapshot does not wait for the disk.
    q.exec(u"PRAGMA journal_mode = WAL"_s);
    q.finish();
    q.exec(u"PRAGMA synchronous = NORMAL"_s);
    // The statements that bring the file to this schema, all in one transaction: a new file
    // gets every table, one of the first schema the scans' table (its rows stay).
    QStringList statements;
    if (tables.isEmpty()) {
        statements = QStringList(std::begin(schema), std::end(schema)) +
                     QStringList(std::begin(starScanSchema), std::end(starScanSchema));
        statements << u"INSERT INTO schema_version (version) VALUES (%1)"_s.arg(SchemaVersion);
    } else if (!tables.contains(u"schema_version"_s)) {
        return Fail(u"файл не является базой истории клиента"_s);
    } else {
        if (!q.exec(u"SELECT version FROM schema_version"_s) || !q.next())
            return Fail(u"нет версии схемы"_s);
        const int version = q.value(0).toInt();
        q.finish();
        if (version == 1) {
            statements = QStringList(std::begin(starScanSchema), std::end(starScanSchema));
            statements << u"UPDATE schema_version SET version = %1"_s.arg(SchemaVersion);
        } else if (version != SchemaVersion) {
            return Fail(u"неизвестная версия схемы "_s + QString::number(version));
        }
    }
    if (!statements.isEmpty()) {
        if (!db.transaction())
            return Fail(ErrorText(db.lastError()));
        for (const QString &statement : statements) {
            if (!q.exec(statement)) {
                const QString why = ErrorText(q.lastError());
                q.finish();
                db.rollback();
                return Fail(why);
            }
        }
        q.finish();
        if (!db.commit()) {
            const QString why = ErrorText(db.lastError());
            db.rollback();
            return Fail(why);
        }
    }
    q.finish();
    if (!q.exec(u"SELECT MAX(taken) FROM snapshot"_s) || !q.next())
        return Fail(ErrorText(q.lastError()));
    m_lastTaken =
        q.value(0).isNull() ? std::nullopt : std::optional<qint64>(q.value(0).toLongLong());
    return true;
}

std::optional<qint64> HistoryStore::LastTaken() {
    if (!Open())
        return std::nullopt;
    return m_lastTaken;
}

bool HistoryStore::StoreMany(const QList<HistorySnapshot> &snapshots) {
    if (!Open())
        return false;
    QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    if (!db.transaction())
        return Fail(ErrorText(db.lastError()));
    QSqlQuery head(db);
    QSqlQuery planet(db);
    head.prepare(u"INSERT INTO snapshot (taken, cr, ic, rating, battle, planets) "
                 u"VALUES (?, ?, ?, ?, ?, ?)"_s);
    planet.prepare(u"INSERT INTO planet (snapshot, star, number, name, v1, v2, v3, v4, v5, v6) "
                   u"VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s);
    const auto failed = [&](const QSqlError &e) {
        const QString why = ErrorText(e);
        head.finish();
        planet.finish();
        db.rollback();
        return Fail(why);
    };
    for (const HistorySnapshot &s : snapshots) {
        head.bindValue(0, s.Taken);
        head.bindValue(1, s.Cr);
        head.bindValue(2, s.Ic);
        head.bindValue(3, s.Rating);
        head.bindValue(4, s.BattleRating);
        head.bindValue(5, s.PlanetCount);
        if (!head.exec())
            return failed(head.lastError());
        const QVariant id = head.lastInsertId();
        for (const PlanetSnapshot &p : s.Planets) {
            planet.bindValue(0, id);
            planet.bindValue(1, p.Star);
            planet.bindValue(2, p.Number);
            planet.bindValue(3, p.Name);
            for (int i = 0; i < 6; ++i)
                planet.bindValue(4 + i, p.Values[size_t(i)]);
            if (!planet.exec())
                return failed(planet.lastError());
        }
    }
    head.finish();
    planet.finish();
    if (!db.commit())
        return failed(db.lastError());
    for (const HistorySnapshot &s : snapshots) {
        if (!m_lastTaken || s.Taken > *m_lastTaken)
            m_lastTaken = s.Taken;
    }
    m_problem.clear();
    return true;
}

HistoryStore::Outcome HistoryStore::Store(const HistorySnapshot &snapshot) {
    if (!Open())
        return Outcome::Failed;
    // Either way: a clock set back must not let snapshots pile up either.
    if (m_lastTaken && std::abs(snapshot.Taken - *m_lastTaken) < MinInterval)
        return Outcome::TooSoon;
    return StoreMany({snapshot}) ? Outcome::Stored : Outcome::Failed;
}

QList<QPointF> HistoryStore::Series(const HistoryFigure &figure, qint64 from,
                                    const HistoryPlanet &planet) {
    QList<QPointF> points;
    if (!Open() || figure.Column < 0 || figure.Column >= int(std::size(figureColumns)))
        return points;
    const QString column = QString::fromUtf16(figureColumns[figure.Column]);
    QSqlQuery q(QSqlDatabase::database(m_connection, false));
    q.setForwardOnly(true);
    if (figure.Planet) {
        q.prepare(u"SELECT s.taken, p."_s + column +
                  u" FROM planet p JOIN snapshot s ON s.id = p.snapshot "
                  u"WHERE p.star = ? AND p.number = ? AND s.taken >= ? ORDER BY s.taken"_s);
        q.addBindValue(planet.Star);
        q.addBindValue(planet.Number);
    } else {
        q.prepare(u"SELECT taken, "_s + column +
                  u" FROM snapshot WHERE taken >= ? ORDER BY taken"_s);
    }
    q.addBindValue(from);
    if (!q.exec()) {
        Fail(ErrorText(q.lastError()));
        return points;
    }
    while (q.next())
        points.append(QPointF(double(q.value(0).toLongLong()) * 1000.0, q.value(1).toDouble()));
    m_problem.clear();
    return points;
}

QList<HistoryPlanet> HistoryStore::Planets() {
    QList<HistoryPlanet> planets;
    if (!Open())
        return planets;
    QSqlQuery q(QSqlDatabase::database(m_connection, false));
    // The name of each planet's latest row: planets get renamed.
    if (!q.exec(u"SELECT star, number, name FROM planet WHERE rowid IN "
                u"(SELECT MAX(rowid) FROM planet GROUP BY star, number) ORDER BY name"_s)) {
        Fail(ErrorText(q.lastError()));
        return planets;
    }
    while (q.next())
        planets.append({q.value(0).toInt(), q.value(1).toInt(), q.value(2).toString()});
    return planets;
}

HistoryStore::Outcome HistoryStore::StoreStarScan(qint32 star, qint64 taken, const QString &line) {
    if (!Open())
        return Outcome::Failed;
    QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    if (!db.transaction()) {
        Fail(ErrorText(db.lastError()));
        return Outcome::Failed;
    }
    // The minute the scan falls in, whole minutes since 1970 (also before it).
    const qint64 minute = taken - ((taken % ScanMinute) + ScanMinute) % ScanMinute;
    QSqlQuery drop(db);
    QSqlQuery add(db);
    drop.prepare(u"DELETE FROM star_scan WHERE star = ? AND taken >= ? AND taken < ?"_s);
    drop.addBindValue(star);
    drop.addBindValue(minute);
    drop.addBindValue(minute + ScanMinute);
    add.prepare(u"INSERT INTO star_scan (star, taken, line) VALUES (?, ?, ?)"_s);
    add.addBindValue(star);
    add.addBindValue(taken);
    add.addBindValue(CutField(line, FieldLimits::StarScanLine));
    if (!drop.exec() || !add.exec() || !db.commit()) {
        const QString why = ErrorText(drop.lastError().isValid()  ? drop.lastError()
                                      : add.lastError().isValid() ? add.lastError()
                                                                  : db.lastError());
        drop.finish();
        add.finish();
        db.rollback();
        Fail(why);
        return Outcome::Failed;
    }
    m_problem.clear();
    return Outcome::Stored;
}

QList<StarScan> HistoryStore::StarScans(qint32 star, int limit) {
    QList<StarScan> scans;
    if (!Open())
        return scans;
    QSqlQuery q(QSqlDatabase::database(m_connection, false));
    q.setForwardOnly(true);
    // The file may be another's: a line is cut in SQLite, before it is read.
    q.prepare(u"SELECT taken, substr(line, 1, ?) FROM star_scan WHERE star = ? "
              u"ORDER BY taken DESC LIMIT ?"_s);
    q.addBindValue(qint64(FieldLimits::StarScanLine));
    q.addBindValue(star);
    q.addBindValue(qBound(1, limit, MaxStarScans));
    if (!q.exec()) {
        Fail(ErrorText(q.lastError()));
        return scans;
    }
    while (q.next())
        scans.append(
            {q.value(0).toLongLong(), CutField(q.value(1).toString(), FieldLimits::StarScanLine)});
    m_problem.clear();
    return scans;
}

HistorySnapshot SnapshotOf(const PlayerState &player, const Services &services) {
    HistorySnapshot s;
    s.Taken = services.clock.LocalDateTime().toSecsSinceEpoch();
    s.Cr = player.PlayerCr;
    s.Ic = player.PlayerIc;
    s.Rating = player.PlayerRating;
    s.BattleRating = player.BattleRating;
    s.PlanetCount = player.Planets.Count();
    for (qint32 i = 1; i <= player.Planets.Count(); ++i) {
        const PlanetRecord &p = player.Planets[i];
        if (p.StarNumber == 0)
            continue;
        PlanetSnapshot ps;
        ps.Star = p.StarNumber;
        ps.Number = p.PlanetNumber;
        const QString entry = player.PlanetListText.section(u';', i - 1, i - 1);
        ps.Name = entry.section(u':', 2, 2);
        // The face's order: values 1 to 6.
        ps.Values = {p.Detail5, p.Detail7, p.Detail11, p.Detail12, p.Detail9, p.Detail10};
        s.Planets.append(ps);
    }
    return s;
}

void HistoryKeeper::SummaryLoaded() {
    const HistorySnapshot now = SnapshotOf(m_player, m_services);
    if (SeedDays > 0 && !m_store.LastTaken() && m_store.Problem().isEmpty())
        m_store.StoreMany(PastSnapshots(now, SeedDays));
    Note(m_store.Store(now));
}

void HistoryKeeper::StarScanned(qint32 star, const QString &line) {
    Note(m_store.StoreStarScan(star, m_services.clock.LocalDateTime().toSecsSinceEpoch(), line));
}

void HistoryKeeper::Note(HistoryStore::Outcome outcome) {
    if (outcome == HistoryStore::Outcome::Stored)
        m_reported = false;
    if (outcome != HistoryStore::Outcome::Failed || m_reported)
        return;
    m_reported = true;
    if (m_components.WindowFace)
        m_components.WindowFace->ShowNotice(u"История не сохраняется: "_s + m_store.Problem());
}

QList<HistorySnapshot> PastSnapshots(const HistorySnapshot &last, int days, quint32 seed) {
    QList<HistorySnapshot> out;
    const qint64 count = qint64(qBound(0, days, 3660)) * 86400 / HistoryStore::MinInterval;
    out.reserve(count);
    Wander wander(seed);
    // Backwards from the present: figures were smaller in the past, with a daily rhythm and
    // a little noise, so the curves lead into today's values.
    double ratingDrift = 0;
    for (qint64 k = count; k >= 1; --k) {
        const double age = double(k) / double(count); // 1 oldest .. near 0
        const double grow = 1.0 - 0.6 * age;
        const double wave = 1.0 + 0.03 * std::sin(double(k) * 2.0 * M_PI / 288.0);
        ratingDrift += wander.Next();
        HistorySnapshot s;
        s.Taken = last.Taken - k * HistoryStore::MinInterval;
        s.Cr = qint32(std::lround(last.Cr * grow * wave + 50.0 * wander.Next()));
        s.Ic = qint32(std::lround(last.Ic * grow * wave));
        s.Rating = qint32(std::lround(last.Rating * (1.0 - 0.3 * age) + ratingDrift));
        s.BattleRating = qint32(std::lround(last.BattleRating * (1.0 - 0.5 * age)));
        s.PlanetCount = last.PlanetCount;
        for (PlanetSnapshot p : last.Planets) {
            for (qint32 &v : p.Values)
                v = qint32(std::lround(v * grow * wave));
            s.Planets.append(p);
        }
        out.append(s);
    }
    return out;
}
