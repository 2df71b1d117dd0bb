#include "support/FakeClock.h"
#include "support/FakeFace.h"
#include "support/HostileHttpServer.h"
#include "support/ScriptedPrompts.h"

#include "app/AppState.h"
#include "app/ClientActions.h"
#include "app/Sections.h"
#include "base/Cp1251.h"
#include "base/FieldLimits.h"
#include "components/HttpTransport.h"
#include "components/QImageSurface.h"
#include "components/WindowCanvas.h"
#include "fleets/FleetData.h"
#include "messages/MessageStore.h"
#include "player/PlayerSummary.h"
#include "protocol/RequestChannel.h"
#include "starmap/MapRefresh.h"
#include "starmap/StarCatalogue.h"
#include "starmap/StarInfo.h"
#include "starmap/StarInfoText.h"
#include "starmap/StarPanel.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>

using namespace Qt::Literals::StringLiterals;

namespace {

// The process's peak resident memory in MiB, from the kernel's own count.
qint64 PeakMemoryMiB() {
    QFile status(u"/proc/self/status"_s);
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong() / 1024;
    return 0;
}

// The client against a server that misbehaves: the real transport and request channel, a
// session already open on the loopback server, answers chosen per request parameter.
class HostileServerTest : public ::testing::Test {
protected:
    HostileServerTest()
        : server([this](const QByteArray &head) { return Answer(head); }), state(clock, prompts) {
        auto http = std::make_unique<HttpTransport>();
        transport = http.get();
        transport->SetTimeoutSeconds(5);
        state.WinInetTransport = std::move(http);
        auto shownFace = std::make_unique<StatusOnlyFace>();
        face = shownFace.get();
        state.WindowFace = std::move(shownFace);
        state.DataFolder = folder.path() + u'/';
        state.KeepConnectionLog = true;
        state.GameDomain.clear(); // the session host is the prefix itself
        state.ServerPrefix = server.Host();
        state.SessionKey = u"KEY"_s;
    }

    // A parameter ending with "=" answers whatever value follows it.
    HostileHttpServer::Answer Answer(const QByteArray &head) {
        const QString line = QString::fromLatin1(head.left(head.indexOf("\r\n")));
        for (const auto &[parameter, answer] : answers)
            if (line.contains(u'&' + parameter + u' ') || line.contains(u'&' + parameter + u'&') ||
                (parameter.endsWith(u'=') && line.contains(u'&' + parameter)))
                return answer;
        return HostileHttpServer::Ok("er=0");
    }
    void Serve(const QString &parameter, const QByteArray &body) {
        answers[parameter] = HostileHttpServer::Ok(body);
    }
    QString Log() const {
        QFile f(state.DataFolder + u"GlvLog.txt"_s);
        return f.open(QIODevice::ReadOnly) ? DecodeCp1251(f.readAll()) : QString();
    }
    int RequestsFor(const QString &parameter) const {
        int n = 0;
        for (const QByteArray &head : server.Heads())
            n += QString::fromLatin1(head).contains(u'&' + parameter) ? 1 : 0;
        return n;
    }

    std::map<QString, HostileHttpServer::Answer> answers;
    HostileHttpServer server;
    FakeClock clock;
    ScriptedPrompts prompts;
    QTemporaryDir folder;
    AppState state;
    HttpTransport *transport = nullptr;
    StatusOnlyFace *face = nullptr;
};

TEST_F(HostileServerTest, answers_past_the_size_limit_or_the_deadline_end_as_failed_requests) {
    struct Case {
        const char *Name;
        HostileHttpServer::Answer Answer;
        QString Reason;
    };
    const Case cases[] = {
        {"an endless body", HostileHttpServer::Endless("er=0&pl=0000:1:A:1-1;"),
         u"ответ больше 1 МБ"_s},
        {"a length past the limit, announced up front",
         {HostileHttpServer::Mode::Trickle,
          "HTTP/1.1 200 OK\r\nContent-Length: 10737418240\r\nConnection: close", "x", 100},
         u"ответ больше 1 МБ"_s},
        // The inactivity timeout (5 s) would restart with every byte.
        {"a byte every 100 ms", HostileHttpServer::Trickle("er=0&", 100),
         u"запрос длился дольше 1 с"_s},
    };
    transport->SetMaxAnswerBytes(qint64(1) << 20);
    transport->SetDeadlineSeconds(1);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        answers[u"o3=1"_s] = c.Answer;
        const qint64 sentBefore = server.BytesSent();
        const qint64 peakBefore = PeakMemoryMiB();

        EXPECT_EQ(
            FetchUrl(state.Channel, u"http://"_s + server.Host() + u"/cgi-bin/gv_klnt.cgi?a=KEY&o3=1"_s),
            QString());
        EXPECT_FALSE(state.sCancelTrue());
        EXPECT_EQ(transport->LastFailure(), c.Reason);
        // Read no further than the limit and what was on its way.
        EXPECT_LT(transport->ReceivedKB(), 3 * 1024);
        EXPECT_LT(server.BytesSent() - sentBefore, qint64(8) << 20);
        EXPECT_LT(PeakMemoryMiB() - peakBefore, 64);
        // The status line and the log say why; the indicator is off.
        ASSERT_FALSE(face->Notices.isEmpty());
        EXPECT_EQ(face->Notices.back(), u"Запрос не выполнен: "_s + c.Reason);
        EXPECT_FALSE(state.Connection.Connected);
        EXPECT_TRUE(Log().endsWith(u"]: Ошибка запроса: "_s + c.Reason + u"\r\n"_s));
    }

