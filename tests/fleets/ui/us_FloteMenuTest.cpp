#include "fleets/ui/us_FloteMenu.h"

#include "app/AppState.h"
#include "app/FleetNames.h"
#include "components/QImageSurface.h"
#include "fleets/ui/us_FloteFlyList.h"
#include "fleets/ui/us_FloteTableList.h"
#include "fleets/ui/us_FloteTrum.h"
#include "fleets/ui/us_FlotesShipsList.h"
#include "fleets/ui/us_ProjectInfo.h"
#include "shell/ui/us_MainTable.h"
#include "support/FakeClock.h"
#include "support/FakeTransport.h"
#include "support/ScriptedPrompts.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollBar>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {

void Click(QWidget *target, QPointF at) {
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        const Qt::MouseButtons held =
            type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent e(type, at, target->mapToGlobal(at), Qt::LeftButton, held, Qt::NoModifier);
        QApplication::sendEvent(target, &e);
    }
}

// The section at 1000 × 600 on the real drawing surface with one fleet of each group. In the
// table (20 pixels down): own heading, own row 18..78, foreign heading, foreign row 96..114,
// drifting heading, drifting row 132..164.
class FloteMenuTest : public ::testing::Test {
protected:
    FloteMenuTest() : Server(InstallFakeTransport(State)) {
        State.DrawingSurface = std::make_unique<QImageSurface>();
        State.FleetLoadTime = Clock.Seconds;
        FleetRecord own;
        own.Number = 11571;
        own.Name = u"Эскадра"_s;
        own.State = 2;
        own.LocationX = 100;
        own.TargetName = u"Deneb"_s;
        own.TargetX = 400;
        own.RemainingTime = 500;
        own.FlightTime = 1000;
        own.Ships.Append({12, 3});
        own.Ships.Append({1, 2});
        State.OwnFleetList.Append(own);
        ForeignFleetRecord foreign;
        foreign.Name = u"Чужак"_s;
        State.ForeignFleetList.Append(foreign);
        State.DriftingFleetList.Append({30001, 0, 5, 6, u"Дрейф"_s, 0, 0});

        Server.Route(u"[?&]ft=11571$"_s,
                     u"er=0&ft=11571#1-1=Deneb:1;2-3=Vega:3;#12:3-1:0-40=40;#800#20#900"_s);
        Server.Route(u"[?&]pr=12$"_s, u"er=0&pr=12#Разведчик#4#2#1#3#0#120#80#15#30#1#2#3#4#5#6#"
                                      u"40:1;##"_s);
        Server.Route(u"[?&]ki=4$"_s, u"er=0&ki=4#Корпус#"_s);
        Server.Route(u"[?&]ki=40$"_s, u"er=0&ki=40#Двигатель#"_s);

        Section = std::make_unique<us_FloteMenu>(State.fleets(), State.Channel, FleetNames(State));
        Section->resize(1000, 600);
        Section->show();
    }
    // The pane on top, or the table when none is open.
    QWidget *Shown() const {
        for (QWidget *pane :
             {static_cast<QWidget *>(Section->ShipsList),
              static_cast<QWidget *>(Section->ProjectInfo),
              static_cast<QWidget *>(Section->FlyList), static_cast<QWidget *>(Section->Trum)})
            if (pane->isVisible())
                return pane;
        return Section->FloteTable;
    }
    void ClickTable(float x, float y) { Click(Section->FloteTable, QPointF(x, y)); }

    FakeClock Clock;
    ScriptedPrompts Prompts;
    AppState State{Clock, Prompts};
    FakeTransport &Server;
    std::unique_ptr<us_FloteMenu> Section;
};

} // namespace

TEST_F(FloteMenuTest, the_table_and_the_panes_fill_the_area_under_the_link) {
    for (QWidget *w :
         {static_cast<QWidget *>(Section->FloteTable), static_cast<QWidget *>(Section->ShipsList),
          static_cast<QWidget *>(Section->ProjectInfo), static_cast<QWidget *>(Section->FlyList),
          static_cast<QWidget *>(Section->Trum)})
        EXPECT_EQ(w->geometry(), QRect(0, 20, 1000, 580)) << w->objectName().toStdString();
    EXPECT_EQ(Section->lblMainFloteMenu->pos(), QPoint(8, 1));
    EXPECT_EQ(Shown(), Section->FloteTable);
}

