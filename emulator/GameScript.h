#pragma once

#include "WireText.h"
#include "World.h"

#include <QElapsedTimer>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

struct ScriptSettings {
    QString user;
    QString password;
    QString advertise; // the "dm" of the login: where the session's requests go
    QString ircServer;
    QString ircChannel;
    int expireAfter = 3600;   // seconds without a request; 0 = never
    QHash<QString, int> fail; // request kind -> "er" code
    QSet<QString> garbage;    // request kinds answered with malformed text
    int mailEvery = 0;        // seconds between arriving messages; 0 = none arrive
    int ownersEvery = 0;      // seconds between chances of a planet changing hands; 0 = never
};

// The game's client script: logs players in, keeps their sessions, and answers each request
// kind from the world. Request kinds are named after their key ("login" for the login).
class GameScript {
public:
    GameScript(World &world, ScriptSettings settings);

    void setAdvertise(const QString &hostPort) { m_settings.advertise = hostPort; }

    // The answer text to a raw (percent-encoded) query of the script.
    QString answer(const QByteArray &rawQuery);

    // Whether the name and the password are the player's (used by the web login page too).
    bool credentialsMatch(const QString &user, const QString &password) const;

    static QString requestKind(const wire::QueryItems &items);
    // Every kind that --fail and --garbage accept, the login first.
    static const QStringList &kinds();

private:
    QString loginAnswer(const wire::QueryItems &items);
    QString gameAnswer(const QString &kind, const wire::QueryItems &items);
    bool sessionValid(const wire::QueryItems &items);
    static QString garbage(const QString &kind);
    qint64 seconds() const { return m_clock.elapsed() / 1000; }

    World &m_world;
    ScriptSettings m_settings;
    QElapsedTimer m_clock;
    QHash<QString, qint64> m_sessions; // session key -> clock of its last request, ms
    QString m_starList;                // built on first use, the world's stars never change
};
