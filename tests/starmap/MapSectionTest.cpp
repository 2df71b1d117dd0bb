#include "starmap/MapSection.h"
#include "app/AppState.h"
#include "app/MapSectionPartsOf.h"
#include "components/WindowCanvas.h"
#include "starmap/GalaxyMap.h"
#include "starmap/MapSectionTexts.h"
#include "starmap/Probe.h"
#include "starmap/StarsList.h"
#include "support/FakeClock.h"
#include "support/FakeTransport.h"
#include "support/RecordingSurface.h"
#include "support/ScriptedPrompts.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace {
// Texts compared as UTF-8, so a failure shows them readably.
std::string U8(const QString &text) {
    return text.toStdString();
}
} // namespace

namespace {

StarRecord Star(qint32 x, qint32 y, qint32 number, const QString &name, bool beacon = false) {
    StarRecord s;
    s.X = x;
    s.Y = y;
    s.Number = number;
    s.Name = name;
    s.Beacon = beacon;
    return s;
}

ForeignFleetRecord Fleet(const QString &name, qint32 number, qint32 state, qint32 remaining) {
    ForeignFleetRecord f;
    f.Name = name;
    f.Number = number;
    f.State = state;
    f.RemainingTime = remaining;
    f.FlightTime = 200;
    return f;
}

DriftingFleetRecord Drift(const QString &name, qint32 number, qint32 x, qint32 y,
                          qint32 targetX = 0, qint32 targetY = 0) {
    DriftingFleetRecord d;
    d.Name = name;
    d.Number = number;
    d.X = x;
    d.Y = y;
    d.TargetX = targetX;
    d.TargetY = targetY;
    return d;
}

// The three views' core objects as the section's widgets hold them: a 300 × 200 map (zoom
// 200: one map unit per pixel, centred on the stored view) and a 220 × 70 list (five rows).
class MapSectionTest : public ::testing::Test {
protected:
    MapSectionTest() {
        auto surface = std::make_unique<RecordingSurface>();
        Surface = surface.get();
        State.DrawingSurface = std::move(surface);
        State.MapZoom = 200;
        State.MapX = 300;
        State.MapY = 300;
        MapWindow.Resize(300, 200);
        ListWindow.Resize(220, 70);
        Map = std::make_unique<GalaxyMap>(MapSectionPartsOf(State), &MapWindow);
        Map->Resize(300, 200);
        List = std::make_unique<StarsList>(State, State.components(), &ListWindow);
        List->Resize(220, 70);
        Section = std::make_unique<MapSection>(MapSectionPartsOf(State), *Map, *List);
        Section->SetPanelText = [this](const QString &text) {
            Panel = text;
        };
        Section->PanelTextFor = [](qint32 index, qint32 slot) {
            return u"star %1 slot %2"_s.arg(index).arg(slot);
        };
        Section->Popup = [this](const QString &text) {
            Popups.push_back(text);
        };
        // The section's widget connects the views' events the same way.
        Map->StarClick = [this](const StarClickArgs &c) {
            Section->StarClick(c);
        };
        List->ItemClick = [this](qint32 i) {
            Section->ItemClick(i);
        };

        // 20 stars along a diagonal, 30 units apart; star 10 (300, 300) is a beacon.
        for (qint32 i = 1; i <= 20; ++i)
            State.StarList.Append(Star(30 * i, 30 * i, 100 + i, u"S%1"_s.arg(i), i == 10));
        Section->sSetAllStars();
    }
    ~MapSectionTest() override {
        Section.reset();
        List.reset();
        Map.reset();
    }

    // A click on the map at the pixel of map point (x, y), wherever the view is centred.
    void ClickAt(qint32 x, qint32 y, int button) {
        const float px = float(x - 3 * Map->HScroll1().Value + 150);
        const float py = float(y - 3 * Map->VScroll1().Value + 100);
        Map->Press(px, py);
        Map->Release(px, py, button);
    }

    FakeClock Clock;
    ScriptedPrompts Prompts;
    AppState State{Clock, Prompts};
    RecordingSurface *Surface = nullptr;
    WindowCanvas MapWindow;
    WindowCanvas ListWindow;
    std::unique_ptr<GalaxyMap> Map;
    std::unique_ptr<StarsList> List;
    std::unique_ptr<MapSection> Section;
    QString Panel = u"(untouched)"_s;
    std::vector<QString> Popups;
};

} // namespace

