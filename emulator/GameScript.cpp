#include "GameScript.h"

#include "Answers.h"

#include <QDateTime>
#include <QRandomGenerator>

using namespace Qt::Literals::StringLiterals;

namespace {

// Code for a query that names no request the script knows.
constexpr int UnknownRequest = 9;
constexpr int WrongCredentials = 1;
constexpr int SessionEnded = 3;

QString newSessionKey() {
    // Unpredictable, unlike the world: a session key is a credential.
    QRandomGenerator *random = QRandomGenerator::system();
    return QString::number(random->generate64(), 16).rightJustified(16, u'0');
}

} // namespace

GameScript::GameScript(World &world, ScriptSettings settings)
    : m_world(world), m_settings(std::move(settings)) {
    m_clock.start();
}

const QStringList &GameScript::kinds() {
    static const QStringList list = {u"login"_s, u"o1"_s, u"sr"_s, u"o3"_s, u"z"_s,  u"zd"_s,
                                     u"o4"_s,    u"o5"_s, u"o6"_s, u"ft"_s, u"pr"_s, u"ki"_s,
                                     u"si"_s,    u"ds"_s, u"o7"_s, u"m"_s,  u"nm"_s, u"dm"_s};
    return list;
}

QString GameScript::requestKind(const wire::QueryItems &items) {
    if (wire::findItem(items, u"Log"))
        return u"login"_s;
    for (const auto &item : items) {
        const QString key = item.first.toLower();
        if (key != u"login"_s && kinds().contains(key))
            return key;
    }
    return QString();
}

QString GameScript::answer(const QByteArray &rawQuery) {
    const wire::QueryItems items = wire::splitQuery(rawQuery);
    const QString kind = requestKind(items);
    if (const auto code = m_settings.fail.constFind(kind); code != m_settings.fail.constEnd())
        return answers::error(code.value());
    if (m_settings.garbage.contains(kind))
        return garbage(kind);
    if (kind == u"login"_s)
        return loginAnswer(items);
    if (!sessionValid(items))
        return answers::error(SessionEnded);
    if (kind.isEmpty())
        return answers::error(UnknownRequest);
    return gameAnswer(kind, items);
}

bool GameScript::credentialsMatch(const QString &user, const QString &password) const {
    return user == m_settings.user && password == m_settings.password;
}

QString GameScript::loginAnswer(const wire::QueryItems &items) {
    const QString user = wire::percentDecode(*wire::findItem(items, u"Log"));
    bool good = false;
    if (const QByteArray *plain = wire::findItem(items, u"Pas")) {
        good = credentialsMatch(user, wire::percentDecode(*plain));
    } else if (const QByteArray *digest = wire::findItem(items, u"PsM")) {
        good = user == m_settings.user &&
               wire::percentDecode(*digest).compare(wire::md5Hex(m_settings.password),
                                                    Qt::CaseInsensitive) == 0;
    }
    if (!good)
        return answers::error(WrongCredentials);
    const QString key = newSessionKey();
    m_sessions.insert(key, m_clock.elapsed());
    return answers::login(key, m_settings.advertise, m_settings.ircServer, m_settings.ircChannel);
}

bool GameScript::sessionValid(const wire::QueryItems &items) {
    const QByteArray *raw = wire::findItem(items, u"a");
    if (!raw)
        return false;
    const QString key = wire::percentDecode(*raw);
    const auto it = m_sessions.find(key);
    if (it == m_sessions.end())
        return false;
    const qint64 now = m_clock.elapsed();
    if (m_settings.expireAfter > 0 && now - it.value() > qint64(m_settings.expireAfter) * 1000) {
        m_sessions.erase(it);
        return false;
    }
    it.value() = now;
    return true;
}

QString GameScript::gameAnswer(const QString &kind, const wire::QueryItems &items) {
    const QByteArray raw = *wire::findItem(items, kind);
    const QString value = wire::percentDecode(raw);
    // What ended since the last request shows in the planets' answers.
    if (kind == u"o1"_s || kind == u"sr"_s || kind == u"ds"_s)
        m_world.finishQueues(seconds());
    m_world.arriveMail(seconds(), m_settings.mailEvery);
    if (kind == u"o1"_s)
        return answers::summary(m_world, seconds());
    if (kind == u"sr"_s)
        return answers::planetDetails(m_world, seconds(), value);
    if (kind == u"o3"_s) {
        if (m_starList.isEmpty())
            m_starList = answers::starList(m_world);
        return m_starList;
    }
    if (kind == u"z"_s)
        return answers::starDetails(m_world, value, seconds(), m_settings.ownersEvery);
    if (kind == u"zd"_s)
        return answers::probe(m_world, seconds(), value);
    if (kind == u"o4"_s)
        return answers::ownFleets(m_world, seconds());
    if (kind == u"o5"_s)
        return answers::foreignFleets(m_world, seconds());
    if (kind == u"o6"_s)
        return answers::driftingFleets(m_world);
    if (kind == u"ft"_s)
        return answers::fleetDetails(m_world, seconds(), value);
    if (kind == u"pr"_s)
        return answers::project(m_world, value);
    if (kind == u"ki"_s)
        return answers::component(answers::leadingNumber(value));
    if (kind == u"si"_s)
        return answers::building(answers::leadingNumber(value));
    if (kind == u"ds"_s)
        return answers::buildOptions(m_world, value);
    if (kind == u"o7"_s)
        return answers::latestMessages(m_world, value);
    if (kind == u"m"_s)
        return answers::fetchMessages(m_world, value);
    if (kind == u"nm"_s) {
        const QString date = QDateTime::currentDateTime().toString(u"dd.MM.yyyy hh:mm:ss"_s);
        return answers::sendMessage(m_world, raw, date);
    }
    if (kind == u"dm"_s)
        return answers::deleteMessage(m_world, value);
    return answers::error(UnknownRequest);
}

QString GameScript::garbage(const QString &kind) {
    // Each text names the answer's key where it has one but breaks the grammar behind it:
    // too few parts, letters for numbers, entries without their delimiters.
    static const QHash<QString, QString> texts = {
        {u"login"_s, u"<html>Внутренняя ошибка сервера</html>"_s},
        {u"o1"_s, u"er=0&al=abc&pn=&pm=мусор:без;разделителей"_s},
        {u"sr"_s, u"er=0&sr=57#x#мусор"_s},
        {u"o3"_s, u"er=0&pl=1000:57;xx:yy:zz;0100:58:Deneb:1020;"_s},
        {u"z"_s, u"zz=мусор&p2=1:2"_s},
        {u"zd"_s, u"er=0&zd=##мусор"_s},
        {u"o4"_s, u"fl=1#2#3#4:5&fl=мусор"_s},
        {u"o5"_s, u"fl=xyz#&&#"_s},
        {u"o6"_s, u"dr=1:2&мусор"_s},
        {u"ft"_s, u"er=0&ft=1#мусор#:-:-=#x"_s},
        {u"pr"_s, u"er=0&pr=12#"_s},
        {u"ki"_s, u"er=0&ki=мусор"_s},
        {u"si"_s, u"er=0&si=#"_s},
        {u"ds"_s, u"er=0&ds=1#2#3#4;5"_s},
        {u"o7"_s, u"er=0&nl=#;:мусор"_s},
        {u"m"_s, u"er=0&ms=мусор<#"_s},
        {u"nm"_s, u"er=0&nm=мусор"_s},
        {u"dm"_s, u"er=0&dm=мусор"_s},
    };
    return texts.value(kind, u"мусор"_s);
}
