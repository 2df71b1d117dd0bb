#include "starmap/ui/us_MapMenu.h"

#include "app/AppState.h"
#include "app/MapSectionPartsOf.h"
#include "components/QImageSurface.h"
#include "shell/ui/frmPupUpWnd.h"
#include "starmap/StarInfoText.h"
#include "starmap/ui/us_GalaxyMap.h"
#include "starmap/ui/us_HTTGalaxy.h"
#include "starmap/ui/us_StarsList.h"
#include "support/FakeClock.h"
#include "support/FakeTransport.h"
#include "support/ScriptedPrompts.h"

#include <QApplication>
#include <QMouseEvent>
#include <QScrollBar>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace Qt::Literals::StringLiterals;

namespace {

void SendMouse(QWidget *target, QEvent::Type type, QPointF at, Qt::MouseButton button) {
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : button;
    QMouseEvent e(type, at, target->mapToGlobal(at), button, held, Qt::NoModifier);
    QApplication::sendEvent(target, &e);
}

void Click(QWidget *target, QPointF at, Qt::MouseButton button) {
    SendMouse(target, QEvent::MouseButtonPress, at, button);
    SendMouse(target, QEvent::MouseButtonRelease, at, button);
}

// The map section at 1000 × 600 on the real drawing surface: the map is 780 × 600 and, with
// zoom 600 and the view centred on (300, 300), the star at (X, Y) sits at pixel (X + 90, Y).
class MapMenuTest : public ::testing::Test {
protected:
    MapMenuTest() {
        State.DrawingSurface = std::make_unique<QImageSurface>();
        State.LabelTop = 200;
        State.MapZoom = 600;
        State.MapX = 300;
        State.MapY = 300;
        // 40 stars along a diagonal, 30 units apart; star 10 (300, 300) is a beacon.
        for (qint32 i = 1; i <= 40; ++i) {
            StarRecord s;
            s.X = s.Y = 30 * i;
            s.Number = 100 + i;
            s.Name = u"S%1"_s.arg(i);
            s.Beacon = i == 10;
            State.StarList.Append(s);
        }
        Section = std::make_unique<us_MapMenu>(MapSectionPartsOf(State));
        Section->Section().PanelTextFor = [](qint32 index, qint32 slot) {
            return u"star %1 slot %2"_s.arg(index).arg(slot);
        };
        Section->resize(1000, 600);
        Section->show();
        Section->sSetAllStars();
    }
    ~MapMenuTest() override {
        Section.reset();
        for (QWidget *w : QApplication::topLevelWidgets())
            if (qobject_cast<frmPupUpWnd *>(w))
                delete w;
    }

    static frmPupUpWnd *OpenPopup() {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *p = qobject_cast<frmPupUpWnd *>(w); p && p->isVisible())
                return p;
        return nullptr;
    }

    FakeClock Clock;
    ScriptedPrompts Prompts;
    AppState State{Clock, Prompts};
    std::unique_ptr<us_MapMenu> Section;
};

} // namespace

TEST_F(MapMenuTest, lays_out_the_map_the_panel_the_splitter_and_the_list) {
    EXPECT_EQ(Section->Map->geometry(), QRect(0, 0, 780, 600));
    EXPECT_EQ(Section->Panel->geometry(), QRect(780, 0, 220, 200));
    EXPECT_EQ(Section->lblSize->geometry(), QRect(780, 200, 220, 5));
    EXPECT_EQ(Section->List->geometry(), QRect(780, 205, 220, 395));
    EXPECT_EQ(Section->lblSize->cursor().shape(), Qt::SizeVerCursor);
}