TEST(DescribeFleetsTest, writes_each_fleet_by_its_kind) {
    FakeClock clock;
    ScriptedPrompts prompts;
    AppState state(clock, prompts);
    state.FleetLoadTime = clock.Seconds - 5; // 5 seconds since the fleets came

    FleetRecord alpha;
    static_cast<ForeignFleetRecord &>(alpha) = Fleet(u"Alpha"_s, 812, 2, 100);
    alpha.LocationName = u"Vega"_s;
    alpha.LocationPlanet = 3;
    alpha.LocationStar = 57;
    alpha.LocationX = 980;
    alpha.LocationY = 455;
    alpha.TargetX = 1020;
    alpha.TargetY = 470;
    state.OwnFleetList.Append(FleetRecord{});
    state.OwnFleetList.Append(FleetRecord{});
    state.OwnFleetList.Append(alpha);

    ForeignFleetRecord late = Fleet(u"Raider"_s, 9, 0, 3); // its time ran out 2 seconds ago
    late.LocationX = 10;
    late.LocationY = 20;
    late.TargetName = u"Sol"_s;
    late.TargetPlanet = 5;
    late.TargetStar = 1;
    late.TargetX = 30;
    late.TargetY = 40;
    state.ForeignFleetList.Append(late);

    for (qint32 i = 1; i <= 4; ++i)
        state.DriftingFleetList.Append(Drift({}, i, 0, 0));
    state.DriftingFleetList.Append(Drift(u"Hulk"_s, 5, 100, 200, 300, 400));
    state.DriftingFleetList.Append(Drift({}, 6, 0, 0));
    state.DriftingFleetList.Append(Drift(u"Wreck"_s, 7, 10, 20)); // no target

    const QString alphaLine = u"Alpha (812) 0:1:35 полет: Vega:3 (57) 980-455 - 1020-470\r\n"_s;
    const struct {
        QString data;
        QString text;
    } cases[] = {
        {u"3:1:"_s, alphaLine},
        {u"1:2:"_s, u"Raider (9) - на орбите: 10-20 - Sol:5 (1) 30-40\r\n"_s},
        // Drifting fleets end without a line break: the next one follows on the same line.
        {u"5:3:7:3:"_s, u"Hulk (5) 100-200 - 300-400Wreck (7) 10-20"_s},
        {u"7:3:3:1:"_s, u"Wreck (7) 10-20"_s + alphaLine},
        // Unknown kinds, indexes outside a list and a piece without its kind add nothing.
        {u"3:4:9:1:0:2:8:3:3"_s, QString()},
        {QString(), QString()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.data.toStdString());
        EXPECT_EQ(U8(DescribeFleets(state, state.services(), c.data)), U8(c.text));
    }
}

TEST(DescribeFleetsTest, counts_the_time_left_across_midnight) {
    FakeClock clock;
    ScriptedPrompts prompts;
    AppState state(clock, prompts);
    state.ForeignFleetList.Append(Fleet(u"Night"_s, 4, 2, 100));
    const struct {
        float loaded, now;
        QString left;
    } cases[] = {
        {86390.0f, 10.0f, u"0:1:20"_s}, // loaded before midnight, shown 20 seconds later
        {100.0f, 150.0f, u"0:0:50"_s},
        {86399.0f, 86399.0f, u"0:1:40"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.now);
        state.FleetLoadTime = c.loaded;
        clock.Seconds = c.now;
        EXPECT_TRUE(DescribeFleets(state, state.services(), u"1:2:"_s)
                        .startsWith(u"Night (4) "_s + c.left + u' '))
            << U8(DescribeFleets(state, state.services(), u"1:2:"_s));
    }
}

TEST_F(MapSectionTest, a_right_click_pops_up_the_nearest_beacon_and_the_selected_star) {
    Map->SetListIndex(10); // the beacon (300, 300)
    // From (304, 304) the beacon is 5.66 away: cut to 5 in the first line, rounded to 6 in
    // the second.
    ClickAt(304, 304, 2);
    ASSERT_EQ(Popups.size(), 1u);
    EXPECT_EQ(U8(Popups[0]),
              U8(u"Ближайщий маяк к месту клика: S10:5 (110) Растояние от него: 5 сл.\r\n"
                 u"Растояние до выделенной звезды от места клика: 6 сл.\r\n"_s));
    EXPECT_EQ(Map->ListIndex(), 10); // a right click never selects
    EXPECT_EQ(U8(Panel), U8(u"(untouched)"_s));
}

