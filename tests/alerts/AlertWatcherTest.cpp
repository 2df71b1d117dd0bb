#include "alerts/AlertWatcher.h"
#include "app/AlertSourcesOf.h"

#include "app/AppState.h"
#include "support/FakeClock.h"
#include "support/ScriptedPrompts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace {

FleetRecord Flying(qint32 number, const QString &name, qint32 remaining) {
    FleetRecord f;
    f.Number = number;
    f.Name = name;
    f.State = 1;
    f.TargetX = 100;
    f.TargetName = u"Вега"_s;
    f.RemainingTime = remaining;
    f.FlightTime = remaining + 100;
    return f;
}

class AlertWatcherTest : public ::testing::Test {
protected:
    AlertWatcherTest() : state(clock, prompts) {
        state.AlertFleets = state.AlertQueues = state.AlertMessages = state.AlertChat = true;
        watcher.Raise = [this](const Alert &a) {
            raised.push_back(a);
        };
    }

    // A fleet load: the list as the server sends it now.
    void LoadFleets(OwnFleets fleets) {
        state.OwnFleetList = std::move(fleets);
        state.FleetLoadTime = clock.Now();
    }

    // A planet whose details were loaded now with the given queues.
    void LoadPlanet(const QString &construction, const QString &research) {
        state.PlanetListText = u"1205:3:Terra;"_s;
        state.Planets = PlanetList(1);
        PlanetRecord &p = state.Planets[1];
        p.StarNumber = 1205;
        p.PlanetNumber = 3;
        p.ConstructionQueue = construction;
        p.ResearchQueue = research;
        p.LoadTime = clock.Now();
    }

    void Run(int seconds) {
        for (int i = 0; i < seconds; ++i) {
            clock.Advance(1.0f);
            watcher.Tick();
        }
    }

    FakeClock clock;
    ScriptedPrompts prompts;
    AppState state;
    AlertWatcher watcher{AlertSourcesOf(state)};
    std::vector<Alert> raised;
};

} // namespace

TEST_F(AlertWatcherTest, an_arrival_raises_one_alert_and_the_confirming_load_none) {
    LoadFleets({});
    state.OwnFleetList.Append(Flying(7, u"Alpha"_s, 5));
    watcher.Tick();
    Run(4);
    EXPECT_TRUE(raised.empty());
    Run(1);
    ASSERT_EQ(raised.size(), 1u);
    EXPECT_EQ(raised[0].Section, 3);
    EXPECT_EQ(raised[0].Text, u"«Alpha», цель: Вега"_s);

    // The next load shows the fleet in orbit; one a little later still shows seconds left.
    FleetRecord arrived = Flying(7, u"Alpha"_s, 0);
    arrived.State = 0;
    OwnFleets standing;
    standing.Append(arrived);
    LoadFleets(standing);
    Run(3);
    OwnFleets lagging;
    lagging.Append(Flying(7, u"Alpha"_s, 2));
    LoadFleets(lagging);
    Run(5);
    EXPECT_EQ(raised.size(), 1u);
}

TEST_F(AlertWatcherTest, a_load_that_shows_the_fleet_arrived_before_the_count_ran_out_raises_it) {
    OwnFleets fleets;
    fleets.Append(Flying(7, u"Alpha"_s, 20));
    LoadFleets(fleets);
    watcher.Tick();
    Run(15);
    FleetRecord arrived = Flying(7, u"Alpha"_s, 0);
    arrived.State = 0;
    OwnFleets standing;
    standing.Append(arrived);
    LoadFleets(standing);
    Run(10);
    EXPECT_EQ(raised.size(), 1u);
}

TEST_F(AlertWatcherTest, a_fleet_load_in_progress_raises_nothing) {
    OwnFleets fleets;
    fleets.Append(Flying(7, u"Alpha"_s, 300));
    LoadFleets(fleets);
    watcher.Tick();
    Run(200);
    // The new list is in, its load time comes when the last of the three answers is read.
    ++state.BusyDepth;
    state.OwnFleetList = OwnFleets();
    state.OwnFleetList.Append(Flying(7, u"Alpha"_s, 100));
    Run(3);
    --state.BusyDepth;
    state.FleetLoadTime = clock.Now();
    Run(50);
    EXPECT_TRUE(raised.empty());
    Run(50);
    EXPECT_EQ(raised.size(), 1u);
}

TEST_F(AlertWatcherTest, a_fleet_already_arrived_at_start_raises_none) {
    OwnFleets fleets;
    fleets.Append(Flying(7, u"Alpha"_s, 30));
    LoadFleets(fleets);
    clock.Advance(60.0f); // the client starts watching after the count ran out
    watcher.Tick();
    Run(10);
    EXPECT_TRUE(raised.empty());
}

TEST_F(AlertWatcherTest, two_queues_ending_in_the_same_second_raise_two) {
    state.BuildingCatalogue.SetEntry(5, u"5#Шахта#"_s);
    LoadPlanet(u"5=10"_s, u"40=10"_s);
    watcher.Tick();
    Run(9);
    EXPECT_TRUE(raised.empty());
    Run(1);
    ASSERT_EQ(raised.size(), 2u);
    EXPECT_EQ(raised[0].Title, u"Строительство завершено"_s);
    EXPECT_EQ(raised[0].Text, u"Terra: Шахта"_s);
    EXPECT_EQ(raised[1].Title, u"Изучение завершено"_s);
    EXPECT_EQ(raised[1].Text, u"Terra: № 40"_s); // a name not cached is never asked for
    EXPECT_EQ(raised[1].Section, 8);
}