TEST_F(MapMenuTest, the_splitter_jumps_on_release_and_stays_inside_the_section) {
    SendMouse(Section->lblSize, QEvent::MouseButtonPress, QPointF(50, 2), Qt::LeftButton);
    SendMouse(Section->lblSize, QEvent::MouseMove, QPointF(50, 60), Qt::LeftButton);
    EXPECT_EQ(Section->lblSize->y(), 200); // the bar does not follow the pointer
    SendMouse(Section->lblSize, QEvent::MouseButtonRelease, QPointF(50, 102), Qt::LeftButton);
    EXPECT_EQ(Section->lblSize->y(), 300);
    EXPECT_EQ(State.LabelTop, 300.0f);
    EXPECT_EQ(Section->Panel->height(), 300);
    EXPECT_EQ(Section->List->geometry(), QRect(780, 305, 220, 295));

    // Dragged below the bottom: height − 5, and that is what is stored.
    SendMouse(Section->lblSize, QEvent::MouseButtonPress, QPointF(50, 2), Qt::LeftButton);
    SendMouse(Section->lblSize, QEvent::MouseButtonRelease, QPointF(50, 900), Qt::LeftButton);
    EXPECT_EQ(Section->lblSize->y(), 595);
    EXPECT_EQ(State.LabelTop, 595.0f);
    EXPECT_EQ(Section->List->height(), 0);

    // And above the top: 0.
    SendMouse(Section->lblSize, QEvent::MouseButtonPress, QPointF(50, 2), Qt::LeftButton);
    SendMouse(Section->lblSize, QEvent::MouseButtonRelease, QPointF(50, -1000), Qt::LeftButton);
    EXPECT_EQ(Section->lblSize->y(), 0);
    EXPECT_EQ(State.LabelTop, 0.0f);

    // A release without a press on the bar moves nothing.
    SendMouse(Section->lblSize, QEvent::MouseButtonRelease, QPointF(50, 300), Qt::LeftButton);
    EXPECT_EQ(Section->lblSize->y(), 0);
}

TEST_F(MapMenuTest, a_section_made_before_it_has_its_size_keeps_the_stored_splitter) {
    // The main window makes its sections as small hidden children and sizes one when it
    // shows it.
    State.LabelTop = 350;
    QWidget window;
    window.resize(1000, 600);
    window.show();
    auto *hidden = new us_MapMenu(MapSectionPartsOf(State), &window);
    hidden->setGeometry(0, 0, 1000, 600);
    hidden->show();
    EXPECT_EQ(hidden->lblSize->y(), 350);
    EXPECT_EQ(hidden->List->geometry(), QRect(780, 355, 220, 245));
    EXPECT_EQ(State.LabelTop, 350.0f);
}

TEST_F(MapMenuTest, the_main_window_reaches_the_members_by_name) {
    Section->setProperty("MapIndex", 5);
    EXPECT_EQ(Section->Map->ListIndex(), 5);
    EXPECT_EQ(Section->property("MapIndex").toInt(), 5);
    EXPECT_EQ(Section->List->ListIndex(), 0); // the map only

    ASSERT_TRUE(QMetaObject::invokeMethod(Section.get(), "sItemSelect", Qt::DirectConnection,
                                          Q_ARG(qint32, 7)));
    EXPECT_EQ(Section->Map->ListIndex(), 7);
    EXPECT_EQ(Section->List->ListIndex(), 7);
    EXPECT_EQ(Section->List->VScroll->value(), 7);
    EXPECT_EQ(Section->Panel->Text(), u"star 7 slot 1"_s);

    State.StarList = StarCatalogue();
    ASSERT_TRUE(QMetaObject::invokeMethod(Section.get(), "sSetAllStars", Qt::DirectConnection));
    EXPECT_TRUE(Section->Map->Stars().IsEmpty());
    EXPECT_TRUE(Section->List->List().Stars().IsEmpty());
    EXPECT_TRUE(QMetaObject::invokeMethod(Section.get(), "sRePaintByTimer", Qt::DirectConnection));
    EXPECT_TRUE(QMetaObject::invokeMethod(Section.get(), "sSetViewData", Qt::DirectConnection,
                                          Q_ARG(qint32, 0), Q_ARG(qint32, 0), Q_ARG(qint32, 450)));
    EXPECT_EQ(Section->Map->Map().Zoom(), 450);
}