    // The next answer that keeps to the limits is a success again.
    Serve(u"o3=1"_s, "er=0&pl=0000:1:A:1-1;");
    EXPECT_EQ(FetchUrl(state.Channel, u"http://"_s + server.Host() + u"/cgi-bin/gv_klnt.cgi?a=KEY&o3=1"_s),
              u"er=0&pl=0000:1:A:1-1;"_s);
    EXPECT_EQ(transport->LastFailure(), QString());
    EXPECT_TRUE(state.Connection.Connected);
}

TEST_F(HostileServerTest, five_megabytes_of_separators_replace_nothing_and_stay_small) {
    const QByteArray separators(5 << 20, ';');
    Serve(u"o1=1"_s, "er=0&nk=Torvek&pm=" + separators);
    Serve(u"o3=1"_s, "er=0&pl=" + separators);
    Serve(u"o4=1"_s, "fl=1#0#0#1:1:A:1:1##0#0#N#" + separators);
    Serve(u"o5=1"_s, QByteArray(5 << 20, '&'));
    Serve(u"o6=1"_s, separators);

    state.PlanetListText = u"57:1:Home;"_s;
    state.Planets = PlanetList(1);
    state.PlayerNick = u"Old"_s;
    state.SummaryLoadTime = 100;
    StarRecord star;
    star.Number = 57;
    state.StarList.Append(star);
    const StarCatalogue stars = state.StarList;
    state.ForeignFleetList = ForeignFleets(2);
    const qint64 peakBefore = PeakMemoryMiB();

    LoadPlayerSummary(state, state.Channel);
    EXPECT_EQ(RefreshStarMap(state, state.player(), state.Channel), MapRefreshResult::Malformed);
    LoadFleets(state, state.Channel);

    // The old code sized a list from the separators: hundreds of megabytes to gigabytes.
    EXPECT_LT(PeakMemoryMiB() - peakBefore, 200);
    EXPECT_EQ(state.PlanetListText, u"57:1:Home;"_s);
    EXPECT_EQ(state.Planets.Count(), 1);
    EXPECT_EQ(state.PlayerNick, u"Old"_s);
    EXPECT_EQ(state.SummaryLoadTime, 100) << "a failed load, tried again later";
    EXPECT_EQ(state.StarList, stars);
    EXPECT_EQ(state.ForeignFleetList.Count(), 2) << "an answer past the bounds replaces nothing";

    // One report per damaged answer: the ships of "o4=1" and the count of "o5=1". The
    // drifting answer is one item whose parts are missing.
    ASSERT_EQ(prompts.Reports.size(), 3u);
    EXPECT_TRUE(prompts.Reports[0].Body.contains(u"Флот 1, Ships: ошибка рантайм 7"_s));
    EXPECT_TRUE(prompts.Reports[1].Body.contains(u"Ошибочные шаги:\r\nCount: ошибка рантайм 7"_s));
    EXPECT_EQ(state.OwnFleetList.Count(), 1);
    EXPECT_TRUE(state.OwnFleetList[1].Ships.IsEmpty());
    EXPECT_EQ(state.DriftingFleetList.Count(), 1);
}

