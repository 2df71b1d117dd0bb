// The history database over any bytes: opening it (an older schema is brought up to date),
// reading every figure and the planets, reading a star's scans and making the scans window's
// rows of them, and storing a snapshot and a scan never crash and never read or write outside
// the file; a file that is not our database is reported, not used, and a scan read stays in
// its bounds.
#include "base/FieldLimits.h"
#include "history/HistoryStore.h"
#include "starmap/StarScans.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static int argc = 1;
    static char name[] = "fuzz_history";
    static char *argv[] = {name, nullptr};
    static QCoreApplication *app =
        QCoreApplication::instance() ? nullptr : new QCoreApplication(argc, argv);
    (void)app;
    static QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("history.sqlite"));
    for (const char *suffix : {"", "-wal", "-shm", "-journal"})
        QFile::remove(file + QLatin1String(suffix));
    {
        QFile out(file);
        if (!out.open(QIODevice::WriteOnly))
            return 0;
        out.write(reinterpret_cast<const char *>(data), qint64(size));
    }
    HistoryStore store(file);
    const std::optional<qint64> last = store.LastTaken();
    const bool usable = store.Problem().isEmpty();
    if (!usable && last)
        std::abort();
    for (const HistoryPlanet &p : store.Planets()) {
        for (const HistoryFigure &f : HistoryFigures())
            store.Series(f, 0, p);
    }
    for (const HistoryFigure &f : HistoryFigures())
        store.Series(f, 0);
    HistorySnapshot s;
    s.Taken = last.value_or(0) + HistoryStore::MinInterval;
    s.Planets.append({1, 1, QStringLiteral("x"), {}});
    if (store.Store(s) == HistoryStore::Outcome::Stored && !usable)
        std::abort();
    // The stars the seeds hold scans of, and one no file names.
    for (const qint32 star : {57, 1, 0, -1}) {
        const QList<StarScan> scans = store.StarScans(star, HistoryStore::MaxStarScans);
        if (scans.size() > HistoryStore::MaxStarScans)
            std::abort();
        for (const StarScan &scan : scans) {
            if (scan.Line.size() > FieldLimits::StarScanLine)
                std::abort();
        }
        if (StarScanRows(scans).size() != scans.size())
            std::abort();
    }
    if (store.StoreStarScan(57, s.Taken, QStringLiteral("p1=57:1:1:1:1:1:x:1:0")) ==
            HistoryStore::Outcome::Stored &&
        !usable)
        std::abort();
    return 0;
}
