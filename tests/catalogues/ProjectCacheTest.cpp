#include "catalogues/ProjectCache.h"
#include "app/AppState.h"
#include "support/FakeClock.h"
#include "support/FakeTransport.h"
#include "support/ScriptedPrompts.h"

#include <gtest/gtest.h>

#include <array>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString Scout =
    u"12#Разведчик#4#2#1#3#5#120#80#15#30#100#90#80#7#6#5#4:1;#20:2;21:1;#30:3;"_s;

class ProjectCacheTest : public ::testing::Test {
protected:
    ProjectCacheTest() : state(clock, prompts), server(InstallFakeTransport(state)) {}
    qsizetype Asked(const QString &parameters) const {
        return server.GameParameters().count(parameters);
    }

    FakeClock clock;
    ScriptedPrompts prompts;
    AppState state;
    FakeTransport &server;
};

TEST_F(ProjectCacheTest, spy_probe_is_the_clients_own) {
    const ProjectRecord p = LookupProject(state, state.Channel, 1);

    EXPECT_EQ(p.Name, u"Шпионский зонд"_s);
    EXPECT_EQ(p.Number, 0);
    EXPECT_EQ(p.HullLevel, 0);
    EXPECT_EQ(p.Mass, 0);
    EXPECT_TRUE(server.Calls.empty());
    EXPECT_EQ(state.ProjectList.Count(), 0);
}

TEST_F(ProjectCacheTest, each_project_is_asked_once) {
    server.Route(u"[?&]pr=12$"_s, u"er=0&pr="_s + Scout);
    server.Route(u"[?&]pr=40$"_s, u"er=0&pr=40#Грузовик"_s);

    const ProjectRecord p = LookupProject(state, state.Channel, 12);
    LookupProject(state, state.Channel, 40);
    LookupProject(state, state.Channel, 12);
    LookupProject(state, state.Channel, 40);

    EXPECT_EQ(server.GameParameters(), (QStringList{u"pr=12"_s, u"pr=40"_s}));
    EXPECT_EQ(state.ProjectList.Count(), 2);
    EXPECT_EQ(p.Number, 12);
    EXPECT_EQ(p.Name, u"Разведчик"_s);
    EXPECT_EQ(p.HullNumber, 4);
    EXPECT_EQ(p.HullLevel, 2);
    EXPECT_EQ(p.Active, 1);
    EXPECT_EQ(p.Race, 3);
    EXPECT_EQ(p.BureauBonus, 5);
    EXPECT_EQ(p.Mass, 120);
    EXPECT_EQ(p.Survivability, 80);
    EXPECT_EQ(p.Attack, 15);
    EXPECT_EQ(p.Capacity, 30);
    EXPECT_EQ((std::array{p.EnginePower1, p.EnginePower2, p.EnginePower3}),
              (std::array{100, 90, 80}));
    EXPECT_EQ((std::array{p.HeliumUse1, p.HeliumUse2, p.HeliumUse3}), (std::array{7, 6, 5}));
    EXPECT_EQ(p.Engines, u"4:1;"_s);
    EXPECT_EQ(p.Weapons, u"20:2;21:1;"_s);
    EXPECT_EQ(p.Modules, u"30:3;"_s);
}

TEST_F(ProjectCacheTest, unreadable_figure_stays_0_and_the_rest_is_filled) {
    QStringList parts = Scout.split(u'#');
    parts[7] = u"много"_s;
    const ProjectRecord p = ParseProject(parts.join(u'#'));

    EXPECT_EQ(p.Mass, 0);
    EXPECT_EQ(p.BureauBonus, 5);
    EXPECT_EQ(p.Survivability, 80);
    EXPECT_EQ(p.Modules, u"30:3;"_s);

    const ProjectRecord shortOne = ParseProject(u"40#Грузовик#5"_s);
    EXPECT_EQ(shortOne.HullNumber, 5);
    EXPECT_EQ(shortOne.HullLevel, 0);
    EXPECT_EQ(shortOne.Engines, QString());
}

TEST_F(ProjectCacheTest, empty_answer_adds_an_empty_entry_and_asks_again_next_time) {
    server.Route(u"[?&]pr=77$"_s, u"er=0&pr="_s);

    EXPECT_EQ(LookupProject(state, state.Channel, 77).Name, QString());
    LookupProject(state, state.Channel, 77);

    EXPECT_EQ(Asked(u"pr=77"_s), 2);
    ASSERT_EQ(state.ProjectList.Count(), 2);
    EXPECT_EQ(state.ProjectList[1].Number, 0);
    EXPECT_EQ(state.ProjectList[2].Name, QString());
}

} // namespace
