#include "starmap/StarsList.h"
#include "app/AppState.h"
#include "base/WheelSteps.h"
#include "components/WindowCanvas.h"
#include "support/FakeClock.h"
#include "support/RecordingSurface.h"
#include "support/ScriptedPrompts.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace {
// Texts compared as UTF-8, so a failure shows them readably.
std::string U8(const QStringList &lines) {
    return lines.join(u'\n').toStdString();
}
} // namespace

namespace {

// A list of `count` stars, star i named "Si" with number 100 + i at (i, 2i), in a view of
// 220 × height pixels.
class StarsListTest : public ::testing::Test {
protected:
    void Make(qint32 count, int height, bool withSurface = true) {
        if (withSurface) {
            auto surface = std::make_unique<RecordingSurface>();
            Surface = surface.get();
            State.DrawingSurface = std::move(surface);
        }
        for (qint32 i = 1; i <= count; ++i) {
            StarRecord s;
            s.Name = u"S%1"_s.arg(i);
            s.Number = 100 + i;
            s.X = i;
            s.Y = 2 * i;
            State.StarList.Append(s);
        }
        Window.Resize(220, height);
        List = std::make_unique<StarsList>(State, State.components(), &Window);
        List->ItemClick = [this](qint32 i) {
            Clicks.push_back(i);
            ListIndexAtClick = List->ListIndex();
        };
        List->Resize(220, height);
        List->sSetPlans();
    }

    FakeClock Clock;
    ScriptedPrompts Prompts;
    AppState State{Clock, Prompts};
    RecordingSurface *Surface = nullptr;
    WindowCanvas Window;
    std::unique_ptr<StarsList> List;
    std::vector<qint32> Clicks;
    qint32 ListIndexAtClick = -1;
};

} // namespace

TEST(StarsListScrollTest, the_maximum_is_the_top_row_of_the_last_page) {
    const struct {
        qint32 stars;
        int height;
        qint32 maximum;
    } cases[] = {
        {100, 700, 51}, // 50 rows
        {100, 707, 50}, // 50.5 rounds to even
        {100, 721, 50}, // 49.5 rounds to even
        {100, 1400, 1}, // everything fits
        {3, 700, 1},    // a short list
        {0, 700, 1},    // an empty catalogue
        {100, 0, 101},  // no height yet
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.stars << " stars in " << c.height);
        EXPECT_EQ(StarsListScrollMaximum(c.stars, c.height), c.maximum);
    }
}

TEST_F(StarsListTest, a_hundred_stars_in_700_pixels_scroll_to_51) {
    Make(100, 700);
    EXPECT_EQ(List->VScroll().Min, 1);
    EXPECT_EQ(List->VScroll().Max, 51);
    List->SetScrollValue(52);
    EXPECT_EQ(List->VScroll().Value, 1);
    List->SetScrollValue(51);
    EXPECT_EQ(List->VScroll().Value, 51);
}

TEST_F(StarsListTest, selecting_a_star_makes_it_the_top_row_or_shows_the_last_page) {
    Make(100, 700);
    const struct {
        qint32 index;
        qint32 top;
    } cases[] = {{10, 10}, {51, 51}, {52, 51}, {100, 51}, {1, 1}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.index);
        List->SetListIndex(c.index);
        EXPECT_EQ(List->ListIndex(), c.index);
        EXPECT_EQ(List->VScroll().Value, c.top);
    }
    // No selection (0) lies outside the bar: the list stays where it is.
    List->SetListIndex(30);
    List->SetListIndex(0);
    EXPECT_EQ(List->ListIndex(), 0);
    EXPECT_EQ(List->VScroll().Value, 30);
}

TEST_F(StarsListTest, a_release_over_a_row_raises_item_click_then_selects_the_star) {
    Make(100, 700);
    List->SetScrollValue(10);
    List->Release(30.5f); // the third row shown
    EXPECT_EQ(Clicks, std::vector<qint32>{12});
    EXPECT_EQ(ListIndexAtClick, 0); // raised before the selection
    EXPECT_EQ(List->ListIndex(), 12);
    EXPECT_EQ(List->VScroll().Value, 12);
}

TEST_F(StarsListTest, a_release_below_the_last_row_or_outside_the_view_selects_nothing) {
    Make(3, 700);
    List->Release(14 * 3 + 1); // below star 3
    List->Release(-3);         // let go above the view
    List->Release(700);        // or below it
    EXPECT_TRUE(Clicks.empty());
    EXPECT_EQ(List->ListIndex(), 0);
    List->Release(14 * 3 - 1);
    EXPECT_EQ(Clicks, std::vector<qint32>{3});
}

TEST_F(StarsListTest, draws_rows_from_the_top_row_and_stops_after_the_one_past_the_bottom) {
    Make(100, 30);
    List->SetListIndex(6);
    List->SetScrollValue(5);
    Surface->Clear();
    List->Paint();
    const QString s = QString::number(Surface->CallsOf(u"CreateSurface"_s).at(0).Surface);
    EXPECT_EQ(U8(Surface->Lines()),
              U8(QStringList{
                  u"CreateSurface %1 220x30 back #000000 fore #FFFFFF"_s.arg(s),
                  u"SetTextColor %1 #00C8FF"_s.arg(s),
                  u"DrawText %1 \"S5 (105) 5 - 10\" 1,0 box 220,14 Tahoma 14 b #00C8FF"_s.arg(s),
                  u"DrawText %1 \"S6 (106) 6 - 12\" 1,14 box 220,28 Tahoma 14 b #00C8FF"_s.arg(s),
                  u"DrawRectangle %1 0,14-202,28 #FFFF00"_s.arg(s),
                  u"DrawText %1 \"S7 (107) 7 - 14\" 1,28 box 220,42 Tahoma 14 b #00C8FF"_s.arg(s),
                  u"CopyToWindow %1 220x30 to 0,0"_s.arg(s),
                  u"ReleaseSurface %1"_s.arg(s),
              }));
}

TEST_F(StarsListTest, the_wheel_moves_one_row_within_the_bar) {
    Make(100, 700);
    List->WheelStep(WheelStep::Away); // at the top already
    EXPECT_EQ(List->VScroll().Value, 1);
    List->WheelStep(WheelStep::Towards);
    EXPECT_EQ(List->VScroll().Value, 2);
    List->SetScrollValue(51);
    List->WheelStep(WheelStep::Towards); // at the bottom already
    EXPECT_EQ(List->VScroll().Value, 51);
    List->WheelStep(WheelStep::Away);
    EXPECT_EQ(List->VScroll().Value, 50);
}

TEST_F(StarsListTest, a_new_shorter_list_pulls_the_top_row_back_into_range) {
    Make(100, 700);
    List->SetListIndex(40);
    State.StarList = StarCatalogue();
    List->sSetPlans();
    EXPECT_EQ(List->VScroll().Max, 1);
    EXPECT_EQ(List->VScroll().Value, 1);
    EXPECT_EQ(List->ListIndex(), 40); // kept, as the map keeps its own
}

TEST_F(StarsListTest, without_a_drawing_surface_nothing_is_drawn_and_clicks_still_work) {
    Make(10, 140, false);
    List->Paint();
    List->Release(20);
    EXPECT_EQ(Clicks, std::vector<qint32>{2});
    EXPECT_TRUE(Window.Image.pixelColor(5, 5) == QColor(Qt::black));
}
