#include "fleets/FleetData.h"
#include "app/AppState.h"
#include "base/RuntimeErrors.h"
#include "support/FakeClock.h"
#include "support/FakeTransport.h"
#include "support/ScriptedPrompts.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

class FleetDataTest : public ::testing::Test {
protected:
    FleetDataTest() : state(clock, prompts), server(InstallFakeTransport(state)) {}

    FakeClock clock;
    ScriptedPrompts prompts;
    AppState state;
    FakeTransport &server;
};

TEST_F(FleetDataTest, empty_answers_give_empty_lists_and_all_three_requests_go_out) {
    state.OwnFleetList.Append(FleetRecord());
    state.DriftingFleetList.Append(DriftingFleetRecord());
    LoadFleets(state, state.Channel);
    EXPECT_EQ(server.GameParameters(), (QStringList{u"o4=1"_s, u"o5=1"_s, u"o6=1"_s}));
    EXPECT_TRUE(state.OwnFleetList.IsEmpty());
    EXPECT_TRUE(state.ForeignFleetList.IsEmpty());
    EXPECT_TRUE(state.DriftingFleetList.IsEmpty());
    EXPECT_TRUE(prompts.Reports.empty());
    EXPECT_FLOAT_EQ(state.FleetLoadTime, clock.Seconds);
}

TEST_F(FleetDataTest, reads_the_three_lists) {
    server.Route(u"o4=1"_s, u"fl=12#1#2#57:3:Vega:980:455#58:1:Deneb:1020:470#300#900#Alpha#"
                            u"k12=3;k40=1;&fl=13#0#0#57:2:Vega:980:455##0#0#Beta#"_s);
    server.Route(u"o5=1"_s, u"fl=77#2#6#1:1:A:5:6##10#20#Their fleet#14"_s);
    server.Route(u"o6=1"_s, u"dr=5:1:100:200:Wreck#1:300:400&dr=6:0:1:2:X:0:0"_s);
    LoadFleets(state, state.Channel);
    EXPECT_TRUE(prompts.Reports.empty());

    ASSERT_EQ(state.OwnFleetList.Count(), 2);
    FleetRecord alpha;
    static_cast<ForeignFleetRecord &>(alpha) = {
        12, 1, 2, u"Vega"_s, 3, 57, 980, 455, u"Deneb"_s, 1, 58, 1020, 470, 300, 900, u"Alpha"_s};
    alpha.Ships.Append({12, 3});
    alpha.Ships.Append({40, 1});
    EXPECT_EQ(state.OwnFleetList[1], alpha);
    // An empty destination: no destination, and nothing to report.
    EXPECT_EQ(state.OwnFleetList[2].TargetX, 0);
    EXPECT_EQ(state.OwnFleetList[2].TargetName, QString());
    EXPECT_EQ(state.OwnFleetList[2].Name, u"Beta"_s);
    EXPECT_TRUE(state.OwnFleetList[2].Ships.IsEmpty());

    ASSERT_EQ(state.ForeignFleetList.Count(), 1);
    EXPECT_EQ(state.ForeignFleetList[1].Number, 77);
    EXPECT_EQ(state.ForeignFleetList[1].State, 6);
    EXPECT_EQ(state.ForeignFleetList[1].FlightTime, 20);
    EXPECT_EQ(state.ForeignFleetList[1].Name, u"Their fleet"_s);

    ASSERT_EQ(state.DriftingFleetList.Count(), 2);
    // Drifting items are split at ":", so "#" belongs to the name.
    EXPECT_EQ(state.DriftingFleetList[1],
              (DriftingFleetRecord{5, 1, 100, 200, u"Wreck#1"_s, 300, 400}));
    EXPECT_EQ(state.DriftingFleetList[2].Owner, 0);
}