TEST_F(MapMenuTest, a_star_clicked_on_the_map_or_in_the_list_is_shown_in_the_others) {
    Click(Section->Map, QPointF(150 + 90, 150), Qt::LeftButton); // star 5
    EXPECT_EQ(Section->Map->ListIndex(), 5);
    EXPECT_EQ(Section->List->ListIndex(), 5);
    EXPECT_EQ(Section->List->VScroll->value(), 5);
    EXPECT_EQ(Section->Panel->Text(), u"star 5 slot 1"_s);

    // The list shows stars 5, 6, 7 … from its top; the third row is star 7.
    Click(Section->List, QPointF(40, 2 * 14 + 5), Qt::LeftButton);
    EXPECT_EQ(Section->Map->ListIndex(), 7);
    EXPECT_EQ(Section->Map->HScroll1->value(), 70); // centred on (210, 210)
    EXPECT_EQ(Section->List->ListIndex(), 7);
    EXPECT_EQ(Section->Panel->Text(), u"star 7 slot 1"_s);
    EXPECT_EQ(OpenPopup(), nullptr);
}

TEST_F(MapMenuTest, a_right_click_on_the_map_pops_up_the_beacon_and_the_selected_star) {
    Section->sItemSelect(10); // centres the view on (300, 300) again
    Click(Section->Map, QPointF(304 + 90, 304), Qt::RightButton);
    frmPupUpWnd *popup = OpenPopup();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->ShownText().toStdString(),
              "Ближайщий маяк к месту клика: S10:5 (110) Растояние от него: 5 сл.\r\n"
              "Растояние до выделенной звезды от места клика: 6 сл.\r\n");
    EXPECT_EQ(Section->Map->ListIndex(), 10);
}

TEST(StarsListWidgetTest, a_hundred_stars_in_700_pixels_scroll_to_51_and_follow_the_wheel) {
    FakeClock clock;
    ScriptedPrompts prompts;
    AppState state(clock, prompts);
    state.DrawingSurface = std::make_unique<QImageSurface>();
    for (qint32 i = 1; i <= 100; ++i)
        state.StarList.Append(StarRecord{});
    us_StarsList list(state, state.components());
    list.resize(220, 700);
    list.show();
    list.sSetPlans();
    EXPECT_EQ(list.VScroll->minimum(), 1);
    EXPECT_EQ(list.VScroll->maximum(), 51);
    EXPECT_EQ(list.VScroll->geometry().right(), 219);
    EXPECT_EQ(list.VScroll->height(), 700);

    QWheelEvent towards(QPointF(20, 20), QPointF(20, 20), QPoint(), QPoint(0, -120), Qt::NoButton,
                        Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&list, &towards);
    EXPECT_EQ(list.VScroll->value(), 2);
    list.VScroll->setValue(51); // the user drags the thumb
    EXPECT_EQ(list.List().VScroll().Value, 51);
    list.SetListIndex(60);
    EXPECT_EQ(list.VScroll->value(), 51);
}

TEST_F(MapMenuTest, the_star_panel_shows_the_details_and_answers_its_clicks) {
    FakeTransport &transport = InstallFakeTransport(State);
    transport.Route(u"z=105"_s, u"p1=105:1:3:0:20:40:Старик:0:0&p2=105:2:4:1:20:15:Ник:100:2"_s);
    State.StarList.SetExplored(5, true);
    Section->sSetAllStars();
    Section->Section().PanelTextFor = [this](qint32 index, qint32 slot) {
        return StarInfoText(State, State.Channel, index, slot);
    };
    Section->sItemSelect(5);
    ASSERT_TRUE(Section->Panel->Text().startsWith(u"5:3:1\r\n"_s));

    // Row 2 chosen: its details replace those of planet 1.
    Click(Section->Panel, QPointF(50, 30), Qt::LeftButton);
    EXPECT_TRUE(Section->Panel->Text().startsWith(u"5:4:2"_s));
    EXPECT_TRUE(Section->Panel->Text().contains(u"Ник владельца: Ник"_s));
    EXPECT_EQ(OpenPopup(), nullptr);

    // A right click on the third detail line (the atmosphere) pops it up.
    Click(Section->Panel, QPointF(50, 2 * 20 + 2 * 20 + 10), Qt::RightButton);
    ASSERT_NE(OpenPopup(), nullptr);
    EXPECT_TRUE(OpenPopup()->ShownText().startsWith(u"Атмосфера: "_s));
    EXPECT_EQ(transport.GameParameters(), QStringList{u"z=105"_s});
    // The panel shows its picture of the whole text: the planet rows' frame is drawn.
    EXPECT_NE(Section->Panel->Canvas.Image.pixelColor(100, 20), QColor(Qt::black));
}
