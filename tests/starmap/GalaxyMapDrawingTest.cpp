#include "GalaxyMapFixture.h"

#include <cmath>
#include <cstdlib>
#include <random>

using namespace Qt::Literals::StringLiterals;

namespace {

StarRecord Styled(qint32 x, qint32 own, quint8 kind, bool explored, qint32 marker = 0,
                  bool beacon = false) {
    StarRecord s;
    s.X = x;
    s.Y = 100;
    s.OwnFlags = own;
    s.StarKind = kind;
    s.Explored = explored;
    s.Marker = marker;
    s.Beacon = beacon;
    return s;
}

FleetRecord OwnFleet(qint32 state, qint32 remaining, qint32 flight, qint32 targetX = 200,
                     qint32 targetY = 150) {
    FleetRecord f;
    f.Number = 812;
    f.State = state;
    f.LocationX = 100;
    f.LocationY = 100;
    f.TargetX = targetX;
    f.TargetY = targetY;
    f.RemainingTime = remaining;
    f.FlightTime = flight;
    return f;
}

} // namespace

TEST_F(GalaxyMapTest, picks_the_first_picture_rule_that_applies_own_mark_first) {
    SetStars({Styled(100, 1, 2, true),          // own wins over the red kind
              Styled(120, 0, 2, true, 1, true), // a marker wins over a beacon
              Styled(140, 0, 2, false),         // 8 pixels, 3 up and left
              Styled(160, 0, 1, true), Styled(180, 0, 1, false),
              Styled(200, 0, 0, true, 0, true), // beacon mark
              Styled(220, 0, 0, false, 3),      // any marker of 1 or more
              Styled(240, 2, 1, false),         // only OwnFlags 1 is the own mark
              Styled(260, 0, 7, true)},         // an unknown kind is ordinary
             180, 99);
    ASSERT_EQ(Map->HScroll1().Value, 60);
    ASSERT_EQ(Map->VScroll1().Value, 33);
    Map->Redraw();
    // sx = X − 30, sy = 101.
    EXPECT_EQ(Pictures(StarPass()),
              (QStringList{u"R103 at 64,95 size 12x12"_s, u"R107 at 85,96 size 10x10"_s,
                           u"RSL at 89,100 size 3x3"_s, u"R106 at 107,98 size 8x8"_s,
                           u"R105 at 125,96 size 10x10"_s, u"R104 at 147,98 size 6x6"_s,
                           u"R102 at 165,96 size 10x10"_s, u"RSM at 169,100 size 3x3"_s,
                           u"R101 at 187,98 size 6x6"_s, u"RSL at 189,100 size 3x3"_s,
                           u"R104 at 207,98 size 6x6"_s, u"R102 at 225,96 size 10x10"_s}));
    for (const auto &c : Only(StarPass(), u"DrawPicture"_s))
        EXPECT_EQ(c.Mode, 0);
}

TEST_F(GalaxyMapTest, draws_labels_only_below_zoom_300) {
    struct Case {
        qint32 zoom;
        qint32 mode;
        QString text; // empty: no label
        float x;
    };
    // At 275 the star (100, 100) sits at (151, 101); a character is 7 pixels wide.
    const Case cases[] = {
        {300, 1, {}, 0},          {300, 2, {}, 0},        {275, 0, {}, 0},
        {275, 1, u"Vega"_s, 137}, {275, 2, u"57"_s, 145}, {275, 3, {}, 0},
    };
    SetStars({Star(100, 100, 57, u"Vega"_s), Star(130, 130, 58, {})}, 99, 99);
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "zoom " << c.zoom << " mode " << c.mode);
        State.StarLabelMode = c.mode;
        Map->sSetViewData(0, 0, c.zoom);
        const auto texts = Only(StarPass(), u"DrawText"_s);
        if (c.text.isEmpty()) {
            EXPECT_TRUE(texts.empty());
            continue;
        }
        ASSERT_EQ(texts.size(), c.mode == 2 ? 2u : 1u); // the nameless star has a number only
        EXPECT_EQ(texts[0].Text, c.text);
        EXPECT_FLOAT_EQ(texts[0].X1, c.x);
        EXPECT_FLOAT_EQ(texts[0].Y1, 83);
        EXPECT_EQ(texts[0].X2, 0);
        EXPECT_EQ(texts[0].Y2, 0);
        EXPECT_EQ(texts[0].Font, u"Tahoma"_s);
        EXPECT_EQ(texts[0].Size, 12);
        EXPECT_FALSE(texts[0].Bold || texts[0].Underline || texts[0].Italic);
        EXPECT_EQ(texts[0].Colour, WinRgb(255, 255, 255));
    }
}