TEST_F(HostileServerTest, a_malformed_star_list_leaves_the_map_and_its_file_as_they_were) {
    StarCatalogue map;
    for (qint32 i = 1; i <= 2000; ++i) {
        StarRecord s;
        s.Explored = i % 3 == 0;
        s.Number = i;
        s.Name = u"Звезда %1"_s.arg(i);
        s.X = i * 7;
        s.Y = i * 11;
        map.Append(s);
    }
    state.StarList = map;
    SaveMapList(state, state.settings(), state.services());
    QFile file(state.DataFolder + u"Maplist.txt"_s);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    file.close();
    LoadMapList(state, state.settings(), state.services());
    const StarCatalogue loaded = state.StarList;
    ASSERT_EQ(loaded.Count(), 2000);

    ClientActions ops{state};
    state.MapUpdateStamp = 1;              // long ago: the daily refresh is due
    state.FleetLoadTime = clock.Now() - 1; // the fleets are fresh
    const QByteArray malformed[] = {"er=0&pl=0:1:a:1-1;;", "er=0&pl=1000:5:Vega:1-2;1000:6:Bad;",
                                    "er=0&pl=" + QByteArray(5 << 20, ';')};
    for (const QByteArray &answer : malformed) {
        SCOPED_TRACE(answer.left(40).toStdString());
        Serve(u"o3=1"_s, answer);
        EnterSection(state, ops, 2);
        EXPECT_EQ(state.StarList, loaded);
        EXPECT_EQ(state.MapUpdateStamp, 1) << "only a refresh that succeeded is the day's";
        ASSERT_FALSE(face->Notices.isEmpty());
        EXPECT_EQ(face->Notices.back(), u"Карта не обновлена: ответ сервера повреждён"_s);
    }
    // The close saves what was kept: the same file.
    SaveMapList(state, state.settings(), state.services());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), before);
    file.close();

    Serve(u"o3=1"_s, "er=0&pl=1000:5:Vega:1-2;");
    EnterSection(state, ops, 2);
    EXPECT_EQ(state.StarList.Count(), 1);
    EXPECT_NE(state.MapUpdateStamp, 1);
    EXPECT_TRUE(prompts.Reports.empty());
}

TEST_F(HostileServerTest, garbled_fleet_answers_give_one_report_each_and_nothing_stacks_behind) {
    // Three damaged items, nine failing fields, in the answer of the own fleets.
    Serve(u"o4=1"_s, "fl=1#x#0&fl=2#0#0#1:1&garbage");
    Serve(u"o5=1"_s, "fl=5#0#1#57:3:Vega:1:2#1:2:B:3:4#1#2#N#0");
    Serve(u"o6=1"_s, "d5:1:2:3:N:4:5");
    ClientActions ops{state};
    int requestsDuringReports = 0;
    prompts.DuringReport = [&] {
        const qsizetype before = server.Heads().size();
        clock.Advance(700); // every refresh time is stale by now
        RunRefreshSchedule(state, ops);
        requestsDuringReports += int(server.Heads().size() - before);
    };

    LoadFleets(state, state.Channel);

    ASSERT_EQ(prompts.Reports.size(), 1u);
    const QString &body = prompts.Reports[0].Body;
    const QRegularExpression step(u"^Флот \\d, \\S+: ошибка рантайм \\d+ \\(.+\\)\r$"_s,
                                  QRegularExpression::MultilineOption);
    EXPECT_GE(body.count(step), 9) << body.toStdString();
    EXPECT_TRUE(body.contains(u"Данные строки c сервера:\r\nfl=1#x#0&fl=2#0#0#1:1&garbage\r\n"_s));
    EXPECT_EQ(requestsDuringReports, 0);
    EXPECT_EQ(state.OwnFleetList.Count(), 3);
    EXPECT_EQ(state.DriftingFleetList[1].Name, u"N"_s);
    EXPECT_EQ(RequestsFor(u"o4=1"_s), 1);
}

