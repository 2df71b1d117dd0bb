#include "app/Sections.h"

#include "app/AppState.h"
#include "app/ClientActions.h"
#include "support/FakeClock.h"
#include "support/FakeTransport.h"
#include "support/RecordingOps.h"
#include "support/ScriptedPrompts.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

class SectionsTest : public ::testing::Test {
protected:
    SectionsTest() : state(clock, prompts) {}
    FakeClock clock;
    ScriptedPrompts prompts;
    AppState state;
    RecordingOps ops{state};
};

} // namespace

TEST_F(SectionsTest, entering_each_section_fetches_what_it_needs) {
    const std::pair<int, QStringList> cases[] = {{1, {u"summary"_s}},
                                                 {6, {u"summary"_s}},
                                                 {8, {u"summary"_s}},
                                                 {3, {u"fleets"_s}},
                                                 {4, {u"messages 1 1"_s}},
                                                 {2, {u"fleets"_s, u"map"_s}},
                                                 {5, {}},
                                                 {7, {}},
                                                 {11, {}}};
    for (const auto &[section, expected] : cases) {
        RecordingOps fresh(state);
        state.SummaryLoadTime = state.FleetLoadTime = state.MapUpdateStamp = 0;
        EnterSection(state, fresh, section);
        EXPECT_EQ(fresh.Calls, expected) << section;
    }
}

TEST_F(SectionsTest, fresh_data_is_not_fetched_again) {
    EnterSection(state, ops, 1);
    EnterSection(state, ops, 2);
    clock.Advance(600);
    EnterSection(state, ops, 1); // exactly 600 seconds old is not stale yet
    EnterSection(state, ops, 3);
    EnterSection(state, ops, 2); // the daily map was done today
    EXPECT_EQ(ops.Calls, (QStringList{u"summary"_s, u"fleets"_s, u"map"_s}));
    clock.Advance(1);
    EnterSection(state, ops, 8);
    EXPECT_EQ(ops.Calls.last(), u"summary"_s);
}

TEST_F(SectionsTest, daily_map_is_due_after_a_day_and_after_the_month_changes) {
    clock.Day = 31;
    clock.Seconds = 80000;
    MarkDailyMapDone(state);
    EXPECT_FALSE(DailyMapDue(state));
    clock.Day = 1; // a new month: the stamp now lies in the future
    clock.Seconds = 100;
    EXPECT_TRUE(DailyMapDue(state));

    clock.Day = 10;
    clock.Seconds = 5000;
    MarkDailyMapDone(state);
    clock.Day = 11;
    EXPECT_FALSE(DailyMapDue(state)); // exactly a day later
    clock.Advance(1);
    EXPECT_TRUE(DailyMapDue(state));
}

TEST_F(SectionsTest, without_daily_update_the_map_section_loads_only_the_fleets_once_a_day) {
    state.NoDailyMapUpdate = true;
    EnterSection(state, ops, 2);
    EXPECT_TRUE(ops.Calls.isEmpty());
    AfterMapEntered(state, ops);
    AfterMapEntered(state, ops);
    EXPECT_EQ(ops.Calls, (QStringList{u"fleets"_s}));
}

TEST_F(SectionsTest, refresh_schedule_runs_only_after_login_and_again_after_midnight) {
    state.CheckDayMessage = true;
    RunRefreshSchedule(state, ops);
    EXPECT_TRUE(ops.Calls.isEmpty());

    state.SessionKey = u"key"_s;
    clock.Seconds = 86000;
    RunRefreshSchedule(state, ops);
    EXPECT_EQ(ops.Calls, (QStringList{u"fleets"_s, u"summary"_s, u"day 0"_s}));
    EXPECT_FLOAT_EQ(state.DayMessageCheckTime, 86000);

    ops.Calls.clear();
    clock.Seconds = 86300;
    RunRefreshSchedule(state, ops);
    EXPECT_TRUE(ops.Calls.isEmpty());

    clock.Seconds = 5; // past midnight: every refresh time lies in the future
    RunRefreshSchedule(state, ops);
    EXPECT_EQ(ops.Calls, (QStringList{u"fleets"_s, u"summary"_s, u"day 0"_s}));
}

TEST_F(SectionsTest, day_message_waits_for_its_setting) {
    state.SessionKey = u"key"_s;
    state.CheckDayMessage = false;
    RunRefreshSchedule(state, ops);
    EXPECT_FALSE(ops.Calls.contains(u"day 0"_s));
    EXPECT_FLOAT_EQ(state.DayMessageCheckTime, 0);
}

