/*
 * Turns the command line into the settings for the listener, the world, the game script and the
 * notice files. Each value is checked as it is read, and a bad one is reported on stderr without
 * stopping, so that one run shows all of them. Only at the end does a single flag decide whether
 * the caller gets the options or nothing. Request kinds come from two sources, the game script and
 * the notices, and the source decides which settings a simulated failure goes into.
 */
#include "Options.h"

#include <QCommandLineParser>
#include <cstdio>
#include <cstdlib>

using namespace Qt::Literals::StringLiterals;

namespace {

// Kinds answered by the web front and not by the game script. The loops over --fail and --garbage
// use this list to choose between o.front and o.script.
const QStringList NoticeKinds = {u"newsn"_s, u"news"_s};

void complain(const QString &text) {
    std::fprintf(stderr, "galvor-emulator: %s\n", qPrintable(text));
}

// The comparison is exact, so a kind written in other capitals is rejected.
bool knownKind(const QString &kind) {
    return GameScript::kinds().contains(kind) || NoticeKinds.contains(kind);
}

QString kindList() {
    return (GameScript::kinds() + NoticeKinds).join(u", "_s);
}

} // namespace

// Returns nothing if the line cannot be parsed or any value is bad; the complaints have been
// printed by then. The first argument must be the program's name, as QCommandLineParser skips it.
// A request for help does not return at all but ends the process.
std::optional<Options> parseOptions(const QStringList &arguments) {
    QCommandLineParser parser;
    parser.setApplicationDescription(u"A local stand-in for the Galvor game server."_s);
    parser.addHelpOption();
    const QCommandLineOption host(u"host"_s, u"Address to listen on (127.0.0.1)."_s, u"HOST"_s,
                                  u"127.0.0.1"_s);
    const QCommandLineOption port(u"port"_s, u"Port to listen on; 0 picks a free one."_s, u"PORT"_s,
                                  u"0"_s);
    const QCommandLineOption advertise(
        u"advertise"_s, u"HOST:PORT named as the session server (own address)."_s, u"HOSTPORT"_s);
    const QCommandLineOption seed(u"seed"_s, u"Seed of the world (1)."_s, u"N"_s, u"1"_s);
    const QCommandLineOption stars(u"stars"_s, u"Number of stars (3000)."_s, u"N"_s, u"3000"_s);
    const QCommandLineOption user(u"user"_s, u"The player's name (demo)."_s, u"NAME"_s, u"demo"_s);
    const QCommandLineOption password(u"password"_s, u"The player's password (demo)."_s,
                                      u"PASSWORD"_s, u"demo"_s);
    const QCommandLineOption ircServer(u"irc-server"_s, u"Chat server named at login."_s, u"HOST"_s,
                                       u"127.0.0.1"_s);
    const QCommandLineOption ircChannel(u"irc-channel"_s, u"Chat channel named at login."_s,
                                        u"CHANNEL"_s, u"#galvor"_s);
    const QCommandLineOption log(u"log"_s, u"Append one line per request to FILE."_s, u"FILE"_s);
    const QCommandLineOption delay(u"delay-ms"_s, u"Delay every answer of the game script."_s,
                                   u"MS"_s, u"0"_s);
    const QCommandLineOption expire(u"expire-after"_s,
                                    u"End a session after S seconds without a request (3600; "
                                    u"0 never)."_s,
                                    u"S"_s, u"3600"_s);
    const QCommandLineOption fail(u"fail"_s, u"Answer request kind REQ with \"er\" CODE."_s,
                                  u"REQ=CODE"_s);
    const QCommandLineOption garbage(u"garbage"_s,
                                     u"Answer request kind REQ with malformed text."_s, u"REQ"_s);
    const QCommandLineOption newsNumber(u"news-number"_s,
                                        u"Number of the message of the day (1)."_s, u"N"_s, u"1"_s);
    const QCommandLineOption newsVersion(u"news-version"_s,
                                         u"Newest client version published (2.0.56)."_s,
                                         u"VERSION"_s, u"2.0.56"_s);
    const QCommandLineOption newsText(u"news-text"_s, u"The message of the day, <br> for breaks."_s,
                                      u"TEXT"_s);
    const QCommandLineOption queueSeconds(
        u"queue-seconds"_s, u"Let every planet queue item take S seconds (the world's own)."_s,
        u"S"_s, u"0"_s);
    const QCommandLineOption mailEvery(
        u"mail-every"_s, u"Let a new message arrive every S seconds (0: never)."_s, u"S"_s, u"0"_s);
    const QCommandLineOption ownersEvery(
        u"owners-every"_s,
        u"Give the other players' planets a chance to change hands every S seconds (0: never)."_s,
        u"S"_s, u"0"_s);
    parser.addOptions({host,        port,     advertise,    seed,       stars,
                       user,        password, ircServer,    ircChannel, log,
                       delay,       expire,   fail,         garbage,    newsNumber,
                       newsVersion, newsText, queueSeconds, mailEvery,  ownersEvery});
    // parse() only reports errors, whereas process() would end the program itself. That is why the
    // error text and the help option are handled by hand here.
    if (!parser.parse(arguments)) {
        complain(parser.errorText());
        return std::nullopt;
    }
    // Comes before the values are checked, so help is shown even next to a bad value. The kinds
    // are added because the parser's own help text does not know them.
    if (parser.isSet(u"help"_s)) {
        std::fputs(qPrintable(parser.helpText()), stdout);
        std::fprintf(stdout, "\nRequest kinds for --fail and --garbage: %s\n",
                     qPrintable(kindList()));
        std::exit(0);
    }

    Options o;
    bool ok = true;
    // Accepts whole numbers from min to max, both included. On a bad value it complains, clears ok
    // and returns min, so that reading can go on: --port 70000 yields 0 here, but the options are
    // dropped at the end. The limits passed in also make sure that the casts below lose nothing.
    auto number = [&](const QCommandLineOption &option, qint64 min, qint64 max) {
        bool good = false;
        const qint64 value = parser.value(option).toLongLong(&good);
        if (!good || value < min || value > max) {
            complain(u"bad value for --"_s + option.names().first() + u": "_s +
                     parser.value(option));
            ok = false;
            return min;
        }
        return value;
    };
    o.host = parser.value(host);
    // Only this one name is translated, in any capitals; other hosts are passed on as typed.
    if (o.host.compare(u"localhost"_s, Qt::CaseInsensitive) == 0)
        o.host = u"127.0.0.1"_s;
    o.port = static_cast<quint16>(number(port, 0, 65535));
    o.advertise = parser.value(advertise);
    bool seedOk = false;
    // Read separately because a seed may use the full unsigned 64-bit range, which the signed
    // helper above cannot hold.
    o.seed = parser.value(seed).toULongLong(&seedOk);
    if (!seedOk) {
        complain(u"bad value for --seed: "_s + parser.value(seed));
        ok = false;
    }
    o.stars = static_cast<int>(number(stars, 20, 1000000));
    o.queueSeconds = static_cast<int>(number(queueSeconds, 0, 100000000));
    o.script.user = parser.value(user);
    o.script.password = parser.value(password);
    o.script.ircServer = parser.value(ircServer);
    o.script.ircChannel = parser.value(ircChannel);
    o.script.expireAfter = static_cast<int>(number(expire, 0, 100000000));
    o.script.mailEvery = static_cast<int>(number(mailEvery, 0, 100000000));
    o.script.ownersEvery = static_cast<int>(number(ownersEvery, 0, 100000000));
    o.front.logFile = parser.value(log);
    o.front.delayMs = static_cast<int>(number(delay, 0, 600000));
    o.front.newsNumber = static_cast<int>(number(newsNumber, 0, 2000000000));
    o.front.newsVersion = parser.value(newsVersion);
    // Tests whether the option was given and not whether it is empty, so an explicitly empty text
    // replaces the greeting.
    o.front.newsText = parser.isSet(newsText)
                           ? parser.value(newsText)
                           : u"Добро пожаловать в Галвор!<br>Сервер работает в режиме "
                             u"эмуляции.<br>Удачной игры."_s;

    for (const QString &spec : parser.values(fail)) {
        // Without '=' the position is -1: left() then returns the whole text, good stays false and
        // the entry is rejected. The option may be repeated, once per kind.
        const qsizetype eq = spec.indexOf(u'=');
        const QString kind = spec.left(eq);
        bool good = false;
        const int code = eq < 0 ? 0 : spec.mid(eq + 1).toInt(&good);
        if (!knownKind(kind) || !good) {
            complain(u"bad --fail "_s + spec + u"; kinds: "_s + kindList());
            ok = false;
        } else if (NoticeKinds.contains(kind)) {
            // A notice has no "er" code, so the number is required by the syntax but dropped; the
            // kind alone is kept.
            o.front.failedNotices.insert(kind);
        } else {
            o.script.fail.insert(kind, code);
        }
    }
    // Works like --fail but takes a bare kind with no code, and it can be repeated too.
    for (const QString &kind : parser.values(garbage)) {
        if (!knownKind(kind)) {
            complain(u"bad --garbage "_s + kind + u"; kinds: "_s + kindList());
            ok = false;
        } else if (NoticeKinds.contains(kind)) {
            o.front.garbledNotices.insert(kind);
        } else {
            o.script.garbage.insert(kind);
        }
    }
    // Tested only after both loops, so that every bad value and kind has been reported by now.
    if (!ok)
        return std::nullopt;
    return o;
}