TEST_F(GalaxyMapTest, draws_stars_on_the_edges_and_skips_those_beyond) {
    // sx = X + 45, sy = Y + 1.
    SetStars({Star(255, 100), Star(-46, 100), Star(-45, 100), Star(105, 199), Star(105, -2),
              Star(105, -1)},
             105, 99);
    ASSERT_EQ(Map->HScroll1().Value, 35);
    ASSERT_EQ(Map->VScroll1().Value, 33);
    Map->Redraw();
    EXPECT_EQ(Pictures(StarPass()),
              (QStringList{u"R101 at 297,98 size 6x6"_s, u"R101 at -3,98 size 6x6"_s,
                           u"R101 at 147,197 size 6x6"_s, u"R101 at 147,-3 size 6x6"_s}));
}

TEST_F(GalaxyMapTest, rings_the_selected_star_and_keeps_the_index_over_a_new_list) {
    SetStars({Star(100, 100), Star(120, 100)}, 99, 99);
    Map->SetListIndex(2); // centres on (120, 100): h 40, v 33
    EXPECT_EQ(Map->HScroll1().Value, 40);
    auto ellipses = Only(StarPass(), u"DrawEllipse"_s);
    ASSERT_EQ(ellipses.size(), 1u);
    EXPECT_EQ(ellipses[0].Line.section(u' ', 2), u"142,93-158,109 #FFFF00"_s);

    // A stored centre outside the new list's extent is not applied: the view keeps its own.
    SetStars({Star(100, 100), Star(140, 100)}, 0, 0);
    Map->Redraw();
    ellipses = Only(StarPass(), u"DrawEllipse"_s);
    ASSERT_EQ(ellipses.size(), 1u);
    EXPECT_EQ(ellipses[0].Line.section(u' ', 2), u"162,93-178,109 #FFFF00"_s);
}

TEST_F(GalaxyMapTest, leaves_fleets_in_orbit_out_and_always_draws_drifting_ones) {
    State.OwnFleetList.Append(OwnFleet(0, 50, 100));
    ForeignFleetRecord foreign = OwnFleet(0, 50, 100);
    State.ForeignFleetList.Append(foreign);
    DriftingFleetRecord drifting;
    drifting.X = 100;
    drifting.Y = 100;
    State.DriftingFleetList.Append(drifting);
    SetStars({Star(100, 100)}, 99, 99);
    Map->Paint();
    const auto pass = FleetPass();
    // (100, 100) is at (151, 101); 151 − 7.5 = 143.5 and 101 − 4.5 = 96.5 round to even.
    EXPECT_EQ(Pictures(pass), QStringList{u"SHHEL at 144,96 size 15x9"_s});
    const auto lines = Only(pass, u"DrawLine"_s);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].Line.section(u' ', 2), u"151,101-151,101 #FF00FF w1"_s);
}

