#pragma once

// Shared pieces of the fuzz targets: the input as server answers, a server that hands them
// out in turn, prompts that answer every box at once, a clock that stands still, and one
// scratch folder per process. Each input gets a fresh FuzzClient, so nothing carries over
// from one input to the next.

#include "app/AppState.h"
#include "base/Clock.h"
#include "base/Cp1251.h"
#include "base/UserPrompts.h"
#include "components/Transport.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QList>
#include <QString>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <utility>

// A broken property of a reader: report it and stop, so libFuzzer keeps the input.
#define FUZZ_CHECK(condition)                                                                      \
    do {                                                                                           \
        if (!(condition)) {                                                                        \
            std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition);     \
            std::abort();                                                                          \
        }                                                                                          \
    } while (false)

namespace fuzz {

// Some readers use Qt services that want an application object; one for the whole run.
inline void EnsureApplication() {
    if (QCoreApplication::instance())
        return;
    static int argc = 1;
    static char name[] = "galvor-fuzz";
    static char *argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
}

// A folder of our own for the files a target writes, made once and removed at exit; never
// the user's home or data folder.
inline const QString &ScratchFolder() {
    static QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/galvor-fuzz-XXXXXX"));
    static const QString path = dir.path() + u'/';
    if (!dir.isValid()) {
        std::fprintf(stderr, "cannot make a scratch folder\n");
        std::abort();
    }
    return path;
}

inline void WriteScratchFile(const QString &path, const QByteArray &bytes) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        std::abort();
}

inline QByteArray ReadScratchFile(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The input cut at its first `count - 1` NUL bytes; the last piece keeps the rest. Missing
// pieces are empty. No reader's real input holds a NUL where it matters, so one input can
// carry several answers.
inline QList<QByteArray> Pieces(const uint8_t *data, size_t size, int count) {
    QList<QByteArray> pieces;
    const QByteArray all(reinterpret_cast<const char *>(data), qsizetype(size));
    qsizetype start = 0;
    for (int i = 0; i < count - 1; ++i) {
        const qsizetype nul = all.indexOf('\0', start);
        if (nul < 0)
            break;
        pieces << all.mid(start, nul - start);
        start = nul + 1;
    }
    pieces << all.mid(start);
    while (pieces.size() < count)
        pieces << QByteArray();
    return pieces;
}

// An answer body as the transport hands it on: Windows-1251 text.
inline QString Answer(const QByteArray &bytes) {
    return DecodeCp1251(bytes);
}

class StillClock : public Clock {
public:
    float Now() const override { return 36000.0f; }
    int DayOfMonth() const override { return 15; }
    QDateTime LocalDateTime() const override {
        return QDateTime(QDate(2026, 12, 15), QTime(10, 0));
    }
    double BootSeconds() const override { return 1000.0; }
    double AwakeSeconds() const override { return 1000.0; }
};

// Answers every box at once: "no" to a question, Cancel to an input box. Counts the boxes and
// the error reports it was shown and keeps nothing else.
class SilentPrompts : public UserPrompts {
public:
    int Shown = 0;
    int Reports = 0;

    PromptAnswer AskBox(const QString &, const QString &, PromptButtons buttons, PromptIcon,
                        PromptDefault) override {
        ++Shown;
        switch (buttons) {
        case PromptButtons::Ok:
            return PromptAnswer::Ok;
        case PromptButtons::YesNo:
            return PromptAnswer::No;
        default:
            return PromptAnswer::Cancel;
        }
    }
    std::optional<QString> Input(const QString &, const QString &, const QString &) override {
        ++Shown;
        return std::nullopt;
    }
    void ErrorReport(const QString &, const QString &) override { ++Reports; }
    void Beep() override {}
};

// A server that gives the answers in turn, then empty ones (a failed request).
class ScriptedServer : public TransportComponent {
public:
    QList<QString> Answers;
    int Requests = 0;

    QString FetchText(const QString &, const QString &, bool) override { return Next(); }
    QString FetchText(const QString &, const QString &, qint16, bool, const QString &,
                      const QString &) override {
        return Next();
    }
    qint32 ReceivedKB() override { return 0; }

private:
    QString Next() {
        const int i = Requests++;
        return i < Answers.size() ? Answers[i] : QString();
    }
};

// A client state with a session already open, so game requests go straight to the server.
struct FuzzClient {
    StillClock clock;
    SilentPrompts prompts;
    AppState state{clock, prompts};
    ScriptedServer *server = nullptr;

    explicit FuzzClient(QList<QString> answers = {}) {
        auto transport = std::make_unique<ScriptedServer>();
        transport->Answers = std::move(answers);
        server = transport.get();
        state.WinInetTransport = std::move(transport);
        state.UseWinHttp = false;
        state.SessionKey = QStringLiteral("KEY");
        state.ServerPrefix = QStringLiteral("s1");
        state.GameDomain = QStringLiteral("game.test");
        state.LoginHost = QStringLiteral("login.test");
        state.UserName = QStringLiteral("player");
        state.Password = QStringLiteral("secret");
        state.DataFolder = ScratchFolder();
    }
};

} // namespace fuzz
