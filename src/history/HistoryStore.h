#pragma once

#include "starmap/StarScans.h"

#include <QList>
#include <QPointF>
#include <QString>
#include <QtGlobal>

#include <array>
#include <optional>

struct ComponentSet;
struct PlayerState;
struct Services;

// One planet's values at a snapshot: the six the window face shows, in its order.
struct PlanetSnapshot {
    qint32 Star = 0;
    qint32 Number = 0;
    QString Name;
    std::array<qint32, 6> Values{};
};

// The player's figures at one moment.
struct HistorySnapshot {
    qint64 Taken = 0; // seconds since 1970 (UTC)
    qint32 Cr = 0;
    qint32 Ic = 0;
    qint32 Rating = 0;
    qint32 BattleRating = 0;
    qint32 PlanetCount = 0;
    QList<PlanetSnapshot> Planets;
};

// A figure the history can plot: the player's (Planet false) or a planet's.
struct HistoryFigure {
    QString Caption;
    bool Planet = false;
    int Column = 0; // index into the figure table of HistoryStore.cpp
};
const QList<HistoryFigure> &HistoryFigures();

struct HistoryPlanet {
    qint32 Star = 0;
    qint32 Number = 0;
    QString Name; // as the latest snapshot had it
};

// The player's history in a SQLite database (Qt SQL's driver, WAL journal): the player's
// snapshots and the stars' scans. Each snapshot is one transaction; at most one snapshot in
// five minutes is kept, and one scan of a star in a minute. The database is opened on first
// use; a database of the first schema gets the scans' table then, keeping its rows. A database
// that cannot be opened, read or written (damaged, locked, read-only, a full disk, a newer
// schema) fails the call at once, is tried again at the next one, and is never deleted.
class HistoryStore {
public:
    static constexpr int SchemaVersion = 2;
    static constexpr qint64 MinInterval = 300;
    static constexpr int MaxStarScans = 1000;

    explicit HistoryStore(const QString &file);
    ~HistoryStore();
    HistoryStore(const HistoryStore &) = delete;
    HistoryStore &operator=(const HistoryStore &) = delete;

    enum class Outcome { Stored, TooSoon, Failed };
    Outcome Store(const HistorySnapshot &snapshot);
    // Many snapshots in one transaction (a seeded past); the five-minute rule is theirs to keep.
    bool StoreMany(const QList<HistorySnapshot> &snapshots);

    // The stored values of a figure from `from` on (seconds since 1970), oldest first, as
    // (milliseconds since 1970, value); a planet figure for that planet only.
    QList<QPointF> Series(const HistoryFigure &figure, qint64 from,
                          const HistoryPlanet &planet = {});
    QList<HistoryPlanet> Planets();
    std::optional<qint64> LastTaken();

    // Keeps a star's details line, taken at `taken` (seconds since 1970); a second line of the
    // star in the same minute replaces the first, so the newest answer counts.
    Outcome StoreStarScan(qint32 star, qint64 taken, const QString &line);
    // The star's newest scans, newest first, at most `limit` (1 to MaxStarScans); no line
    // longer than FieldLimits::StarScanLine, whatever the file holds.
    QList<StarScan> StarScans(qint32 star, int limit);

    // Why the last call failed; empty after a call that worked.
    QString Problem() const { return m_problem; }
    QString FileName() const { return m_file; }

private:
    bool Open();
    bool Prepare();
    bool Fail(const QString &why);
    void Close();

    QString m_file;
    QString m_connection;
    bool m_open = false;
    std::optional<qint64> m_lastTaken;
    QString m_problem;
};

// The snapshot of the player now (the time from the services' clock): the player's figures and
// every planet whose details the client holds.
HistorySnapshot SnapshotOf(const PlayerState &player, const Services &services);

// Stores the player's snapshot after a player summary and each star's details as they come. A
// failing database is reported once in the status line of the window face (until something is
// stored again) and the client goes on.
class HistoryKeeper {
public:
    HistoryKeeper(const PlayerState &player, const Services &services,
                  const ComponentSet &components, HistoryStore &store)
        : m_player(player), m_services(services), m_components(components), m_store(store) {}
    void SummaryLoaded();
    // Keeps a star's details answer with the time of the clock.
    void StarScanned(qint32 star, const QString &line);
    // With a fresh database, the first snapshot is preceded by this many days of made-up past
    // ones leading to it (for a demonstration); 0: none.
    int SeedDays = 0;

private:
    void Note(HistoryStore::Outcome outcome);

    const PlayerState &m_player;
    const Services &m_services;
    // The face is read at each report: it is made after the windows that make the keeper.
    const ComponentSet &m_components;
    HistoryStore &m_store;
    bool m_reported = false;
};

// Made-up snapshots every five minutes over `days` days before `last`, wandering towards it.
QList<HistorySnapshot> PastSnapshots(const HistorySnapshot &last, int days, quint32 seed = 1);
