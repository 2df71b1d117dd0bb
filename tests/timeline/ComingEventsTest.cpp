#include "timeline/ComingEvents.h"

#include "TimelineClient.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

class ComingEventsTest : public ::testing::Test, public TimelineClient {};

const ComingEvent *Find(const std::vector<ComingEvent> &events, const QString &key) {
    for (const ComingEvent &e : events) {
        if (e.Key == key)
            return &e;
    }
    return nullptr;
}

} // namespace

TEST_F(ComingEventsTest, a_fleet_counts_down_from_its_load_as_the_fleet_table_does) {
    LoadFleets({Flying(7, u"Alpha"_s, 600)});
    clock.Advance(25.0f);
    std::vector<ComingEvent> events = Events();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].Key, u"F7"_s);
    EXPECT_DOUBLE_EQ(events[0].SecondsLeft, 575.0);
    EXPECT_EQ(events[0].FleetNumber, 7);
    EXPECT_EQ(events[0].FromStar, 57);
    EXPECT_EQ(events[0].FromPlanet, 2);
    EXPECT_EQ(events[0].StarNumber, 88);
    EXPECT_EQ(events[0].PlanetNumber, 4);

    // Loaded before midnight, read after it: a day earlier, not in the future.
    clock.Seconds = 86390.0f;
    LoadFleets({Flying(7, u"Alpha"_s, 600)});
    clock.Seconds = 20.0f;
    events = Events();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_DOUBLE_EQ(events[0].SecondsLeft, 570.0);

    // Past its time in the client's count the event is still there, below zero.
    clock.Seconds = 700.0f;
    EXPECT_LT(Events()[0].SecondsLeft, 0.0);
}

TEST_F(ComingEventsTest, a_fleet_flies_out_returns_to_an_own_planet_or_ends_a_task) {
    FleetRecord out = Flying(1, u"Out"_s, 100);
    FleetRecord home = Flying(2, u"Home"_s, 200, 1310, 1); // Nova
    FleetRecord otherOrbit = Flying(3, u"Near"_s, 300, 1310, 2);
    FleetRecord repair = Flying(4, u"Fix"_s, 400);
    repair.State = 10;
    repair.TargetX = 0;
    repair.TargetName.clear();
    FleetRecord unnamed = Flying(5, u"Far"_s, 500);
    unnamed.TargetName.clear();
    FleetRecord standing = Flying(6, u"Still"_s, 0);
    standing.State = 0;
    LoadFleets({out, home, otherOrbit, repair, unnamed, standing});

    const std::vector<ComingEvent> events = Events();
    ASSERT_EQ(events.size(), 5u);
    struct Case {
        const char *key;
        ComingEventKind kind;
        QString text;
    };
    const Case cases[] = {
        {"F1", ComingEventKind::FleetArrival, u"Прибытие: Денеб:4 (88)"_s},
        {"F2", ComingEventKind::FleetReturn, u"Возвращение: Денеб:1 (1310)"_s},
        {"F3", ComingEventKind::FleetArrival, u"Прибытие: Денеб:2 (1310)"_s},
        {"F4", ComingEventKind::FleetTask, u"Конец задания: ремонт"_s},
        {"F5", ComingEventKind::FleetArrival, u"Прибытие: 4000-6000"_s},
    };
    for (const Case &c : cases) {
        const ComingEvent *e = Find(events, QString::fromLatin1(c.key));
        ASSERT_NE(e, nullptr) << c.key;
        EXPECT_EQ(e->Kind, c.kind) << c.key;
        EXPECT_EQ(ComingEventText(*e), c.text) << c.key;
    }
    EXPECT_EQ(ComingEventPlace(*Find(events, u"F1"_s)), u"Флот «Out»"_s);
}

TEST_F(ComingEventsTest, no_fleet_counts_before_the_first_fleet_load) {
    state.OwnFleetList.Append(Flying(7, u"Alpha"_s, 600));
    state.FleetLoadTime = 0.0f;
    EXPECT_TRUE(Events().empty());
}

TEST_F(ComingEventsTest, the_four_queues_of_a_loaded_planet_count_from_its_load_with_known_names) {
    state.BuildingCatalogue.SetEntry(5, u"5#Шахта#Добывает руду"_s);
    state.ComponentCatalogue.SetEntry(12, u"12#Лазер#"_s);
    ProjectRecord project;
    project.Number = 40;
    project.Name = u"Крейсер"_s;
    state.ProjectList.Append(project);
    LoadPlanet(1, u"5=3600"_s, u"12=120.5"_s, u"99:2:1=900"_s, u"40:3=60"_s);
    clock.Advance(20.0f);

    const std::vector<ComingEvent> events = Events();
    ASSERT_EQ(events.size(), 4u);
    struct Case {
        const char *key;
        ComingEventKind kind;
        double left;
        QString item;
    };
    const Case cases[] = {
        {"Q3:1205:3:40:3", ComingEventKind::Ships, 40.0, u"Крейсер"_s},
        {"Q1:1205:3:12", ComingEventKind::Research, 100.5, u"Лазер"_s},
        // An assembly's number ends at its first ":"; a component nobody named yet by number.
        {"Q2:1205:3:99:2:1", ComingEventKind::Assembly, 880.0, u"№ 99"_s},
        {"Q0:1205:3:5", ComingEventKind::Construction, 3580.0, u"Шахта"_s},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case &c = cases[i];
        const ComingEvent &e = events[i]; // soonest first
        EXPECT_EQ(e.Key, QString::fromLatin1(c.key));
        EXPECT_EQ(e.Kind, c.kind) << c.key;
        EXPECT_NEAR(e.SecondsLeft, c.left, 1e-3) << c.key;
        EXPECT_EQ(e.Item, c.item) << c.key;
        EXPECT_EQ(e.Place, u"Terra"_s);
        EXPECT_EQ(e.PlanetIndex, 1);
        EXPECT_EQ(e.StarNumber, 1205);
        EXPECT_EQ(e.PlanetNumber, 3);
    }
    EXPECT_EQ(ComingEventText(events[3]), u"Строительство: Шахта"_s);
}

TEST_F(ComingEventsTest, planets_without_details_and_queues_without_a_time_tell_nothing) {
    // Planet 2 is not loaded; planet 1 has an empty queue and one without "=".
    LoadPlanet(1, QString(), u"12"_s);
    state.Planets[2].ConstructionQueue = u"5=100"_s;
    EXPECT_TRUE(Events().empty());
}

TEST_F(ComingEventsTest, events_come_soonest_first_and_a_key_listed_twice_counts_once) {
    LoadPlanet(1, u"5=300"_s);
    LoadFleets(
        {Flying(9, u"First"_s, 300), Flying(8, u"Second"_s, 100), Flying(9, u"Again"_s, 200)});
    const std::vector<ComingEvent> events = Events();
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].Key, u"F8"_s);
    // The later entry of fleet 9 stands.
    EXPECT_EQ(events[1].Key, u"F9"_s);
    EXPECT_EQ(events[1].Place, u"Again"_s);
    // Equal times by key: "F…" before "Q…".
    LoadFleets({Flying(9, u"First"_s, 300)});
    const std::vector<ComingEvent> tied = Events();
    ASSERT_EQ(tied.size(), 2u);
    EXPECT_EQ(tied[0].Key, u"F9"_s);
    EXPECT_EQ(tied[1].Key, u"Q0:1205:3:5"_s);
}