TEST_F(GalaxyMapTest, places_a_flying_fleet_by_its_timer) {
    struct Case {
        const char *what;
        float loadTime; // the clock stands at 36000
        FleetRecord fleet;
        QString picture;
        QString flown; // start to current point
        QString ahead; // current to end point
    };
    // Location (100, 100) is at (151, 101), target (200, 150) at (251, 151).
    const Case cases[] = {
        {"half way", 36000, OwnFleet(2, 100, 200), u"SHMY at 196,123 size 10x6"_s,
         u"151,101-201,126 #00FF00 w1"_s, u"201,126-251,151 #FFFF00 w1"_s},
        {"run out since the load", 35850, OwnFleet(2, 100, 200), u"SHMY at 246,148 size 10x6"_s,
         u"151,101-251,151 #00FF00 w1"_s, u"251,151-251,151 #FFFF00 w1"_s},
        {"no flight time", 36000, OwnFleet(2, 100, 0), u"SHMY at 246,148 size 10x6"_s,
         u"151,101-251,151 #00FF00 w1"_s, u"251,151-251,151 #FFFF00 w1"_s},
        {"no destination", 36000, OwnFleet(2, 100, 200, 0, 0), u"SHMY at 146,98 size 10x6"_s,
         u"151,101-151,101 #00FF00 w1"_s, u"151,101-151,101 #FFFF00 w1"_s},
        {"loaded at 23:59:50, now 00:00:10 (20 s of 100)", -1, OwnFleet(2, 100, 100),
         u"SHMY at 166,108 size 10x6"_s, u"151,101-171,111 #00FF00 w1"_s,
         u"171,111-251,151 #FFFF00 w1"_s},
    };
    SetStars({Star(100, 100)}, 99, 99);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        State.OwnFleetList = {};
        State.OwnFleetList.Append(c.fleet);
        if (c.loadTime < 0) {
            State.FleetLoadTime = 86390;
            Clock.Seconds = 10;
        } else {
            State.FleetLoadTime = c.loadTime;
            Clock.Seconds = 36000;
        }
        Surface->Clear();
        Map->sRePaintByTimer();
        const auto pass = FleetPass();
        EXPECT_EQ(Pictures(pass), QStringList{c.picture});
        const auto lines = Only(pass, u"DrawLine"_s);
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_EQ(lines[0].Line.section(u' ', 2), c.flown);
        EXPECT_EQ(lines[1].Line.section(u' ', 2), c.ahead);
    }
}

TEST_F(GalaxyMapTest, draws_foreign_fleets_in_their_colours_with_numbers_when_asked) {
    State.FleetLoadTime = Clock.Seconds;
    State.ShowFleetNumbers = true;
    ForeignFleetRecord foreign = OwnFleet(3, 100, 200);
    State.ForeignFleetList.Append(foreign);
    DriftingFleetRecord drifting;
    drifting.Number = 5;
    drifting.X = 100;
    drifting.Y = 100;
    drifting.TargetX = 200;
    drifting.TargetY = 150;
    State.DriftingFleetList.Append(drifting);
    SetStars({Star(100, 100)}, 99, 99);
    Map->Paint();
    const auto pass = FleetPass();
    EXPECT_EQ(Pictures(pass),
              (QStringList{u"SHNOMY at 196,123 size 10x6"_s, u"SHHEL at 144,96 size 15x9"_s}));
    QStringList lines;
    for (const auto &c : Only(pass, u"DrawLine"_s))
        lines << c.Line.section(u' ', 2);
    EXPECT_EQ(lines, (QStringList{u"151,101-201,126 #0000FF w1"_s, u"201,126-251,151 #FFFF00 w1"_s,
                                  u"151,101-251,151 #FF00FF w1"_s}));
    // "812" is 21 pixels wide: 201 − 10.5 + 1; "5" is 7: 151 − 3.5 + 1.
    const auto texts = Only(pass, u"DrawText"_s);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].Text, u"812"_s);
    EXPECT_FLOAT_EQ(texts[0].X1, 191.5f);
    EXPECT_FLOAT_EQ(texts[0].Y1, 130);
    EXPECT_EQ(texts[1].Text, u"5"_s);
    EXPECT_FLOAT_EQ(texts[1].X1, 148.5f);
    EXPECT_FLOAT_EQ(texts[1].Y1, 105);
}

