#include "fleets/FleetPaneTexts.h"
#include "app/AppState.h"
#include "app/FleetNames.h"
#include "support/FakeClock.h"
#include "support/FakeTransport.h"
#include "support/ScriptedPrompts.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

class FleetPaneTextsTest : public ::testing::Test {
protected:
    FleetPaneTextsTest() : state(clock, prompts), server(InstallFakeTransport(state)) {
        server.Route(u"[?&]pr=12$"_s,
                     u"er=0&pr=12#Разведчик#4#2#1#3#5#120#80#15#30#100#90#80#7#6#5#"
                     u"40:1;41:2.5;#20:2;#30:3;"_s);
        server.Route(u"[?&]pr=13$"_s, u"er=0&pr=13#Баржа#4#1#0#2#0#300#50#0#900#10#9#8#3#2#1###"_s);
        for (const auto &[number, name] : {std::pair{4, u"Корпус"_s},
                                           {40, u"Двигатель"_s},
                                           {41, u"Форсаж"_s},
                                           {20, u"Лазер"_s},
                                           {30, u"Щит"_s},
                                           {57, u"Руда"_s}})
            server.Route(u"[?&]ki=%1$"_s.arg(number),
                         u"er=0&ki=%1#%2#описание"_s.arg(number).arg(name));
    }
    qsizetype Asked(const QString &parameters) const {
        return server.GameParameters().count(parameters);
    }

    FakeClock clock;
    ScriptedPrompts prompts;
    AppState state;
    FakeTransport &server;
    const FleetNameLookups names = FleetNames(state);
};

} // namespace

TEST_F(FleetPaneTextsTest, ship_rows_carry_the_count_and_project_the_probe_without_a_request) {
    FleetRecord fleet;
    fleet.Ships.Append({12, 3});
    fleet.Ships.Append({1, 4});
    state.OwnFleetList.Append(fleet);
    state.OwnFleetList.Append(FleetRecord());

    EXPECT_EQ(FleetShipsText(state, names, 1), u"Разведчик (Уровень 2)##^^3##^^12\r\n"
                                               u"Шпионский зонд (Уровень 0)##^^4##^^1\r\n"_s);
    EXPECT_EQ(server.GameParameters(), QStringList{u"pr=12"_s});
    EXPECT_EQ(FleetShipsText(state, names, 2), QString()) << "a fleet without ships";
    EXPECT_EQ(FleetShipsText(state, names, 3), QString()) << "no such fleet";
}

TEST_F(FleetPaneTextsTest, a_project_lists_its_parts_under_headings_and_its_figures_below) {
    const ProjectInfoTexts scout = ProjectInfoText(names, 12);
    EXPECT_EQ(scout.Table, u"Разведчик (Активно 1)\r\n"
                           u"Корпус (Уровень 2)\r\n"
                           u"$##^^Двигатели\r\n"
                           u"Двигатель (Уровень 1)\r\n"
                           u"Форсаж (Уровень 2.5)\r\n"
                           u"$##^^Модули\r\n"
                           u"Щит (Уровень 3)\r\n"
                           u"$##^^Оружие\r\n"
                           u"Лазер (Уровень 2)\r\n"_s);
    EXPECT_EQ(scout.Label, u"Масса / Грузоподъемность: 120 / 30\r\n"
                           u"Атака / Живучесть: 15 / 80\r\n"
                           u"Мощность двигателей: 100 / 90 / 80\r\n"
                           u"Расход гелия-3: 5 / 6 / 7\r\n"
                           u"Раса Инсектоиды, бонус КБ - 5\r\n"_s);

    // No engines, weapons or modules, and no bonus: the engine heading still stands.
    const ProjectInfoTexts barge = ProjectInfoText(names, 13);
    EXPECT_EQ(barge.Table, u"Баржа (Активно 0)\r\nКорпус (Уровень 1)\r\n$##^^Двигатели\r\n"_s);
    EXPECT_TRUE(barge.Label.endsWith(u"Расход гелия-3: 1 / 2 / 3"_s)) << barge.Label.toStdString();
    EXPECT_EQ(Asked(u"ki=4"_s), 1) << "a component is asked once";
}

TEST_F(FleetPaneTextsTest, orders_and_hold_read_as_the_player_sees_them) {
    const FleetDetails d =
        ParseFleetDetails(u"0#1-1=Sol:3;2-9=;#12:5-57:2-3=150;1:2-1:0-40=40;#800#20#900"_s);
    EXPECT_EQ(FleetOrdersText(d), u"1. Полет Sol:3\r\n2. Гиперполет \r\n"_s);
    EXPECT_EQ(FleetHoldText(names, d),
              u"Разведчик = 5. Руда (Уровень 2) 3 (Масса 150)\r\n"
              u"Шпионский зонд = 2. Материалы (Уровень 0) 40 (Масса 40)\r\n"
              u"$##^^Данные флота\r\n"
              u"Гелий - 900\r\n"
              u"Щиты - 20\r\n"
              u"Живучесть - 800\r\n"_s);
    EXPECT_EQ(Asked(u"ki=1"_s), 0) << "materials need no catalogue entry";
    EXPECT_EQ(FleetOrdersText(FleetDetails()), QString());
}
