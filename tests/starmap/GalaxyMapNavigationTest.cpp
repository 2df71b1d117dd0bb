#include "GalaxyMapFixture.h"

#include "base/WheelSteps.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// A map whose bars run from 0 to 200 on both axes, centred on (300, 300): h = v = 100.
class GalaxyMapNavigation : public GalaxyMapTest {
protected:
    GalaxyMapNavigation() { SetStars({Star(0, 0), Star(600, 600)}, 300, 300); }

    bool Clicked(float x0, float y0, float dx, float dy) {
        Clicks.clear();
        Map->Press(x0, y0);
        Map->Move(x0 + dx, y0 + dy);
        Map->Move(x0, y0);
        Map->Release(x0, y0, 1);
        return !Clicks.empty();
    }
};

FleetRecord Flying(qint32 state, qint32 fromX, qint32 fromY, qint32 toX, qint32 toY,
                   qint32 remaining, qint32 flight) {
    FleetRecord f;
    f.State = state;
    f.LocationX = fromX;
    f.LocationY = fromY;
    f.TargetX = toX;
    f.TargetY = toY;
    f.RemainingTime = remaining;
    f.FlightTime = flight;
    return f;
}

} // namespace

TEST(GalaxyMapZoom, a_step_changes_the_zoom_by_the_same_factor_at_every_zoom) {
    struct Case {
        qint32 zoom, in, out;
    };
    const Case cases[] = {
        {300, 275, 327},       // the default: 25 in, as it always was
        {275, 252, 300},       // and back out
        {12000, 11000, 13091}, // a view of the galaxy: the same feel, not 0.2 %
        {13, 12, 14},
        {2, 1, 3}, // at least one a step
        {1, 1, 2}, // never below 1
        {0, 1, 1},
        {59000, 54083, 59999}, // out stops at the bound
        {59999, 54999, 59999},
        {70000, 64167, 70000}, // a stored zoom beyond the bound is only stepped in from
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.zoom);
        EXPECT_EQ(GalaxyMap::ZoomIn(c.zoom), c.in);
        EXPECT_EQ(GalaxyMap::ZoomOut(c.zoom), c.out);
    }
    // Fifty notches zoom in from the demo's view into single stars, where 25 a notch went 10 %.
    qint32 zoom = 12000;
    for (int i = 0; i < 50; ++i)
        zoom = GalaxyMap::ZoomIn(zoom);
    EXPECT_EQ(zoom, 153);
}

TEST_F(GalaxyMapNavigation, plus_and_minus_step_the_zoom_around_the_centre) {
    struct Case {
        qint32 start;
        QString keys;
        qint32 zoom;
    };
    const Case cases[] = {
        {300, u"+"_s, 275},  {300, u"++"_s, 252}, {300, u"-"_s, 327},
        {300, u"+-"_s, 300}, {2, u"+++"_s, 1}, // and stays 1
        {300, u"*"_s, 300},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.keys.toStdString());
        Map->sSetViewData(300, 300, c.start);
        for (QChar key : c.keys)
            Map->KeyChar(key);
        EXPECT_EQ(Map->Zoom(), c.zoom);
        EXPECT_FLOAT_EQ(Map->Scale(), float(H) / float(c.zoom));
        // The centre stays where it was.
        EXPECT_EQ(Map->CentreX(), 300.0);
        EXPECT_EQ(Map->CentreY(), 300.0);
        EXPECT_EQ(State.MapZoom, c.zoom);
    }
}