TEST_F(MapSectionTest, the_pop_up_lines_depend_on_a_beacon_a_selection_and_fleets) {
    Map->SetListIndex(0);
    ClickAt(330, 330, 2); // on star 11: no selection, a beacon 42 away
    ClickAt(300, 300, 1); // a left click on a star is no pop-up
    ClickAt(290, 295, 4); // nor a middle click

    State.StarList.SetBeacon(10, false);
    Section->sSetAllStars();
    Map->SetListIndex(0);
    ClickAt(290, 295, 2); // no beacon, no selection, no fleet: nothing at all
    Map->SetListIndex(3);
    ClickAt(90, 90, 2); // no beacon, on the selected star
    ASSERT_EQ(Popups.size(), 2u);
    EXPECT_EQ(U8(Popups[0]),
              U8(u"Ближайщий маяк к месту клика: S10:5 (110) Растояние от него: 42 сл.\r\n"_s));
    EXPECT_EQ(U8(Popups[1]), U8(u"Растояние до выделенной звезды от места клика: 0 сл.\r\n"_s));
}

TEST_F(MapSectionTest, a_selection_outside_the_current_catalogue_gives_no_distance_line) {
    Map->SetListIndex(15); // in the map's copy of 20 stars
    StarCatalogue shorter;
    for (qint32 i = 1; i <= 12; ++i)
        shorter.Append(State.StarList[i]);
    State.StarList = shorter; // replaced before the map took a new copy
    ClickAt(304, 304, 2);
    ASSERT_EQ(Popups.size(), 1u);
    EXPECT_EQ(U8(Popups[0]),
              U8(u"Ближайщий маяк к месту клика: S10:5 (110) Растояние от него: 5 сл.\r\n"_s));
}

TEST_F(MapSectionTest, a_foreign_fleet_in_orbit_is_described_by_a_right_click_near_it) {
    State.StarList.SetBeacon(10, false);
    Section->sSetAllStars();
    Map->SetListIndex(0);
    State.FleetLoadTime = Clock.Seconds;
    ForeignFleetRecord inOrbit = Fleet(u"Guard"_s, 44, 0, 0);
    inOrbit.LocationName = u"S10"_s;
    inOrbit.LocationPlanet = 2;
    inOrbit.LocationStar = 110;
    inOrbit.LocationX = 300;
    inOrbit.LocationY = 300;
    State.ForeignFleetList.Append(inOrbit);
    FleetRecord ownInOrbit;
    static_cast<ForeignFleetRecord &>(ownInOrbit) = inOrbit;
    ownInOrbit.Name = u"Home"_s;
    State.OwnFleetList.Append(ownInOrbit);

    ClickAt(297, 298, 2); // the ship's icon corner is at (295, 297)
    ASSERT_EQ(Popups.size(), 1u);
    EXPECT_EQ(U8(Popups[0]), U8(u"Guard (44) 0:0:0 на орбите: S10:2 (110) 300-300 - 0-0\r\n"_s));
}

TEST_F(MapSectionTest, a_left_click_on_a_star_shows_it_in_the_panel_and_the_list) {
    ClickAt(270, 270, 1); // star 9
    EXPECT_EQ(Map->ListIndex(), 9);
    EXPECT_EQ(U8(Panel), U8(u"star 9 slot 1"_s));
    EXPECT_EQ(List->ListIndex(), 9);
    EXPECT_EQ(List->VScroll().Value, 9); // the star is the top row

    ClickAt(570, 570, 1); // star 19: past the last page's top (20 − 70 / 14 + 1 = 16)
    EXPECT_EQ(List->ListIndex(), 19);
    EXPECT_EQ(List->VScroll().Value, 16);
    EXPECT_TRUE(Popups.empty());

    Panel = u"(untouched)"_s;
    ClickAt(285, 285, 1); // empty space: nothing changes
    EXPECT_EQ(U8(Panel), U8(u"(untouched)"_s));
    EXPECT_EQ(List->ListIndex(), 19);
    EXPECT_EQ(Map->ListIndex(), 19);
}

TEST_F(MapSectionTest, a_star_chosen_in_the_list_is_selected_and_centred_on_the_map) {
    List->Release(14 * 2 + 3); // the third row from the top row 1
    EXPECT_EQ(U8(Panel), U8(u"star 3 slot 1"_s));
    EXPECT_EQ(Map->ListIndex(), 3);
    EXPECT_EQ(Map->HScroll1().Value, 30); // centred on (90, 90)
    EXPECT_EQ(Map->VScroll1().Value, 30);
    EXPECT_EQ(List->ListIndex(), 3);
}

