#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <memory>

// One running galvor-emulator, started on a free port and spoken to over raw sockets with
// small local helpers (never the client's own readers: both sides would share their bugs).
class EmulatorProcess {
public:
    struct Reply {
        int status = 0;
        QByteArray headers;
        QByteArray body;
        QString text() const; // the body decoded from Windows-1251
    };

    explicit EmulatorProcess(const QStringList &arguments);
    ~EmulatorProcess();

    bool isRunning() const { return m_port != 0; }
    quint16 port() const { return m_port; }
    QString startError() const { return m_error; }
    QProcess &process() { return *m_process; }

    // A request line target exactly as given (origin-form or absolute-form).
    Reply get(const QByteArray &target, const QByteArray &host = {}) const;
    // The game script with a raw query.
    QString script(const QByteArray &query) const;
    // Logs in as demo/demo (or the given raw credentials) and gives the session key.
    QString login(const QByteArray &credentials = "Log=demo&Pas=demo") const;
    QString game(const QString &key, const QByteArray &parameters) const;

    static QString binary();

private:
    std::unique_ptr<QProcess> m_process;
    quint16 m_port = 0;
    QString m_error;
};

// Small readers of the answer grammar, written for the tests.
namespace wiretest {
QString field(const QString &answer, const QString &name);
QStringList items(const QString &answer);
QByteArray cp1251Percent(const QString &text);
QString md5Cp1251(const QString &text);
} // namespace wiretest
