#pragma once

#include <QDeadlineTimer>
#include <QFile>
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

// A value of the settings file in the client's home.
inline QString StoredSetting(const QString &home, const QString &key) {
    QSettings s(home + QStringLiteral("/settings.ini"), QSettings::IniFormat);
    s.beginGroup(QStringLiteral("SETTINGS"));
    return s.value(key).toString();
}

} // namespace ClientRun