TEST_F(MapSectionTest, item_select_and_map_index_reach_the_views_they_name) {
    Section->sItemSelect(12);
    EXPECT_EQ(U8(Panel), U8(u"star 12 slot 1"_s));
    EXPECT_EQ(List->ListIndex(), 12);
    EXPECT_EQ(List->VScroll().Value, 12);
    EXPECT_EQ(Section->MapIndex(), 12);
    EXPECT_EQ(Map->HScroll1().Value, 120);

    // The main window's "focus on my planet" moves the map only.
    Section->SetMapIndex(4);
    EXPECT_EQ(Section->MapIndex(), 4);
    EXPECT_EQ(Map->HScroll1().Value, 40);
    EXPECT_EQ(List->ListIndex(), 12);
    EXPECT_EQ(U8(Panel), U8(u"star 12 slot 1"_s));
}

TEST_F(MapSectionTest, set_all_stars_gives_both_views_a_fresh_copy) {
    State.StarList = StarCatalogue();
    State.StarList.Append(Star(1, 2, 3, u"Only"_s));
    EXPECT_EQ(Map->Stars().UpperBound(), 20);
    Section->sSetAllStars();
    EXPECT_EQ(Map->Stars().UpperBound(), 1);
    EXPECT_EQ(List->Stars().UpperBound(), 1);
    EXPECT_EQ(List->Stars()[1].Name, u"Only"_s);
}

TEST_F(MapSectionTest, the_panel_events_show_a_planet_and_pop_up_a_line) {
    Section->PlanetClick(u"12:3"_s, 1);
    EXPECT_EQ(U8(Panel), U8(u"star 12 slot 3"_s));
    Section->PlanetClick(u"7 :2x"_s, 1); // the leading numbers of the two pieces
    EXPECT_EQ(U8(Panel), U8(u"star 7 slot 2"_s));
    Section->LineRightClick(QString());
    Section->LineRightClick(u"Температура: от 0°C до 50"_s);
    ASSERT_EQ(Popups.size(), 1u);
    EXPECT_EQ(U8(Popups[0]), U8(u"Температура: от 0°C до 50"_s));
}

TEST(MapSectionLayoutTest, keeps_the_splitter_inside_the_section) {
    const struct {
        int top;
        int clamped;
    } cases[] = {{200, 200}, {595, 595}, {596, 595}, {5000, 595}, {0, 0}, {-30, 0}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.top);
        const MapSectionGeometry g = LayoutMapSection(1000, 600, c.top);
        EXPECT_EQ(g.SplitterTop, c.clamped);
        EXPECT_EQ(g.Map, QRect(0, 0, 780, 600));
        EXPECT_EQ(g.Panel, QRect(780, 0, 220, c.clamped));
        EXPECT_EQ(g.Splitter, QRect(780, c.clamped, 220, 5));
        EXPECT_EQ(g.List, QRect(780, c.clamped + 5, 220, 600 - c.clamped - 5));
    }
    // Narrower than the panel: the map gets no width; no part gets a negative size.
    const MapSectionGeometry narrow = LayoutMapSection(100, 3, 200);
    EXPECT_EQ(narrow.SplitterTop, 0);
    EXPECT_EQ(narrow.Map, QRect(0, 0, 0, 3));
    EXPECT_EQ(narrow.List.height(), 0);
}

TEST(SplitterDragTest, moves_the_bar_by_the_travel_of_a_drag_only) {
    SplitterDrag drag;
    EXPECT_EQ(drag.Release(300), std::nullopt); // a release without a press
    drag.Press(210, 200);
    EXPECT_EQ(drag.Release(950), 940);
    EXPECT_EQ(drag.Release(100), std::nullopt); // the drag ended
    drag.Press(210, 200);
    EXPECT_EQ(drag.Release(60), 50);
}

namespace {

class MapMenuCommandsTest : public MapSectionTest {
protected:
    MapMenuCommandsTest() : Transport(InstallFakeTransport(State)) {
        State.PlanetListText = u"57:3:Дом;130:1:Колония;"_s;
        Transport.Route(u"zd="_s, u"er=0&zd=1234#56#7#3725"_s);
        Transport.Route(u"z=105"_s, u"p1=105:2:4:1:20:15:Ник:100:0"_s);
    }
    FakeTransport &Transport;
};

} // namespace