TEST_F(SectionsTest, selected_planet_star_comes_from_the_planet_list) {
    state.PlanetListText = u"1205:3:Terra;77:1:Вега;"_s;
    EXPECT_EQ(SelectedPlanetStar(state, 0), 1205);
    EXPECT_EQ(SelectedPlanetStar(state, 1), 77);
    EXPECT_EQ(SelectedPlanetStar(state, 2), 0);
    EXPECT_EQ(SelectedPlanetStar(state, -1), 0);
}

TEST_F(SectionsTest, a_failed_daily_map_refresh_is_tried_again_at_the_next_entry) {
    state.FleetLoadTime = clock.Now() - 1;
    ops.MapHandedOn = false;
    EnterSection(state, ops, 2);
    EnterSection(state, ops, 2);
    EXPECT_EQ(ops.Calls, (QStringList{u"map"_s, u"map"_s}));
    EXPECT_TRUE(DailyMapDue(state));
    ops.MapHandedOn = true;
    EnterSection(state, ops, 2);
    EnterSection(state, ops, 2);
    EXPECT_EQ(ops.Calls.size(), 3);
    EXPECT_FALSE(DailyMapDue(state));
}

TEST_F(SectionsTest, an_open_box_holds_the_schedule_so_no_second_one_stacks) {
    state.SessionKey = u"key"_s;
    QStringList callsWhileOpen;
    prompts.DuringBox = [&] {
        RunRefreshSchedule(state, ops);
        callsWhileOpen = ops.Calls;
    };
    prompts.DuringReport = prompts.DuringBox;
    prompts.Ask(u"Повторить логин?"_s, QString(), PromptButtons::YesNo, PromptIcon::Question);
    prompts.ErrorReport(u"Ошибка [3]"_s, QString());
    EXPECT_TRUE(callsWhileOpen.isEmpty());
    RunRefreshSchedule(state, ops);
    EXPECT_EQ(ops.Calls, (QStringList{u"fleets"_s, u"summary"_s}));
}

// The real loaders against a server that is down, one schedule run a second: the player
// summary and the fleets are asked again after 5, 10, 20 … seconds, at most 5 minutes apart,
// and once the server answers, only when their data are stale again.
TEST_F(SectionsTest, failed_refreshes_back_off_and_start_afresh_after_a_success) {
    FakeTransport &server = InstallFakeTransport(state);
    server.Failure = u"сервер не принимает соединение"_s;
    ClientActions real(state);
    const float start = clock.Seconds;
    std::vector<int> summaryAt, fleetsAt;
    for (int t = 0; t <= 1600; ++t) {
        clock.Seconds = start + float(t);
        if (t == 700) {
            server.Failure.clear(); // back: empty fleet lists and a summary
            server.Route(u"o1=1"_s, u"er=0&pm=57:1:Home;"_s);
        }
        const size_t before = server.Calls.size();
        RunRefreshSchedule(state, real);
        for (size_t i = before; i < server.Calls.size(); ++i) {
            if (server.Calls[i].Url.contains(u"o1=1"_s))
                summaryAt.push_back(t);
            if (server.Calls[i].Url.contains(u"o4=1"_s))
                fleetsAt.push_back(t);
        }
    }
    const std::vector<int> expected = {0, 5, 15, 35, 75, 155, 315, 615, 915, 1516};
    EXPECT_EQ(summaryAt, expected);
    EXPECT_EQ(fleetsAt, expected);
    EXPECT_EQ(state.SummaryBackoff.Failures(), 0);
    EXPECT_EQ(state.Planets.Count(), 1);
}

TEST_F(SectionsTest, a_damaged_fleet_answer_waits_the_whole_refresh_time_for_its_next_report) {
    FakeTransport &server = InstallFakeTransport(state);
    server.Route(u"o4=1"_s, u"garbage"_s);
    server.Route(u"o1=1"_s, u"er=0&pm=57:1:Home;"_s);
    ClientActions real(state);
    const float start = clock.Seconds;
    std::vector<size_t> reportsAt;
    for (int t = 0; t <= 700; ++t) {
        clock.Seconds = start + float(t);
        const size_t before = prompts.Reports.size();
        RunRefreshSchedule(state, real);
        if (prompts.Reports.size() != before)
            reportsAt.push_back(size_t(t));
    }
    EXPECT_EQ(reportsAt, (std::vector<size_t>{0, 601}));
}
