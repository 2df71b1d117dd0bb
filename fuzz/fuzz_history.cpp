// The history database over any bytes: opening it, reading every figure and the planets, and
// storing a snapshot never crash and never read or write outside the file; a file that is
// not our database is reported, not used.
#include "history/HistoryStore.h"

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
    return 0;
}
