#include "production/ProductionMonitor.h"

#include "app/AppState.h"
#include "support/FakeClock.h"
#include "support/FakeTransport.h"
#include "support/ScriptedPrompts.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// A details answer with the four queues in the server's order of parts (13 construction,
// 14 research, 15 ships, 16 assembly).
QString Details(const QString &star, const QString &planet, const QString &construction,
                const QString &research, const QString &ships, const QString &assembly) {
    QStringList parts(28, u"0"_s);
    parts[0] = star;
    parts[1] = planet;
    parts[13] = construction;
    parts[14] = research;
    parts[15] = ships;
    parts[16] = assembly;
    return u"er=0&sr="_s + parts.join(u'#');
}

class ProductionMonitorTest : public ::testing::Test {
protected:
    ProductionMonitorTest() : state(clock, prompts), server(InstallFakeTransport(state)) {
        state.PlanetListText = u"1205:3:Terra;1300:1:Mars;1400:2:Idle;"_s;
        state.Planets = PlanetList(3);
        state.SummaryLoadTime = clock.Now();
        state.BuildingCatalogue.SetEntry(5, u"5#Шахта#"_s);
        state.ComponentCatalogue.SetEntry(40, u"40#Лазер#"_s);
        state.ComponentCatalogue.SetEntry(61, u"61#Двигатель#"_s);
        ProjectRecord cruiser;
        cruiser.Number = 12;
        cruiser.Name = u"Крейсер"_s;
        state.ProjectList.Append(cruiser);
        server.Route(u"sr=1205:3"_s, Details(u"1205"_s, u"3"_s, u"5=100"_s, u"40=3600"_s,
                                             u"12:4=90061"_s, u"61:2:7=59"_s));
        server.Route(u"sr=1300:1"_s, Details(u"1300"_s, u"1"_s, u"5=10"_s, {}, {}, {}));
        server.Route(u"sr=1400:2"_s, Details(u"1400"_s, u"2"_s, {}, {}, {}, {}));
    }

    int DetailRequests() const {
        int n = 0;
        for (const QString &p : server.GameParameters())
            n += p.startsWith(u"sr="_s);
        return n;
    }

    FakeClock clock;
    ScriptedPrompts prompts;
    AppState state;
    FakeTransport &server;
    ProductionMonitor monitor{state, state, state.Channel};
};

TEST_F(ProductionMonitorTest, a_planet_lists_its_heading_and_each_running_queue_in_order) {
    state.SelectedPlanet = 1;
    EXPECT_EQ(monitor.TableText(), u"$##^^Terra:3 (1205)\r\n"
                                   u"Строительство: Шахта (Время 0:1:40)\r\n"
                                   u"Изучение: Лазер (Время 1:0:0)\r\n"
                                   u"Сборка: Двигатель (Время 0:0:59)\r\n"
                                   u"Корабли: Крейсер (Время 1д 1:1:1)\r\n"_s);
}

TEST_F(ProductionMonitorTest, times_count_down_from_the_load_and_a_finished_item_shows_a_dash) {
    state.SelectedPlanet = 2;
    EXPECT_TRUE(monitor.TableText().contains(u"(Время 0:0:10)"_s));
    clock.Advance(3);
    EXPECT_TRUE(monitor.TableText().contains(u"(Время 0:0:7)"_s));
    clock.Advance(8);
    EXPECT_TRUE(monitor.TableText().contains(u"Строительство: Шахта (Время -)"_s));
    EXPECT_EQ(DetailRequests(), 1) << "loaded details are not asked again";
}

TEST_F(ProductionMonitorTest, a_planet_where_nothing_runs_gives_no_rows_not_even_a_heading) {
    EXPECT_EQ(monitor.PlanetProgressText(3), QString());
    EXPECT_EQ(state.Planets[3].StarNumber, 1400) << "its details were loaded";
}

TEST_F(ProductionMonitorTest, without_a_chosen_planet_nothing_is_asked_or_reported) {
    for (qint32 selected : {0, 4, -1}) {
        state.SelectedPlanet = selected;
        for (int tick = 0; tick < 3; ++tick)
            EXPECT_EQ(monitor.TableText(), QString());
    }
    EXPECT_TRUE(server.Calls.empty());
    EXPECT_TRUE(prompts.Reports.empty());
}

TEST_F(ProductionMonitorTest, all_planets_lists_those_with_work_and_asks_each_once) {
    monitor.AllPlanets = true;
    const QString text = monitor.TableText();
    EXPECT_TRUE(text.startsWith(u"$##^^Terra:3 (1205)\r\n"_s));
    EXPECT_TRUE(text.contains(u"$##^^Mars:1 (1300)\r\nСтроительство: Шахта (Время 0:0:10)\r\n"_s));
    EXPECT_FALSE(text.contains(u"Idle"_s));
    monitor.TableText();
    EXPECT_EQ(DetailRequests(), 3);

    // A new planet list holds no details: the next tick asks for them again.
    state.Planets = PlanetList(3);
    state.SummaryLoadTime = state.SummaryLoadTime + 700;
    monitor.TableText();
    EXPECT_EQ(DetailRequests(), 6);
}

TEST_F(ProductionMonitorTest, a_planet_whose_details_fail_is_asked_and_reported_once_per_list) {
    server.Reset();
    server.Route(u"sr=1205:3"_s, u"er=0&sr=x#1#2"_s); // part 0 unreadable: stays unloaded
    server.Route(u"sr=1300:1"_s, u"er=0"_s);          // no details at all
    server.Route(u"sr=1400:2"_s, Details(u"1400"_s, u"2"_s, {}, {}, {}, {}));
    monitor.AllPlanets = true;
    for (int tick = 0; tick < 5; ++tick)
        EXPECT_EQ(monitor.TableText(), QString());
    EXPECT_EQ(DetailRequests(), 3);
    EXPECT_EQ(prompts.Reports.size(), 1u);

    state.Planets = PlanetList(3);
    state.SummaryLoadTime = state.SummaryLoadTime + 700;
    monitor.TableText();
    EXPECT_EQ(DetailRequests(), 6) << "a new list is asked again";
}

} // namespace