TEST(FleetShips, one_entry_per_terminating_semicolon) {
    struct Case {
        QString part;
        std::vector<FleetShipEntry> ships;
    };
    const Case cases[] = {
        {u"k12=3;k40=1;"_s, {{12, 3}, {40, 1}}},
        {u"k12=3;k40=1"_s, {{12, 3}}},
        {u"12=3;"_s, {{12, 3}}},
        {QString(), {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.part.toStdString());
        int failures = 0;
        const OwnFleets fleets = ParseOwnFleets(u"fl=1#0#0#1:1:A:1:1##0#0#N#"_s + c.part,
                                                [&](const FleetStepFailure &) { ++failures; });
        ASSERT_EQ(fleets.Count(), 1);
        EXPECT_EQ(failures, 0);
        ASSERT_EQ(fleets[1].Ships.Count(), qint32(c.ships.size()));
        for (qint32 i = 1; i <= fleets[1].Ships.Count(); ++i)
            EXPECT_EQ(fleets[1].Ships[i], c.ships[size_t(i - 1)]);
    }
}

TEST_F(FleetDataTest, a_short_item_gives_one_report_naming_each_missing_part) {
    const QString answer = u"fl=1#0#2#57:3:Vega:980:455#58:1:Deneb:1020:470&"
                           u"fl=2#0#0#1:1:A:1:1##5#6#Next#k7=1;"_s;
    server.Route(u"o4=1"_s, answer);
    std::vector<float> stampsSeen;
    prompts.DuringReport = [&] {
        stampsSeen.push_back(state.FleetLoadTime);
        clock.Advance(1);
    };
    const float start = clock.Seconds;
    LoadFleets(state, state.Channel);

    // RemainingTime, FlightTime, Name and the ship list of the first item are missing: one
    // report lists the four steps, then the answer.
    ASSERT_EQ(prompts.Reports.size(), 1u);
    const auto &report = prompts.Reports[0];
    EXPECT_EQ(report.TitleLine, u"Ошибка загрузки информации в базу данных флота [3]"_s);
    const QString steps = u"Ошибочные шаги:\r\n"
                          u"Флот 1, RemainingTime: ошибка рантайм 9 ("_s +
                          RuntimeErrorDescription(9) + u")\r\n"_s;
    EXPECT_TRUE(report.Body.contains(steps)) << report.Body.toStdString();
    EXPECT_EQ(report.Body.count(u"\r\nФлот 1, "_s), 4);
    for (const QString &field : {u"FlightTime"_s, u"Name"_s, u"Ships"_s})
        EXPECT_TRUE(report.Body.contains(u"Флот 1, "_s + field + u": "_s)) << field.toStdString();
    EXPECT_FALSE(report.Body.contains(u"Флот 2"_s));
    EXPECT_TRUE(report.Body.indexOf(u"Данные строки c сервера:\r\n"_s + answer + u"\r\n"_s) >
                report.Body.indexOf(steps));
    // The report comes after the whole answer was read; the failure restarts the wait.
    EXPECT_EQ(stampsSeen, (std::vector<float>{0}));
    EXPECT_EQ(state.FleetLoadTime, start + 1);

    ASSERT_EQ(state.OwnFleetList.Count(), 2);
    const FleetRecord &shortItem = state.OwnFleetList[1];
    EXPECT_EQ(shortItem.TargetX, 1020);
    EXPECT_EQ(shortItem.RemainingTime, 0);
    EXPECT_EQ(shortItem.FlightTime, 0);
    EXPECT_EQ(shortItem.Name, QString());
    EXPECT_TRUE(shortItem.Ships.IsEmpty());
    EXPECT_EQ(state.OwnFleetList[2].Name, u"Next"_s);
    EXPECT_EQ(state.OwnFleetList[2].Ships.Count(), 1);
}

TEST_F(FleetDataTest, a_report_names_the_first_hundred_failed_steps_and_counts_the_rest) {
    // A thousand drifting items of one character: six missing parts each.
    QStringList items(1000, u"x"_s);
    server.Route(u"o6=1"_s, items.join(u'&'));
    LoadFleets(state, state.Channel);
    ASSERT_EQ(prompts.Reports.size(), 1u);
    const QString &body = prompts.Reports[0].Body;
    EXPECT_EQ(body.count(u"\r\nФлот "_s), 100);
    EXPECT_TRUE(body.contains(u"\r\n… и ещё 5900\r\nДанные строки c сервера:"_s));
    EXPECT_EQ(state.DriftingFleetList.Count(), 1000);
}

TEST(FleetFields, a_bad_field_is_reported_and_keeps_its_cleared_value) {
    std::vector<qint32> errors;
    const auto failed = [&errors](const FleetStepFailure &f) {
        errors.push_back(f.RuntimeError);
    };
    // A number too large for 32 bits and a place group with only three sub-fields.
    const ForeignFleets foreign =
        ParseForeignFleets(u"fl=5#99999999999#1#57:3:Vega#1:2:B:3:4#1#2#N#0"_s, failed);
    ASSERT_EQ(foreign.Count(), 1);
    EXPECT_EQ(foreign[1].Kind, 0);
    EXPECT_EQ(foreign[1].State, 1);
    EXPECT_EQ(foreign[1].LocationName, u"Vega"_s);
    EXPECT_EQ(foreign[1].LocationX, 0);
    EXPECT_EQ(foreign[1].TargetY, 4);
    EXPECT_EQ(errors, (std::vector<qint32>{6, 9, 9}));

    // The prefix is never judged, even when it is short.
    errors.clear();
    const DriftingFleets drifting =
        ParseDriftingFleets(u"d9:1:2:3:N:4:5&xyz42:1:2:3:N:4:5"_s, failed);
    ASSERT_EQ(drifting.Count(), 2);
    EXPECT_EQ(drifting[1].Number, 0);
    EXPECT_EQ(drifting[2].Number, 42);
    EXPECT_TRUE(errors.empty());
}

// A server that refuses the fleets (an "er" answer, the re-login declined) or has gone away
// must not empty the fleet table for the whole refresh time: the lists and the time their
// flights count from stay, and the retry waits for the backoff.
TEST_F(FleetDataTest, a_refused_or_lost_request_keeps_the_fleets_and_retries_after_a_wait) {
    const QString own = u"fl=12#1#2#57:3:Vega:980:455#58:1:Deneb:1020:470#300#900#Alpha#k12=3;"_s;
    for (const bool refused : {true, false}) {
        SCOPED_TRACE(refused ? "refused" : "lost");
        server.Reset();
        state.FleetBackoff.Reset();
        state.SessionKey = u"K"_s;
        state.ServerPrefix = u"s1"_s;
        clock.Seconds = 1000.0f;
        server.Route(u"o4=1"_s, own);
        LoadFleets(state, state.Channel);
        ASSERT_EQ(state.OwnFleetList.Count(), 1);

        server.Reset();
        if (refused) {
            server.Route(u"o4=1"_s, u"er=9"_s);
        } else {
            server.Failure = u"connection refused"_s;
            server.Answer = [](const QString &) {
                return QString();
            };
        }
        clock.Seconds = 1700.0f;
        LoadFleets(state, state.Channel);
        EXPECT_EQ(state.OwnFleetList.Count(), 1);
        EXPECT_FLOAT_EQ(state.FleetLoadTime, 1000.0f);
        EXPECT_EQ(state.FleetBackoff.Failures(), 1);
        EXPECT_FALSE(state.FleetBackoff.Due(true, 1701.0f));
        EXPECT_TRUE(state.FleetBackoff.Due(true, 1706.0f));
    }
}

TEST_F(FleetDataTest, timers_count_from_the_load_also_across_midnight) {
    const std::tuple<float, float, float> cases[] = {
        {36100.0f, 36000.0f, 100.0f}, // an ordinary second look
        {36000.0f, 36000.0f, 0.0f},
        {10.0f, 86390.0f, 20.0f}, // loaded before midnight, seen after it
    };
    for (const auto &[now, loaded, elapsed] : cases) {
        clock.Seconds = now;
        state.FleetLoadTime = loaded;
        EXPECT_FLOAT_EQ(FleetElapsedSeconds(state, state.services()), elapsed)
            << now << " " << loaded;
    }
}

} // namespace
