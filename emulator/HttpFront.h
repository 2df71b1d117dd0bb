#pragma once

#include <QAbstractHttpServer>
#include <QFile>
#include <QSet>
#include <QString>

class GameScript;

struct FrontSettings {
    int delayMs = 0;              // added to every answer of the game script
    QString logFile;              // empty: no log
    int newsNumber = 1;           // number of the message of the day
    QString newsVersion;          // newest client version published
    QString newsText;             // the message, "<br>" for line breaks
    QSet<QString> failedNotices;  // "newsn", "news": answered 404
    QSet<QString> garbledNotices; // answered without the marker
};

// The web side of the emulator: the game script, the notice files, the start, client, forum
// and web login pages. QAbstractHttpServer takes origin-form and absolute-form targets alike
// and answers whatever Host a request names, so the client reaches it directly or through
// its HTTP proxy settings.
class HttpFront : public QAbstractHttpServer {
    Q_OBJECT
public:
    HttpFront(GameScript &script, FrontSettings settings, QObject *parent = nullptr);

protected:
    bool handleRequest(const QHttpServerRequest &request, QTcpSocket *socket) override;
    void missingHandler(const QHttpServerRequest &request, QTcpSocket *socket) override;

private:
    void logRequest(const QString &path, const QString &query);
    QByteArray notice(const QString &name) const;
    QByteArray page(const QString &path) const;
    QByteArray webLoginPage(const QString &path, const QString &query) const;

    GameScript &m_script;
    FrontSettings m_settings;
    QFile m_log;
};
