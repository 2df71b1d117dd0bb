#include "production/BuildOptions.h"
#include "production/ui/us_BuildMenu.h"
#include "production/ui/us_BuildTable.h"
#include "production/ui/us_MonitorMenu.h"
#include "shell/ui/us_MainTable.h"

#include "app/AppState.h"
#include "support/FakeClock.h"
#include "support/FakeTransport.h"
#include "support/RecordingSurface.h"
#include "support/ScriptedPrompts.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollBar>
#include <QWheelEvent>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

class ProductionSectionsTest : public ::testing::Test {
protected:
    ProductionSectionsTest() : state(clock, prompts), server(InstallFakeTransport(state)) {
        auto recording = std::make_unique<RecordingSurface>();
        surface = recording.get();
        state.DrawingSurface = std::move(recording);
        state.PlanetListText = u"1205:3:Terra;1300:1:Mars;"_s;
        state.Planets = PlanetList(2);
        state.BuildingCatalogue.SetEntry(5, u"5#Шахта#"_s);
    }

    void TenBuildings() {
        QString list;
        for (int b = 1; b <= 10; ++b) {
            list += u"%1#1#1#1#1#0#0#60;"_s.arg(b);
            state.BuildingCatalogue.SetEntry(b, u"%1#Здание %1#"_s.arg(b));
        }
        state.SelectedPlanet = 1;
        state.Planets[1].StarNumber = 1205;
        state.Planets[1].BuildOptions = *ParseBuildOptions(u"a#b#"_s + list);
        state.Planets[1].BuildOptionsLoaded = true;
    }
    static void Wheel(QWidget *target, int delta) {
        QWheelEvent e(QPointF(20, 20), QPointF(20, 20), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(target, &e);
    }
    static void Release(QWidget *target) {
        QMouseEvent e(QEvent::MouseButtonRelease, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton,
                      Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(target, &e);
    }
    ProductionSectionParts Parts() {
        return {state, state, state.Channel, state.DrawingSurface.get()};
    }
    // The texts of the latest drawing, in order.
    QStringList LastTexts() const {
        return surface->TextStrings(surface->CallsOf(u"CreateSurface"_s).back().Surface);
    }

    FakeClock clock;
    ScriptedPrompts prompts;
    AppState state;
    FakeTransport &server;
    RecordingSurface *surface = nullptr;
};

TEST_F(ProductionSectionsTest, the_build_table_fills_its_section_and_the_wheel_stays_in_range) {
    TenBuildings();
    us_BuildMenu menu(Parts());
    menu.resize(600, 330);
    menu.show();
    us_BuildTable &table = *menu.Table;
    EXPECT_EQ(table.geometry(), QRect(0, 0, 600, 330));
    EXPECT_EQ(table.VScroll->maximum(), 9);

    Wheel(&table, -120); // towards the user: one building down
    EXPECT_EQ(table.VScroll->value(), 2);
    EXPECT_EQ(LastTexts().value(0), u"Здание 2 (Уровень 1)"_s);
    for (int i = 0; i < 12; ++i)
        Wheel(table.VScroll, -120);
    EXPECT_EQ(table.VScroll->value(), 9);
    Wheel(&table, 120 * 20);
    EXPECT_EQ(table.VScroll->value(), 1);
}

TEST_F(ProductionSectionsTest, the_build_table_redraws_on_each_tick_and_ignores_clicks) {
    TenBuildings();
    us_BuildMenu menu(Parts());
    menu.resize(600, 330);
    menu.show();
    const size_t draws = surface->CallsOf(u"CreateSurface"_s).size();
    menu.sRePaintByTimer();
    EXPECT_EQ(surface->CallsOf(u"CreateSurface"_s).size(), draws + 1);
    Release(menu.Table);
    EXPECT_EQ(surface->CallsOf(u"CreateSurface"_s).size(), draws + 1);
    EXPECT_TRUE(server.Calls.empty()) << "the table sends nothing";
}

TEST_F(ProductionSectionsTest, the_link_switches_the_monitor_to_all_planets_for_good) {
    QStringList parts(28, u"0"_s);
    parts[13] = u"5=60"_s;
    parts[14] = parts[15] = parts[16] = QString(); // nothing else runs
    server.Route(u"sr=1205:3"_s, u"er=0&sr=1205#3#"_s + parts.mid(2).join(u'#'));
    server.Route(u"sr=1300:1"_s, u"er=0&sr=1300#1#"_s + parts.mid(2).join(u'#'));
    us_MonitorMenu monitor(Parts());
    monitor.resize(500, 300);
    monitor.show();
    EXPECT_EQ(monitor.Table->geometry(), QRect(0, 20, 500, 280));
    EXPECT_EQ(monitor.objectName(), u"us_MonitorMenu1"_s);

    monitor.sRePaintByTimer(); // no planet chosen
    EXPECT_EQ(monitor.Table->Text(), QString());
    EXPECT_TRUE(server.Calls.empty());

    Release(monitor.lblReqAllData);
    EXPECT_FALSE(monitor.lblReqAllData->isEnabled());
    EXPECT_TRUE(monitor.AllPlanets());
    monitor.sRePaintByTimer();
    EXPECT_EQ(monitor.Table->Text().toStdString(),
              u"$##^^Terra:3 (1205)\r\nСтроительство: Шахта (Время 0:1:0)\r\n"
              u"$##^^Mars:1 (1300)\r\nСтроительство: Шахта (Время 0:1:0)\r\n"_s.toStdString());

    Release(monitor.lblReqAllData);
    EXPECT_FALSE(monitor.lblReqAllData->isEnabled());
    EXPECT_TRUE(monitor.AllPlanets());
}

} // namespace