TEST_F(FloteMenuTest, only_an_own_fleets_name_box_opens_its_ships) {
    ClickTable(100, 110); // foreign row
    ClickTable(100, 150); // drifting row
    EXPECT_EQ(Shown(), Section->FloteTable);
    EXPECT_TRUE(Server.Calls.empty());

    ClickTable(100, 40);
    EXPECT_EQ(Shown(), Section->ShipsList);
    EXPECT_EQ(Section->ShipsList->TableData(),
              u"Разведчик (Уровень 2)##^^3##^^12\r\nШпионский зонд (Уровень 0)##^^2##^^1\r\n"_s);

    // A row of the ship list opens its project.
    Click(Section->ShipsList->us_FloteList, QPointF(100, 5));
    EXPECT_EQ(Shown(), Section->ProjectInfo);
    EXPECT_EQ(Section->ProjectInfo->us_ProjTable->geometry(), QRect(0, 0, 1000, 500));
    EXPECT_EQ(Section->ProjectInfo->lblInfoProj->geometry(), QRect(20, 500, 980, 80));
    EXPECT_TRUE(Section->ProjectInfo->ProjList().startsWith(u"Разведчик (Активно 1)\r\n"_s));
    EXPECT_TRUE(Section->ProjectInfo->InfoBottom().endsWith(u"Расход гелия-3: 6 / 5 / 4"_s));
}

TEST_F(FloteMenuTest, the_buttons_open_orders_and_hold_asking_each_time) {
    ClickTable(950, 40);
    EXPECT_EQ(Shown(), Section->FlyList);
    EXPECT_EQ(Section->FlyList->FlyData(), u"1. Полет Deneb:1\r\n2. Возврат на базу Vega:3\r\n"_s);
    ClickTable(950, 40);
    ClickTable(900, 40);
    EXPECT_EQ(Shown(), Section->Trum);
    EXPECT_EQ(Section->Trum->TrumText(),
              u"Разведчик = 3. Материалы (Уровень 0) 40 (Масса 40)\r\n$##^^Данные флота\r\n"
              u"Гелий - 900\r\nЩиты - 20\r\nЖивучесть - 800\r\n"_s);
    EXPECT_EQ(Server.GameParameters().count(u"ft=11571"_s), 3);
    // The buttons of foreign rows do nothing.
    ClickTable(950, 110);
    EXPECT_EQ(Shown(), Section->Trum);
}

TEST_F(FloteMenuTest, back_closes_the_open_pane_and_keeps_its_text) {
    Click(Section->lblMainFloteMenu, QPointF(3, 3));
    EXPECT_EQ(Shown(), Section->FloteTable) << "nothing open: nothing changes";

    ClickTable(950, 40);
    const QString orders = Section->FlyList->FlyData();
    Click(Section->lblMainFloteMenu, QPointF(3, 3));
    EXPECT_EQ(Shown(), Section->FloteTable);
    EXPECT_EQ(Section->FlyList->FlyData(), orders);
}

TEST_F(FloteMenuTest, the_main_windows_timer_and_the_wheel_reach_the_table) {
    for (int i = 0; i < 40; ++i)
        State.DriftingFleetList.Append({30002 + i, 1, i, i, u"Обломки"_s, 0, 0});
    ASSERT_TRUE(QMetaObject::invokeMethod(Section.get(), "sRePaintByTimer", Qt::DirectConnection));
    QScrollBar *bar = Section->FloteTable->VScroll;
    EXPECT_GT(bar->maximum(), 1);
    QWheelEvent towards(QPointF(10, 10), Section->FloteTable->mapToGlobal(QPointF(10, 10)),
                        QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                        false);
    QApplication::sendEvent(Section->FloteTable, &towards);
    EXPECT_EQ(bar->value(), 2);
    EXPECT_EQ(Section->FloteTable->Table().VScroll().Value, 2);
}