TEST_F(MapMenuCommandsTest, the_probe_goes_from_the_chosen_planet_to_the_selected_star) {
    Section->PlanetSelectorIndex = [] {
        return 1;
    };
    Section->SetMapIndex(5);
    Section->sSendCurSpyer();
    EXPECT_EQ(Transport.GameParameters(), QStringList{u"zd=130:1:105:0:1"_s});
    ASSERT_EQ(Prompts.Boxes.size(), 1u);
    EXPECT_EQ(U8(Prompts.Boxes[0].Text),
              U8(u"Растояние: 1234\r\nРасход гелия: 56\r\nСкорость: 7\r\nВремя: 1:2:5"_s));
    EXPECT_EQ(Prompts.Boxes[0].Title, u"Отправка зонда"_s);
    EXPECT_EQ(Prompts.Boxes[0].Icon, PromptIcon::Information);
}

TEST_F(MapMenuCommandsTest, without_a_planet_or_a_star_the_probe_does_nothing) {
    Section->PlanetSelectorIndex = [] {
        return -1;
    };
    Section->SetMapIndex(5);
    Section->sSendCurSpyer();
    Section->PlanetSelectorIndex = [] {
        return 0;
    };
    Section->SetMapIndex(0);
    Section->sSendCurSpyer();
    EXPECT_TRUE(Transport.Calls.empty());
    EXPECT_TRUE(Prompts.Boxes.empty());
}

TEST(ProbeReportTest, reads_the_answer_forms) {
    const std::pair<QString, QString> cases[] = {
        {u"e12"_s, u"-=ОШИБКА=-\r\nЗонд не отправлен (e12)"_s},
        {u"1234#56#7#3725"_s,
         u"Растояние: 1234\r\nРасход гелия: 56\r\nСкорость: 7\r\nВремя: 1:2:5"_s},
        // A request that gave up: the labels without values.
        {QString(), u"Растояние: \r\nРасход гелия: \r\nСкорость: \r\nВремя: 0:0:0"_s},
        {u"12,5#x#y#90x"_s,
         u"Растояние: 12,5\r\nРасход гелия: x\r\nСкорость: y\r\nВремя: 0:1:30"_s},
    };
    for (const auto &[value, report] : cases)
        EXPECT_EQ(U8(ProbeReportText(value)), U8(report)) << U8(value);
}

TEST_F(MapMenuCommandsTest, the_refresh_fetches_the_selected_star_even_when_updates_are_off) {
    State.NoStarInfoUpdate = true;
    Section->sRefreshInfoAboutStar(); // nothing selected
    EXPECT_TRUE(Transport.Calls.empty());
    Section->SetMapIndex(5);
    Section->sRefreshInfoAboutStar();
    Section->sRefreshInfoAboutStar();
    EXPECT_EQ(Transport.GameParameters(), (QStringList{u"z=105"_s, u"z=105"_s}));
    EXPECT_EQ(State.StarInfoList.UpperBound(), 1);
    EXPECT_EQ(State.StarInfoList[1].OwnerNick[0], u"Ник"_s);
    EXPECT_EQ(Panel, u"star 5 slot 1"_s);
}