TEST_F(AlertWatcherTest, a_queue_ends_on_time_while_a_summary_has_dropped_the_details) {
    LoadPlanet(u"5=10"_s, {});
    watcher.Tick();
    Run(3);
    state.Planets = PlanetList(1); // a player summary: details not loaded again yet
    Run(6);
    EXPECT_TRUE(raised.empty());
    Run(1);
    EXPECT_EQ(raised.size(), 1u);
    LoadPlanet(u"5=0"_s, {}); // the reload shows the job done: nothing new
    Run(5);
    EXPECT_EQ(raised.size(), 1u);
}

TEST_F(AlertWatcherTest, messages_raise_when_the_count_rises_after_the_first_summary) {
    state.SummaryLoadTime = clock.Now();
    state.NewMessageCount = 3; // waiting before the start
    watcher.Tick();
    state.NewMessageCount = 0; // read
    Run(1);
    state.NewMessageCount = 2;
    Run(1);
    ASSERT_EQ(raised.size(), 1u);
    EXPECT_EQ(raised[0].Section, 4);
    EXPECT_EQ(raised[0].Text, u"Новых сообщений: 2"_s);
}

TEST_F(AlertWatcherTest,
       chat_raises_for_the_nick_named_or_a_private_line_at_most_every_ten_seconds) {
    struct Case {
        QString Sender, Target, Text;
        bool Raises;
    };
    const Case cases[] = {
        {u"Bob"_s, u"#galvor"_s, u"Torvek, привет"_s, true},
        {u"Bob"_s, u"#galvor"_s, u"@torvek ты тут?"_s, true},
        {u"Bob"_s, u"#galvor"_s, u"Torvek_bot молчит"_s, false},
        {u"Bob"_s, u"#galvor"_s, u"TorvekX"_s, false},
        {u"Bob"_s, u"Torvek"_s, u"лично"_s, true},
        {u"Torvek"_s, u"#galvor"_s, u"я Torvek"_s, false},
    };
    for (const Case &c : cases) {
        raised.clear();
        Run(11);
        watcher.NoteChatMessage(c.Sender, c.Target, c.Text, u"Torvek"_s);
        EXPECT_EQ(raised.size(), c.Raises ? 1u : 0u) << c.Text.toStdString();
    }
    raised.clear();
    Run(11);
    watcher.NoteChatMessage(u"Bob"_s, u"#galvor"_s, u"Torvek!"_s, u"Torvek"_s);
    Run(5);
    watcher.NoteChatMessage(u"Bob"_s, u"#galvor"_s, u"Torvek!!"_s, u"Torvek"_s);
    ASSERT_EQ(raised.size(), 1u);
    EXPECT_EQ(raised[0].Text, u"<Bob> Torvek!"_s);
    EXPECT_EQ(raised[0].Section, 11);
}

TEST_F(AlertWatcherTest, each_switch_turns_its_kind_off) {
    struct Case {
        bool AppState::*Switch;
        AlertKind Kind;
    };
    const Case cases[] = {{&AppState::AlertFleets, AlertKind::Fleet},
                          {&AppState::AlertQueues, AlertKind::Queue},
                          {&AppState::AlertMessages, AlertKind::Messages},
                          {&AppState::AlertChat, AlertKind::Chat}};
    for (const Case &c : cases) {
        FakeClock caseClock;
        AppState s(caseClock, prompts);
        s.AlertFleets = s.AlertQueues = s.AlertMessages = s.AlertChat = true;
        s.*c.Switch = false;
        AlertWatcher w(AlertSourcesOf(s));
        std::vector<AlertKind> kinds;
        w.Raise = [&](const Alert &a) {
            kinds.push_back(a.Kind);
        };
        s.OwnFleetList.Append(Flying(7, u"Alpha"_s, 3));
        s.FleetLoadTime = caseClock.Now();
        s.PlanetListText = u"1205:3:Terra;"_s;
        s.Planets = PlanetList(1);
        s.Planets[1].StarNumber = 1205;
        s.Planets[1].ConstructionQueue = u"5=3"_s;
        s.Planets[1].LoadTime = caseClock.Now();
        s.SummaryLoadTime = caseClock.Now();
        w.Tick();
        s.NewMessageCount = 1;
        for (int i = 0; i < 5; ++i) {
            caseClock.Advance(1.0f);
            w.Tick();
        }
        w.NoteChatMessage(u"Bob"_s, u"#galvor"_s, u"Torvek?"_s, u"Torvek"_s);
        EXPECT_EQ(kinds.size(), 3u);
        EXPECT_EQ(std::count(kinds.begin(), kinds.end(), c.Kind), 0);
    }
}

TEST_F(AlertWatcherTest, the_tray_tip_names_the_nearest_event) {
    EXPECT_EQ(watcher.NextEventText(), QString());
    OwnFleets fleets;
    fleets.Append(Flying(7, u"Alpha"_s, 12 * 60 + 10));
    fleets.Append(Flying(8, u"Beta"_s, 3600));
    LoadFleets(fleets);
    LoadPlanet(u"5=90000"_s, {});
    watcher.Tick();
    Run(5);
    EXPECT_EQ(watcher.NextEventText(), u"Флот «Alpha» прибудет через 0:12:05"_s);
    state.AlertFleets = false;
    EXPECT_EQ(watcher.NextEventText(), u"Terra: строительство завершится через 1д 0:59:55"_s);
}

TEST(AlertDurationTextTest, pads_minutes_and_seconds) {
    struct Case {
        float Seconds;
        QString Text;
    };
    const Case cases[] = {{0.0f, u"0:00:00"_s},
                          {725.0f, u"0:12:05"_s},
                          {724.2f, u"0:12:05"_s},
                          {86400.0f + 3723.0f, u"1д 1:02:03"_s},
                          {-1.0f, u"-"_s}};
    for (const Case &c : cases)
        EXPECT_EQ(AlertDurationText(c.Seconds), c.Text) << c.Seconds;
}