TEST_F(GalaxyMapTest, fleets_go_over_a_copy_of_the_star_layer_into_the_window) {
    SetStars({Star(100, 100)}, 99, 99);
    Map->Redraw();
    const SurfaceHandle layer = Map->StarLayer();
    ASSERT_NE(layer, 0);
    Surface->Clear();
    Map->sRePaintByTimer();
    // The timer's pass leaves the star layer alone: nothing but the copy reads it.
    QStringList ops;
    for (const auto &c : Surface->Calls)
        if (c.Op != u"LoadPicture")
            ops << c.Op;
    EXPECT_EQ(ops, (QStringList{u"CreateSurface"_s, u"CopyToSurface"_s, u"CopyToWindow"_s,
                                u"ReleaseSurface"_s}));
    EXPECT_EQ(Surface->Calls.front().Window, &Window);
    EXPECT_EQ(Surface->CallsOf(u"CopyToSurface"_s)[0].Surface, layer);
    EXPECT_EQ(Surface->LiveSurfaces(), 1);
    Map.reset();
    EXPECT_EQ(Surface->LiveSurfaces(), 0);
}

TEST_F(GalaxyMapTest, a_missing_picture_ends_the_pass_but_the_result_is_still_shown) {
    // Only R101 exists. The second star needs R102, or it has R101 and a mark that is missing:
    // then its own picture is drawn first. The third star is never drawn.
    StarRecord explored = Star(110, 100);
    explored.Explored = true;
    StarRecord beacon = Star(110, 100);
    beacon.Beacon = true;
    StarRecord marked = Star(110, 100);
    marked.Marker = 1;
    const struct {
        StarRecord Second;
        size_t Drawn; // pictures in each of the two redraws of sSetPlans
    } cases[] = {{explored, 1}, {beacon, 2}, {marked, 2}};
    for (const auto &c : cases) {
        auto partial = std::make_unique<RecordingSurface>();
        RecordingSurface *recorder = partial.get();
        recorder->AddPicture(GalaxyMapPicture::PathOf(GalaxyMapPicture::R101), 6, 6);
        Map.reset(); // the old layer belongs to the old surface
        State.DrawingSurface = std::move(partial);
        Map = std::make_unique<GalaxyMap>(MapSectionPartsOf(State), &Window);
        Map->Resize(W, H);
        State.OwnFleetList = {};
        State.OwnFleetList.Append(OwnFleet(2, 100, 200));
        State.StarList = {};
        for (const StarRecord &s : {Star(100, 100), c.Second, Star(120, 100)})
            State.StarList.Append(s);
        State.MapX = State.MapY = 99;
        recorder->Clear();
        Map->sSetPlans();
        EXPECT_EQ(recorder->CallsOf(u"DrawPicture"_s).size(), 2 * c.Drawn);
        EXPECT_EQ(recorder->CallsOf(u"CopyToSurface"_s).size(), 4u);
        EXPECT_EQ(recorder->CallsOf(u"CopyToWindow"_s).size(), 2u);
        EXPECT_EQ(recorder->LiveSurfaces(), 1);
    }
}

TEST_F(GalaxyMapTest, an_empty_catalogue_gives_a_black_map_with_fleets_only) {
    DriftingFleetRecord drifting;
    drifting.X = 100;
    drifting.Y = 100;
    State.DriftingFleetList.Append(drifting);
    SetStars({}, 0, 0);
    EXPECT_EQ(Map->HScroll1().Min, 33333);
    EXPECT_EQ(Map->HScroll1().Max, 0);
    EXPECT_EQ(Map->VScroll1().Min, 33333);
    EXPECT_EQ(Map->VScroll1().Max, 0);
    Map->Redraw();
    EXPECT_TRUE(Pictures(StarPass()).isEmpty());
    EXPECT_EQ(Pictures(FleetPass()).size(), 1);
}

TEST_F(GalaxyMapTest, before_the_first_list_the_bars_hold_one_value) {
    EXPECT_EQ(Map->HScroll1().Min, 1);
    EXPECT_EQ(Map->HScroll1().Max, 1);
    EXPECT_EQ(Map->VScroll1().Value, 1);
}

TEST_F(GalaxyMapTest, without_a_drawing_surface_nothing_is_drawn_and_nothing_fails) {
    Map.reset();
    State.DrawingSurface.reset();
    Map = std::make_unique<GalaxyMap>(MapSectionPartsOf(State), &Window);
    Map->StarClick = [this](const StarClickArgs &c) {
        Clicks.push_back(c);
    };
    Map->Resize(W, H);
    State.StarList.Append(Star(100, 100));
    Map->sSetPlans();
    Map->sRePaintByTimer();
    Map->KeyChar(u'+');
    Map->Press(10, 10);
    Map->Release(10, 10, 2);
    EXPECT_EQ(Map->StarLayer(), 0);
    EXPECT_EQ(Clicks.size(), 1u);
}