TEST(HoverTextTest, a_star_tells_its_owners_and_planets_from_the_cache) {
    const StarRecord vega = Star(980, 455, 57, u"Vega"_s);
    const QString head = u"Vega (57)\nКоординаты: 980-455\n"_s;
    const auto planet = [](StarInfoRecord &d, int slot, qint32 number, qint32 atmosphere,
                           const QString &nick) {
        d.PlanetNumber[size_t(slot - 1)] = number;
        d.Atmosphere[size_t(slot - 1)] = atmosphere;
        d.OwnerNick[size_t(slot - 1)] = nick;
    };
    StarInfoRecord mixed;
    planet(mixed, 1, 1, 2, u"Torvek"_s);
    planet(mixed, 2, 2, 0, u"Old"_s); // an asteroid's nick is a former owner
    planet(mixed, 3, 3, 1, QString());
    planet(mixed, 4, 4, 3, u"Torvek"_s);
    planet(mixed, 5, 5, 2, u"Orlan"_s);
    StarInfoRecord one;
    planet(one, 1, 5, 2, QString());
    planet(one, 2, 2, 1, u"Torvek"_s);
    const StarInfoRecord none;

    const struct {
        const char *what;
        const StarInfoRecord *details;
        QString text;
    } cases[] = {
        {"not cached", nullptr, head + u"Сведений о планетах нет"_s},
        {"cached without planets", &none, head + u"Планет нет"_s},
        {"one owner", &one, head + u"Владелец: Torvek\nМаяк — не заселен\nПланета 2 — Torvek"_s},
        {"owners once each, in slot order", &mixed,
         head + u"Владельцы: Torvek, Orlan\nПланета 1 — Torvek\nПланета 2 — астероид\n"
                u"Планета 3 — не заселена\nПланета 4 — Torvek\nМаяк — Orlan"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(U8(StarHoverText(vega, c.details)), U8(c.text));
    }
}

TEST(HoverTextTest, fleets_get_a_line_each_and_a_long_list_is_cut) {
    FakeClock clock;
    ScriptedPrompts prompts;
    AppState state(clock, prompts);
    state.FleetLoadTime = clock.Seconds;
    ForeignFleetRecord raider = Fleet(u"Raider"_s, 9, 2, 100);
    raider.LocationX = 10;
    raider.LocationY = 20;
    state.ForeignFleetList.Append(raider);
    QString all;
    for (qint32 i = 1; i <= MaxHoverFleets + 2; ++i) {
        state.DriftingFleetList.Append(Drift(u"D%1"_s.arg(i), i, i, i));
        all += u"%1:3:"_s.arg(i);
    }
    // The right click's lines, drifting ones too, each on a line of its own.
    EXPECT_EQ(U8(FleetsHoverText(state, state.services(), u"1:2:1:3:2:3:"_s)),
              U8(u"Raider (9) 0:1:40 полет: 10-20 - 0-0\nD1 (1) 1-1\nD2 (2) 2-2"_s));
    const QStringList lines = FleetsHoverText(state, state.services(), all).split(u'\n');
    ASSERT_EQ(lines.size(), MaxHoverFleets + 1);
    EXPECT_EQ(lines.first(), u"D1 (1) 1-1"_s);
    EXPECT_EQ(lines[MaxHoverFleets - 1], u"D%1 (%1) %1-%1"_s.arg(MaxHoverFleets));
    EXPECT_EQ(lines.last(), u"…"_s);
    EXPECT_TRUE(FleetsHoverText(state, state.services(), QString()).isEmpty());
}

TEST_F(MapMenuCommandsTest, a_resting_pointer_tells_the_star_and_the_fleets_and_asks_nothing) {
    // Star 11 (330, 330) is drawn at (180, 130); a drifting fleet lies on it.
    StarInfoRecord details;
    details.Star = 111;
    details.PlanetNumber[0] = 1;
    details.Atmosphere[0] = 2;
    details.OwnerNick[0] = u"Torvek"_s;
    State.StarInfoList[State.StarInfoList.Append()] = details;
    State.DriftingFleetList.Append(Drift(u"Hulk"_s, 5, 330, 330));

    EXPECT_EQ(U8(Map->HoverText(180, 130)),
              U8(u"S11 (111)\nКоординаты: 330-330\nВладелец: Torvek\nПланета 1 — Torvek\n\n"
                 u"Hulk (5) 330-330"_s));
    // Star 12 is not in the cache: the tooltip says so and sends no "z=".
    EXPECT_EQ(U8(Map->HoverText(210, 160)),
              U8(u"S12 (112)\nКоординаты: 360-360\nСведений о планетах нет"_s));
    // The fleet alone, a little off the star; then empty space.
    EXPECT_EQ(U8(Map->HoverText(170, 125)), U8(u"Hulk (5) 330-330"_s));
    EXPECT_TRUE(Map->HoverText(250, 40).isEmpty());
    EXPECT_TRUE(Transport.Calls.empty());
    EXPECT_EQ(State.StarInfoList.UpperBound(), 1);
}

TEST_F(MapSectionTest, the_star_history_opens_for_the_star_selected_on_the_map) {
    std::vector<qint32> opened;
    Section->sShowStarHistory(); // no window to open: nothing happens
    Section->OpenStarHistory = [&opened](qint32 index) {
        opened.push_back(index);
    };
    Section->sShowStarHistory(); // nothing selected
    Section->SetMapIndex(7);
    Section->sShowStarHistory();
    List->SetListIndex(3); // the list's own choice does not count, only the map's
    Section->sShowStarHistory();
    EXPECT_EQ(opened, (std::vector<qint32>{7, 7}));
    EXPECT_TRUE(Popups.empty());
}