TEST_F(GalaxyMapTest, the_wheel_zooms_around_the_pointer_and_the_star_under_it_stays_there) {
    struct Case {
        qint32 extent; // stars at (0, 0) and (extent, extent), the view centred between them
        qint32 zoom;
        qint32 starX, starY; // the star under the pointer
        int step, notches;
        qint32 zoomAfter;
    };
    const Case cases[] = {
        {600, 200, 380, 250, WheelStep::Towards, 10, 83},
        {600, 200, 200, 350, WheelStep::Away, 3, 260},
        {600, 20, 296, 305, WheelStep::Towards, 8, 10}, // 10 pixels a unit and more
        {60000, 12000, 35000, 26000, WheelStep::Towards, 30, 882},
        {60000, 12000, 25000, 33000, WheelStep::Towards, 50, 153},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.zoom << " at " << c.starX << "," << c.starY);
        SetStars({Star(0, 0), Star(c.extent, c.extent), Star(c.starX, c.starY)}, c.extent / 2,
                 c.extent / 2);
        Map->sSetViewData(c.extent / 2, c.extent / 2, c.zoom);
        const auto drawnAt = [this](qint32 x, qint32 y) {
            return QPointF(double(Map->ScreenXOf(x) - Map->OffsetX(Map->HScroll1().Value)),
                           double(Map->ScreenYOf(y) - Map->OffsetY(Map->VScroll1().Value)));
        };
        // The pointer on the star's point: where it is drawn, to a pixel.
        const QPointF pointer(Map->PlaceX(c.starX, Map->HScroll1().Value),
                              Map->PlaceY(c.starY, Map->VScroll1().Value));
        ASSERT_TRUE(pointer.x() >= 0 && pointer.x() <= W && pointer.y() >= 0 && pointer.y() <= H);
        ASSERT_LE(std::abs(drawnAt(c.starX, c.starY).x() - pointer.x()), 1.0);
        for (int i = 0; i < c.notches; ++i)
            Map->WheelStep(c.step, float(pointer.x()), float(pointer.y()));
        EXPECT_EQ(Map->Zoom(), c.zoomAfter);
        // The star's point is still under the pointer, and the star is drawn within a pixel.
        EXPECT_NEAR(Map->PlaceX(c.starX, Map->HScroll1().Value), pointer.x(), 1e-3);
        EXPECT_NEAR(Map->PlaceY(c.starY, Map->VScroll1().Value), pointer.y(), 1e-3);
        const QPointF now = drawnAt(c.starX, c.starY);
        EXPECT_LE(std::abs(now.x() - pointer.x()), 1.0);
        EXPECT_LE(std::abs(now.y() - pointer.y()), 1.0);
        EXPECT_EQ(Map->HitStar(Map->HScroll1().Value, Map->VScroll1().Value,
                               galaxymap::Nearest(pointer.x()), galaxymap::Nearest(pointer.y())),
                  3);
        // The stored view follows the visible one, to a bar step.
        EXPECT_EQ(State.MapZoom, c.zoomAfter);
        EXPECT_NEAR(State.MapX, Map->CentreX(), 1.5);
        EXPECT_NEAR(State.MapY, Map->CentreY(), 1.5);
    }
}

TEST_F(GalaxyMapNavigation, a_zoom_out_near_the_edge_stops_the_centre_at_the_bars_end) {
    // Zooming out moves the centre away from the pointer: with the pointer at the left edge
    // and the centre near the right end of the stars, the centre would pass the end; it stops
    // there, on a whole step.
    Map->sSetViewData(580, 300, 200);
    for (int i = 0; i < 6; ++i)
        Map->WheelStep(WheelStep::Away, 0, 100);
    EXPECT_EQ(Map->Zoom(), 338);
    EXPECT_EQ(Map->HScroll1().Value, 200);
    EXPECT_EQ(Map->CentreX(), 600.0);
    EXPECT_EQ(Map->CentreY(), 300.0);
    // A star chosen afterwards centres the view on whole steps again.
    Map->WheelStep(WheelStep::Towards, 37, 61);
    Map->SetListIndex(2);
    EXPECT_EQ(Map->CentreX(), 600.0);
    EXPECT_EQ(Map->CentreY(), 600.0);
}

TEST_F(GalaxyMapNavigation, a_move_of_20_pixels_is_a_drag_and_never_a_click) {
    struct Case {
        float dx, dy;
        bool click;
    };
    const Case cases[] = {{19, 0, true},    {20, 0, false},   {0, 19, true}, {0, -20, false},
                          {-19, -19, true}, {19.5f, 0, true}, {0, 0, true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.dx << "," << c.dy);
        EXPECT_EQ(Clicked(150, 100, c.dx, c.dy), c.click);
        EXPECT_FALSE(Map->Dragged());
        EXPECT_FALSE(Map->ButtonHeld());
    }
}

