#pragma once

#include "base/SettingsStore.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QProcessEnvironment>
#include <QSettings>
#include <QString>
#include <QThread>

#include <functional>

// What the tests that run the real client as a process share.
namespace ClientRun {

// The client program of this build.
inline QString ClientPath() {
    QString dir = qEnvironmentVariable("GALVOR_BIN_DIR");
    if (dir.isEmpty())
        dir = QStringLiteral(GALVOR_BINARY_DIR "/bin");
    return dir + QStringLiteral("/galvor-client");
}

// Waits until pred holds or the time is up; the client works in its own process meanwhile.
inline bool WaitFor(const std::function<bool()> &pred, int ms = 20000) {
    QDeadlineTimer deadline(ms);
    while (!deadline.hasExpired()) {
        if (pred())
            return true;
        QThread::msleep(50);
    }
    return pred();
}

// A file's text, empty when it cannot be read.
inline QString ReadText(const QString &path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// The environment for a client built with AddressSanitizer that draws with a real platform (X11,
// Wayland), which loads a GL driver: the sanitizer's runtime and the driver are preloaded, so
// the driver stays loaded until LeakSanitizer has looked and the memory its globals hold reads
// as reachable; and the browser engine's own frees through a base of another size are not
// reported. An ordinary build leaves the environment as it is.
inline void PrepareDrawingClient(QProcessEnvironment &env) {
#if defined(__SANITIZE_ADDRESS__)
    QString runtime;
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (maps.open(QIODevice::ReadOnly)) {
        for (const QByteArray &line : maps.readAll().split('\n')) {
            const qsizetype at = line.indexOf('/');
            if (at >= 0 && line.contains("libasan")) {
                runtime = QString::fromLocal8Bit(line.mid(at));
                break;
            }
        }
    }
    const QString driver = QStringLiteral("/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so");
    if (!runtime.isEmpty() && QFile::exists(driver))
        env.insert(QStringLiteral("LD_PRELOAD"), runtime + u' ' + driver);
    const QString options = env.value(QStringLiteral("ASAN_OPTIONS"));
    env.insert(QStringLiteral("ASAN_OPTIONS"), (options.isEmpty() ? QString() : options + u':') +
                                                   QStringLiteral("new_delete_type_mismatch=0"));
#else
    Q_UNUSED(env);
#endif
}

// A value of the settings file in the client's home.
inline QString StoredSetting(const QString &home, const QString &key) {
    QSettings s(home + QStringLiteral("/settings.ini"), QSettings::IniFormat);
    s.beginGroup(QStringLiteral("SETTINGS"));
    return s.value(key).toString();
}

// The client's game addresses pointed at an emulator at `address`: its login, its own session
// host (no separate game domain) and its site.
inline void PointAtEmulator(SettingsStore &store, const QString &address) {
    store.Write(QStringLiteral("LOGINHOST"), address);
    store.Write(QStringLiteral("GAMEDOMAIN"), QString());
    store.Write(QStringLiteral("SITEURL"), QStringLiteral("http://") + address);
}

} // namespace ClientRun
