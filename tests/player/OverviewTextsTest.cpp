#include "player/OverviewTexts.h"
#include "app/AppState.h"
#include "player/PlanetRecord.h"
#include "support/FakeClock.h"
#include "support/FakeTransport.h"
#include "support/ScriptedPrompts.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString ComponentsHeader = u"$##^^Хранение: Комплектующие##^^Колл-во\r\n"_s;
const QString ShipsHeader = u"$##^^Хранение: Корабли##^^Колл-во\r\n"_s;
const QString TradeHeader = u"$##^^Торговые корабли##^^Колл-во\r\n"_s;

class OverviewTextsTest : public ::testing::Test {
protected:
    OverviewTextsTest() : state(clock, prompts), server(InstallFakeTransport(state)) {
        server.Route(u"[?&]ki=12$"_s, u"er=0&ki=12#Корпус#Лёгкий корпус"_s);
        server.Route(u"[?&]ki=30$"_s, u"er=0&ki=30#Лазер#Оружие"_s);
        server.Route(u"[?&]pr=12$"_s, u"er=0&pr=12#Разведчик#4#2"_s);
        server.Route(u"[?&]pr=40$"_s, u"er=0&pr=40#Грузовик#5#7"_s);
    }

    FakeClock clock;
    ScriptedPrompts prompts;
    AppState state;
    FakeTransport &server;
};

TEST_F(OverviewTextsTest, selector_entry_is_name_planet_and_star) {
    EXPECT_EQ(PlanetSelectorEntryText(u"1205:3:Terra"_s), u"Terra:3 (1205)"_s);
    EXPECT_EQ(PlanetSelectorEntries(u"1205:3:Terra;;77:1:Luna;"_s),
              QStringList{u"Terra:3 (1205)"_s})
        << "the list ends at the first empty entry";
}

TEST_F(OverviewTextsTest, info_text_has_the_player_and_the_sites) {
    state.PlayerNick = u"Торвек"_s;
    state.PlayerRating = 1500;
    state.BattleRating = -20;
    state.PlayerRace = u"Люди"_s;
    state.AllianceNumber = 7;
    PlanetRecord planet;
    planet.SitesUsed = 12;
    planet.SitesTotal = 40;

    EXPECT_EQ(OwnStarInfoText(state, planet),
              u"Ник: Торвек\r\nРейтинг: 1500\r\nБоевой рейтинг: -20\r\nРаса: Люди\r\n"
              u"Номер альянса: 7\r\nЗанято/всего площадок: 12/40"_s);
}

TEST_F(OverviewTextsTest, empty_stores_give_only_the_components_header) {
    EXPECT_EQ(StorageTableText(state, state.Channel, PlanetRecord{}), ComponentsHeader);
    EXPECT_TRUE(server.Calls.empty());
}

TEST_F(OverviewTextsTest, component_rows_name_the_level_only_above_0) {
    PlanetRecord planet;
    planet.ComponentStore = u"1:12-0=40;2:30-3=5;"_s;

    EXPECT_EQ(StorageTableText(state, state.Channel, planet),
              ComponentsHeader + u"Корпус##^^40\r\nЛазер (Уровень 3)##^^5\r\n"_s);
}

TEST_F(OverviewTextsTest, store_entries_end_at_the_first_empty_one) {
    PlanetRecord planet;
    planet.ComponentStore = u"1:12-0=40;;2:30-3=5;"_s;
    planet.ShipStore = u"12=1;;40=2;"_s;

    EXPECT_EQ(StorageTableText(state, state.Channel, planet),
              ComponentsHeader + u"Корпус##^^40\r\n"_s + ShipsHeader +
                  u"Разведчик (Уровень 2)##^^1\r\n"_s);
    EXPECT_FALSE(server.GameParameters().contains(u"ki=30"_s));
}

TEST_F(OverviewTextsTest, ship_and_trade_rows_read_the_project_without_its_k) {
    PlanetRecord planet;
    planet.ShipStore = u"12k=3;1=4;"_s;
    planet.TradeShipStore = u"k40=2;"_s;

    EXPECT_EQ(StorageTableText(state, state.Channel, planet),
              ComponentsHeader + ShipsHeader +
                  u"Разведчик (Уровень 2)##^^3\r\nШпионский зонд (Уровень 0)##^^4\r\n"_s +
                  TradeHeader + u"Грузовик (Уровень 7)##^^2\r\n"_s);
    EXPECT_EQ(server.GameParameters(), (QStringList{u"pr=12"_s, u"pr=40"_s}))
        << "the spy probe is never asked";
}

} // namespace