TEST_F(GalaxyMapNavigation, dragging_moves_the_centre_against_the_pointer_within_the_bars) {
    Map->Press(150, 100);
    Map->Move(180, 100); // 30 pixels right: 10 bar units left
    EXPECT_EQ(Map->HScroll1().Value, 90);
    EXPECT_EQ(Map->VScroll1().Value, 100);
    Map->Move(180, 70);
    EXPECT_EQ(Map->VScroll1().Value, 110);
    Map->Move(550, 70); // −33 lies outside the bar: that bar keeps its value
    EXPECT_EQ(Map->HScroll1().Value, 90);
    EXPECT_EQ(Map->VScroll1().Value, 110);
    Map->Release(550, 70, 1);
    EXPECT_TRUE(Clicks.empty());
    EXPECT_EQ(State.MapX, 270);
    EXPECT_EQ(State.MapY, 330);
}

TEST_F(GalaxyMapTest, a_click_picks_the_earlier_of_two_overlapping_stars) {
    // sx = X and sy = Y + 1: the stars are at (150, 101) and (154, 101).
    SetStars({Star(150, 100), Star(154, 100)}, 150, 100);
    struct Case {
        float x, y;
        qint32 star;
        qint32 mapX, mapY;
    };
    const Case cases[] = {{152, 101, 1, 152, 100},
                          {157, 101, 2, 157, 100},
                          {160, 101, 0, 160, 100},
                          {152, 107, 0, 152, 106},
                          {152.5f, 101.5f, 1, 152, 100}}; // halves to even
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        Clicks.clear();
        Map->Press(c.x, c.y);
        Map->Release(c.x, c.y, 1);
        ASSERT_EQ(Clicks.size(), 1u);
        EXPECT_EQ(Clicks[0], (StarClickArgs{c.star, 1, {}, c.mapX, c.mapY}));
        if (c.star > 0) {
            EXPECT_EQ(Map->ListIndex(), c.star);
        }
    }
    // The selection shows at once, without moving the view.
    EXPECT_EQ(Map->HScroll1().Value, 50);
    EXPECT_EQ(Only(StarPass(), u"DrawEllipse"_s).size(), 1u);
}

TEST_F(GalaxyMapTest, a_right_or_middle_click_never_selects) {
    SetStars({Star(150, 100), Star(154, 100)}, 150, 100);
    for (int button : {2, 4}) {
        SCOPED_TRACE(button);
        Clicks.clear();
        Map->Press(152, 101);
        Map->Release(152, 101, button);
        ASSERT_EQ(Clicks.size(), 1u);
        EXPECT_EQ(Clicks[0], (StarClickArgs{0, qint16(button), {}, 152, 100}));
        EXPECT_EQ(Map->ListIndex(), 0);
    }
}

TEST_F(GalaxyMapTest, a_right_click_lists_the_fleets_under_the_pointer) {
    SetStars({Star(150, 100), Star(154, 100)}, 150, 100);
    State.FleetLoadTime = Clock.Seconds - 10;
    // All at (150, 100) on the map, that is (150, 101) in the view.
    State.OwnFleetList.Append(Flying(0, 150, 100, 300, 100, 1000, 1000)); // in orbit: not listed
    State.OwnFleetList.Append(Flying(1, 150, 100, 300, 100, 1000, 1000)); // 1.5 pixels on
    State.OwnFleetList.Append(Flying(1, 400, 400, 150, 100, 5, 1000));    // arrived
    ForeignFleetRecord inOrbit = Flying(0, 150, 100, 0, 0, 0, 0);
    State.ForeignFleetList.Append(inOrbit); // not drawn, but listed
    ForeignFleetRecord far = Flying(1, 400, 400, 0, 0, 0, 0);
    State.ForeignFleetList.Append(far);
    DriftingFleetRecord drifting;
    drifting.X = 150;
    drifting.Y = 100;
    State.DriftingFleetList.Append(drifting);

    struct Case {
        float x, y;
        QString fleets;
    };
    // The square reaches 10 pixels from (x − 5, y − 3) of each fleet's point.
    const Case cases[] = {{145, 98, u"2:1:3:1:1:2:1:3:"_s},
                          {135, 108, u"3:1:1:2:1:3:"_s}, // fleet 2 is 1.5 pixels further on
                          {156.5f, 98, u"2:1:"_s},
                          {158, 98, {}}};
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        Clicks.clear();
        Map->Press(c.x, c.y);
        Map->Release(c.x, c.y, 2);
        ASSERT_EQ(Clicks.size(), 1u);
        EXPECT_EQ(Clicks[0].sFloteData, c.fleets);
        EXPECT_EQ(Clicks[0].sStarIndex, 0);
    }
    // A left click reports no fleets.
    Clicks.clear();
    Map->Press(145, 98);
    Map->Release(145, 98, 1);
    ASSERT_EQ(Clicks.size(), 1u);
    EXPECT_TRUE(Clicks[0].sFloteData.isEmpty());
    EXPECT_EQ(Clicks[0].sStarIndex, 1);
}

