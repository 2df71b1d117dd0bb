#include "production/BuildOptions.h"
#include "app/AppState.h"
#include "support/FakeClock.h"
#include "support/FakeTransport.h"
#include "support/ScriptedPrompts.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

class BuildOptionsTest : public ::testing::Test {
protected:
    BuildOptionsTest() : state(clock, prompts), server(InstallFakeTransport(state)) {
        state.Planets = PlanetList(2);
        state.Planets[2].StarNumber = 1205;
        state.Planets[2].PlanetNumber = 3;
    }
    void AnswerOptions(const QString &value) { server.Route(u"[?&]ds="_s, u"er=0&ds="_s + value); }

    FakeClock clock;
    ScriptedPrompts prompts;
    AppState state;
    FakeTransport &server;
};

TEST_F(BuildOptionsTest, one_building_is_read_and_kept) {
    AnswerOptions(u"1205:3#1#5#2#1#100#50#0#0#3600.5;"_s);

    LoadBuildOptions(state, state.Channel, 2);
    LoadBuildOptions(state, state.Channel, 2);

    EXPECT_EQ(server.GameParameters(), QStringList{u"ds=1205:3"_s}) << "loaded once";
    const PlanetRecord &p = state.Planets[2];
    ASSERT_TRUE(p.BuildOptionsLoaded);
    ASSERT_EQ(p.BuildOptions.size(), 1);
    const BuildOptionRecord &b = p.BuildOptions[0];
    EXPECT_EQ(b.BuildingNumber, 5);
    EXPECT_EQ(b.Level, 2);
    EXPECT_EQ(b.CanUpgrade, 1);
    EXPECT_EQ(b.Money, 100);
    EXPECT_EQ(b.Materials, 50);
    EXPECT_EQ(b.Helium, 0);
    EXPECT_EQ(b.People, 0);
    EXPECT_EQ(b.BuildTime, 3600.5f);
}

TEST_F(BuildOptionsTest, list_counts_the_closing_semicolons) {
    const std::pair<QString, qsizetype> cases[] = {
        {u"a#b#5#2#1#100#50#0#0#3600;6#0#1#1#1#1#1#1;"_s, 2},
        {u"a#b#5#2#1#100#50#0#0#3600;6#0#1#1#1#1#1#1"_s, 1}, // the last building is lost
        {u"a#b#"_s, 0},
    };
    for (const auto &[value, count] : cases) {
        SCOPED_TRACE(value.toStdString());
        const auto options = ParseBuildOptions(value);
        ASSERT_TRUE(options.has_value());
        EXPECT_EQ(options->size(), count);
    }
}

TEST_F(BuildOptionsTest, malformed_buildings_load_nothing) {
    const QString cases[] = {
        u"a#b#5#2#1#100#50#0#0;"_s,                      // seven fields
        u"a#b#5#2#1#100#50#0#0#60;256#0#1#1#1#1#1#1;"_s, // building number beyond a byte
        u"a#b#5#-1#1#100#50#0#0#60;"_s,                  // negative level
        u"a#b#5#2#1#99999999999#50#0#0#60;"_s,           // money beyond 32 bits
        u"no list"_s,
    };
    for (const QString &value : cases) {
        SCOPED_TRACE(value.toStdString());
        EXPECT_FALSE(ParseBuildOptions(value).has_value());
    }

    AnswerOptions(cases[0]);
    LoadBuildOptions(state, state.Channel, 2);
    EXPECT_FALSE(state.Planets[2].BuildOptionsLoaded);
    EXPECT_TRUE(state.Planets[2].BuildOptions.isEmpty());
}

TEST_F(BuildOptionsTest, empty_answer_leaves_the_planet_to_be_asked_again) {
    AnswerOptions(QString());

    LoadBuildOptions(state, state.Channel, 2);
    LoadBuildOptions(state, state.Channel, 2);

    EXPECT_EQ(server.GameParameters().size(), 2);
    EXPECT_FALSE(state.Planets[2].BuildOptionsLoaded);
}

TEST_F(BuildOptionsTest, planet_without_details_or_outside_the_list_asks_nothing) {
    AnswerOptions(u"a#b#5#2#1#100#50#0#0#3600;"_s);

    LoadBuildOptions(state, state.Channel, 1); // details not loaded: no star to name
    LoadBuildOptions(state, state.Channel, 0);
    LoadBuildOptions(state, state.Channel, 3);

    EXPECT_TRUE(server.Calls.empty());
    EXPECT_FALSE(state.Planets[1].BuildOptionsLoaded);
}

} // namespace