TEST_F(HostileServerTest, a_huge_or_separated_nick_is_kept_cut_and_clean_from_panel_to_restart) {
    StarRecord star;
    star.Explored = true;
    star.Number = 107;
    star.Name = u"Вега"_s;
    state.StarList.Append(star);
    StarRecord other = star;
    other.Number = 2218650;
    state.StarList.Append(other);
    state.DrawingSurface = std::make_unique<QImageSurface>();
    // Slot 1: a nick of 50 MB; slot 2: a nick with the file's separators, a NUL, CR and LF.
    static constexpr char separated[] = "a;b\0c\rd\ne:5:0";
    Serve(u"z=107"_s, "p1=107:1:3:2:20:900:" + QByteArray(50 << 20, 'N') +
                          ":77:1&p2=107:2:4:1:20:15:" +
                          QByteArray(separated, qsizetype(sizeof(separated) - 1)));
    Serve(u"z=2218650"_s, "p1=2218650:1:3:2:20:900:Ann:1:0");
    // The connection log keeps copies of every answer of its own; here only what the star
    // details cost is measured.
    state.KeepConnectionLog = false;
    const qint64 peakBefore = PeakMemoryMiB();

    QString texts[2];
    for (qint32 slot = 1; slot <= 2; ++slot)
        texts[slot - 1] = StarInfoText(state, state.Channel, 1, slot);
    StarInfoText(state, state.Channel, 2, 1);
    WindowCanvas window;
    window.Resize(220, 300);
    StarPanel panel(state.components(), &window);
    panel.Resize(220, 300, 16);
    for (const QString &text : texts)
        panel.SetText(text);

    // The old client held the whole nick in the cache, the panel text and the file, and
    // measured it on every drawing: gigabytes and seconds. Now the answer itself (50 MB on the
    // wire, twice that as text) is most of it.
    EXPECT_LT(PeakMemoryMiB() - peakBefore, 256);
    const QString cut(FieldLimits::Nick, u'N');
    const QString clean = u"a b c d e"_s;
    ASSERT_EQ(state.StarInfoList.UpperBound(), 2);
    EXPECT_EQ(state.StarInfoList[1].OwnerNick[0], cut);
    EXPECT_EQ(state.StarInfoList[1].OwnerNick[1], clean);
    EXPECT_TRUE(texts[0].contains(u"Ник владельца: "_s + cut + u"\r\n"_s));
    EXPECT_TRUE(texts[1].contains(u"Ник владельца: "_s + clean + u"\r\n"_s));
    EXPECT_LT(texts[0].size(), 1024);

    SaveStarInfoList(state, state.settings(), state.services());
    QFile file(state.DataFolder + u"StarInfoList.txt"_s);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    file.close();
    EXPECT_LT(bytes.size(), 1024);
    const QList<QByteArray> lines = bytes.split('\n');
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0].count(';'), 6) << "seven parts, as every line";
    EXPECT_TRUE(lines[0].endsWith(";107\r"));

    // A restart reads the same cache: star 107's details stay under star 107.
    const StarInfoCache before = state.StarInfoList;
    state.StarInfoList = StarInfoCache();
    LoadStarInfoList(state, state.settings(), state.services());
    EXPECT_EQ(state.StarInfoList, before);
    EXPECT_EQ(state.StarInfoList.Find(107), 1);
    EXPECT_EQ(state.StarInfoList[state.StarInfoList.Find(2218650)].OwnerNick[0], u"Ann"_s);
}

TEST_F(HostileServerTest, a_megabyte_list_of_new_messages_asks_in_requests_of_bounded_size) {
    QByteArray list;
    int highest = 0;
    while (list.size() < (1 << 20))
        list += QByteArray::number(++highest) + ',';
    Serve(u"o7=1"_s, "er=0&nl=" + list);
    Serve(u"m="_s, "er=0&ms=5#a#d#s<#>b<#>");

    RequestNewMessages(state, state.Channel, state.NewMessageCount, 1, true);

    // No request line grows with the list: ten requests of at most a hundred numbers.
    constexpr qsizetype MaxRequestLine = 2048;
    QList<QByteArray> fetches;
    for (const QByteArray &head : server.Heads()) {
        const QByteArray line = head.left(head.indexOf("\r\n"));
        EXPECT_LT(line.size(), MaxRequestLine);
        if (line.contains("&m="))
            fetches << line;
    }
    ASSERT_EQ(fetches.size(), 10);
    // The newest thousand, the newest batch last, so it ends up on top.
    EXPECT_TRUE(fetches.back().contains(QByteArray("&m=" + QByteArray::number(highest) + ',')));
    EXPECT_TRUE(
        fetches.front().contains(QByteArray(',' + QByteArray::number(highest - 999) + ", ")));
    EXPECT_EQ(state.MessageStore.Count(), 1);
    EXPECT_EQ(prompts.Beeps, 1);
}

} // namespace