TEST_F(GalaxyMapNavigation, set_view_data_takes_a_zoom_above_0_and_a_centre_above_0) {
    struct Case {
        qint32 x, y, zoom;
        qint32 h, v, expectZoom;
    };
    const Case cases[] = {
        {0, 500, 100, 100, 100, 100}, // only the zoom: the centre needs both coordinates
        {300, 150, -1, 100, 50, 200}, // only the centre
        {301, 152, 0, 100, 51, 200},  // nearest of x / 3
        {700, 150, -5, 100, 50, 200}, // x / 3 outside the bar: only y is applied
        {-3, 150, 150, 100, 100, 150},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " zoom " << c.zoom);
        Map->sSetViewData(300, 300, 200);
        Map->sSetViewData(c.x, c.y, c.zoom);
        EXPECT_EQ(Map->HScroll1().Value, c.h);
        EXPECT_EQ(Map->VScroll1().Value, c.v);
        EXPECT_EQ(Map->Zoom(), c.expectZoom);
        EXPECT_EQ(State.MapX, 3 * c.h);
        EXPECT_EQ(State.MapY, 3 * c.v);
        EXPECT_EQ(State.MapZoom, c.expectZoom);
    }
}

TEST_F(GalaxyMapTest, the_stored_view_is_taken_over_once_and_then_follows_the_map) {
    State.MapX = 1234;
    State.MapY = 99999; // beyond the list: that axis is not applied
    State.MapZoom = 150;
    Map->Resize(W, H); // redraws before any list: the settings stay
    EXPECT_EQ(State.MapX, 1234);
    StarCatalogue list;
    list.Append(Star(0, 0));
    list.Append(Star(3000, 3000));
    State.StarList = list;
    Map->sSetPlans();
    EXPECT_EQ(Map->HScroll1().Value, 411);
    EXPECT_EQ(Map->VScroll1().Value, 1); // kept, clamped into the new range
    EXPECT_EQ(Map->Zoom(), 150);
    EXPECT_EQ(State.MapX, 1234); // restoring is not a change of the view
    Map->KeyChar(u'+');
    EXPECT_EQ(State.MapX, 1233);
    EXPECT_EQ(State.MapY, 3);
    EXPECT_EQ(State.MapZoom, 138); // a step of 150 × 275 / 300
    // A later list keeps the current view.
    Map->sSetPlans();
    EXPECT_EQ(Map->HScroll1().Value, 411);
    EXPECT_EQ(Map->Zoom(), 138);
}

TEST_F(GalaxyMapTest, a_stored_zoom_of_0_becomes_1) {
    State.MapZoom = 0;
    SetStars({Star(100, 100)}, 99, 99);
    EXPECT_EQ(Map->Zoom(), 1);
}

TEST_F(GalaxyMapNavigation, writing_the_list_index_selects_and_centres) {
    Map->SetListIndex(2);
    EXPECT_EQ(Map->ListIndex(), 2);
    EXPECT_EQ(Map->HScroll1().Value, 200);
    EXPECT_EQ(Map->VScroll1().Value, 200);
    EXPECT_EQ(State.MapX, 600);
    // An index without a star selects nothing visible and leaves the view.
    Map->SetListIndex(7);
    EXPECT_EQ(Map->ListIndex(), 7);
    EXPECT_EQ(Map->HScroll1().Value, 200);
    EXPECT_TRUE(Only(StarPass(), u"DrawEllipse"_s).empty());
}

TEST_F(GalaxyMapNavigation, a_bar_moved_by_the_user_redraws_and_is_stored) {
    const SurfaceHandle before = Map->StarLayer();
    Map->SetHScroll(150);
    EXPECT_NE(Map->StarLayer(), before);
    EXPECT_EQ(State.MapX, 450);
    Map->SetVScroll(500); // outside the bar
    EXPECT_EQ(Map->VScroll1().Value, 100);
}