// A map of many stars, most of them out of view, so the layer and the hit test ask the
// catalogue's grid: both must give what a test of every star in list order gives, at the
// view's edges and across the grid's cells, for every scroll position tried.
TEST_F(GalaxyMapTest, a_dense_map_draws_and_picks_as_a_test_of_every_star_in_order) {
    std::mt19937 rng(11);
    std::vector<StarRecord> stars;
    for (int i = 0; i < 6000; ++i) {
        // Every tenth star on a point another one has, so stars overlap wholly.
        if (i % 10 == 9)
            stars.push_back(stars[rng() % stars.size()]);
        else
            stars.push_back(Star(int(rng() % 4001) - 2000, int(rng() % 3001) - 1500, i + 1));
    }
    SetStars(stars, 0, 0);
    ASSERT_EQ(Map->Scale(), 1.0f);
    for (const auto &[h, v] : {std::pair(0, 0), std::pair(100, -50), std::pair(-333, 333),
                               std::pair(600, 450), std::pair(-650, -500)}) {
        SCOPED_TRACE(std::to_string(h) + ", " + std::to_string(v));
        Map->SetHScroll(h);
        Map->SetVScroll(v);
        ASSERT_EQ(Map->HScroll1().Value, h);
        ASSERT_EQ(Map->VScroll1().Value, v);
        Map->Redraw();
        // sx = X + 150 − 3h, sy = Y + 100 − 3v.
        QStringList inView;
        for (const StarRecord &s : stars) {
            const int sx = s.X + W / 2 - 3 * h, sy = s.Y + H / 2 - 3 * v;
            if (sx >= 0 && sx <= W && sy >= 0 && sy <= H)
                inView << u"R101 at %1,%2 size 6x6"_s.arg(sx - 3).arg(sy - 3);
        }
        EXPECT_GT(inView.size(), 5);
        EXPECT_EQ(Pictures(StarPass()), inView);

        for (int k = 0; k < 300; ++k) {
            const qint32 px = qint32(rng() % (W + 20)) - 10, py = qint32(rng() % (H + 20)) - 10;
            qint32 first = 0;
            for (size_t i = 0; i < stars.size() && first == 0; ++i)
                if (std::abs(stars[i].X + W / 2 - 3 * h - px) < 6 &&
                    std::abs(stars[i].Y + H / 2 - 3 * v - py) < 6)
                    first = qint32(i) + 1;
            ASSERT_EQ(Map->HitStar(h, v, px, py), first) << px << "," << py;
        }
    }

    // Zoomed out, then in and out again: every star in view, each tested in turn at the
    // positions of the zoom that is shown.
    for (const qint32 zoom : {8000, 200, 9000}) {
        SCOPED_TRACE(zoom);
        Map->sSetViewData(0, 0, zoom);
        Map->Redraw();
        const double scale = Map->Scale();
        const auto nearest = [](double value) {
            return qint64(std::nearbyint(value));
        };
        const qint64 ox = nearest(3.0 * Map->HScroll1().Value * scale);
        const qint64 oy = nearest(3.0 * Map->VScroll1().Value * scale);
        QStringList inView;
        for (const StarRecord &s : stars) {
            const qint64 sx = nearest(scale * s.X + W / 2.0) - ox;
            const qint64 sy = nearest(scale * s.Y + H / 2.0) - oy;
            if (sx >= 0 && sx <= W && sy >= 0 && sy <= H)
                inView << u"R101 at %1,%2 size 6x6"_s.arg(sx - 3).arg(sy - 3);
        }
        EXPECT_EQ(Pictures(StarPass()), inView);
        if (zoom > 200) {
            EXPECT_EQ(inView.size(), qsizetype(stars.size()));
        }
    }
}
