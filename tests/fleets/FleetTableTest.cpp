#include "fleets/FleetTable.h"
#include "app/AppState.h"
#include "components/WindowCanvas.h"
#include "support/FakeClock.h"
#include "support/RecordingSurface.h"
#include "support/ScriptedPrompts.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr WinColor Text = WinRgb(0, 200, 255);
constexpr WinColor Time = WinRgb(0, 255, 0);
constexpr WinColor Lines = WinRgb(64, 76, 110);

FleetRecord Own(qint32 number, qint32 state = 0) {
    FleetRecord f;
    f.Number = number;
    f.Name = u"F%1"_s.arg(number);
    f.State = state;
    f.LocationName = u"Vega"_s;
    f.LocationPlanet = 3;
    f.LocationStar = 57;
    f.LocationX = 100;
    f.LocationY = 200;
    return f;
}

// Flying from (100, 200) to (400, 600): 500 units, 1000 seconds in all, `left` of them left
// when the lists were loaded.
template <class Record> Record Flying(Record f, qint32 left, qint32 flightTime = 1000) {
    f.State = 2;
    f.TargetName = u"Deneb"_s;
    f.TargetPlanet = 1;
    f.TargetStar = 58;
    f.TargetX = 400;
    f.TargetY = 600;
    f.RemainingTime = left;
    f.FlightTime = flightTime;
    return f;
}

ForeignFleetRecord Foreign(qint32 number, qint32 state = 0) {
    ForeignFleetRecord f = Own(number, state);
    f.Name = u"G%1"_s.arg(number);
    return f;
}

DriftingFleetRecord Drifting(qint32 number) {
    return {number, 1, 100, 200, u"D%1"_s.arg(number), 300, 400};
}

class FleetTableTest : public ::testing::Test {
protected:
    FleetTableTest() {
        auto surface = std::make_unique<RecordingSurface>();
        Surface = surface.get();
        State.DrawingSurface = std::move(surface);
        State.FleetLoadTime = Clock.Seconds;
        Table.sFloteClick = [this](qint32 index, quint8 group) {
            Events.push_back(u"fleet %1 group %2"_s.arg(index).arg(group));
        };
        Table.sMenuClick = [this](qint32 index, quint8 button) {
            Events.push_back(u"menu %1 button %2"_s.arg(index).arg(button));
        };
    }

    void Draw(int height = 700, qint32 first = 1) {
        Surface->Clear();
        Table.Resize(1000, height);
        if (first != 1) {
            Surface->Clear();
            Table.DrawFleetTable(first, 0);
        }
    }
    std::optional<RecordingSurface::Call> TextCall(const QString &text) const {
        for (const RecordingSurface::Call &c : Surface->Texts())
            if (c.Text == text)
                return c;
        return std::nullopt;
    }
    // Where a text was drawn and how: "x,y size flags colour".
    std::string Placed(const QString &text) const {
        const auto c = TextCall(text);
        if (!c)
            return "not drawn";
        return (u"%1,%2 %3 %4%5%6 %7"_s.arg(c->X1)
                    .arg(c->Y1)
                    .arg(c->Size)
                    .arg(c->Underline ? u"u"_s : u"-"_s, c->Bold ? u"b"_s : u"-"_s,
                         c->Italic ? u"i"_s : u"-"_s)
                    .arg(RecordingSurface::ColourText(c->Colour)))
            .toStdString();
    }
    static std::string At(float x, float y, float size, const char *flags, WinColor colour) {
        return (u"%1,%2 %3 %4 %5"_s.arg(x)
                    .arg(y)
                    .arg(size)
                    .arg(QString::fromLatin1(flags))
                    .arg(RecordingSurface::ColourText(colour)))
            .toStdString();
    }
    // The horizontal lines across the view, top to bottom.
    std::vector<float> RowLines() const {
        std::vector<float> ys;
        for (const RecordingSurface::Call &c : Surface->CallsOf(u"DrawLine"_s))
            if (c.X1 == 0 && c.X2 == 1000 && c.Y1 == c.Y2)
                ys.push_back(c.Y1);
        return ys;
    }

    FakeClock Clock;
    ScriptedPrompts Prompts;
    AppState State{Clock, Prompts};
    RecordingSurface *Surface = nullptr;
    WindowCanvas Window;
    FleetTable Table{State.fleets(), State.services(), State.components(), &Window};
    QStringList Events;
};

} // namespace

TEST_F(FleetTableTest, without_fleets_only_the_top_line_is_drawn) {
    Draw();
    EXPECT_EQ(Surface->Lines(),
              (QStringList{u"CreateSurface 1 1000x700 back #000000 fore #FFFFFF"_s,
                           u"DrawLine 1 0,0-1000,0 #404C6E w2"_s, u"SetTextColor 1 #00C8FF"_s,
                           u"SetTextColor 1 #00C8FF"_s, u"CopyToWindow 1 1000x700 to 0,0"_s,
                           u"ReleaseSurface 1"_s}))
        << Surface->Lines().join(u'\n').toStdString();
    EXPECT_EQ(Table.VScroll().Max, 1);
}

TEST_F(FleetTableTest, an_own_fleet_in_flight_shows_time_places_distance_and_buttons) {
    FleetRecord f = Flying(Own(11571), 800);
    f.Ships.Append({12, 3});
    f.Ships.Append({40, 1});
    State.OwnFleetList.Append(f);
    Clock.Advance(300); // 500 s run of 1000: half the way

    Draw();
    // Heading centred on the measured width (7 pixels a character), the row from y 18, N 42.
    EXPECT_EQ(Placed(u"Свои флоты"_s), At(500 - 35 - 17, 1, 14, "---", Text));
    EXPECT_EQ(Placed(u"0:8:20"_s), At(300, 19, 14, "-b-", Time));
    EXPECT_EQ(Placed(u"полет: Vega:3 (57) 100-200 -"_s), At(300, 32, 14, "-b-", Text));
    EXPECT_EQ(Placed(u"Deneb:1 (58) 400-600"_s), At(300, 46, 14, "-b-", Text));
    EXPECT_EQ(Placed(u"Раcстояние: 250/500"_s), At(300, 60, 14, "-b-", Text));
    EXPECT_EQ(Placed(u"Колл-во 2"_s), At(180, 40, 12, "-b-", Text));
    EXPECT_EQ(Placed(u"F11571"_s), At(70, 40, 14, "ub-", Text));
    EXPECT_EQ(Placed(u"11571"_s), At(2, 40, 14, "-b-", Text));
    EXPECT_EQ(Placed(u"полет"_s), At(940, 40, 12, "ub-", Text));
    EXPECT_EQ(Placed(u"склад"_s), At(890, 40, 12, "ub-", Text));
    // Every text's box: right edge at the width, bottom at the row's top + 14.
    EXPECT_EQ(TextCall(u"Раcстояние: 250/500"_s)->X2, 1000);
    EXPECT_EQ(TextCall(u"Раcстояние: 250/500"_s)->Y2, 32);

    const QStringList lines = Surface->Lines();
    EXPECT_TRUE(lines.contains(u"FillRectangle 1 67,21-175,75 #404C6E"_s));
    EXPECT_TRUE(lines.contains(u"DrawLine 1 295,21-295,75 #404C6E w2"_s));
    EXPECT_TRUE(lines.contains(u"FillRectangle 1 881,21-1000,75 #000000"_s));
    EXPECT_TRUE(lines.contains(u"DrawLine 1 930,21-930,75 #404C6E w2"_s));
    EXPECT_TRUE(lines.contains(u"DrawLine 1 880,21-880,75 #404C6E w2"_s));
    EXPECT_EQ(RowLines(), (std::vector<float>{0, 18, 78}));
}

TEST_F(FleetTableTest, an_own_rows_height_follows_its_state_and_destination) {
    const struct {
        const char *what;
        FleetRecord fleet;
        float rowBottom;
        bool distance;
    } cases[] = {
        {"in orbit", Own(1), 36, false},
        {"timer without destination",
         [] {
             FleetRecord f = Own(1, 10);
             f.RemainingTime = 50;
             return f;
         }(),
         50, false},
        {"destination name without a point",
         [] {
             FleetRecord f = Own(1, 2);
             f.TargetName = u"Deneb"_s;
             return f;
         }(),
         64, false},
        {"destination point", Flying(Own(1), 500), 78, true},
    };
    for (const auto &c : cases) {
        State.OwnFleetList = {};
        State.OwnFleetList.Append(c.fleet);
        Draw();
        EXPECT_EQ(RowLines(), (std::vector<float>{0, 18, c.rowBottom})) << c.what;
        bool distance = false;
        for (const QString &t : Surface->TextStrings())
            distance |= t.startsWith(u"Раcстояние"_s) || t.startsWith(u"Флот прибыл"_s);
        EXPECT_EQ(distance, c.distance) << c.what;
        // The name sits in the middle of the row.
        EXPECT_EQ(TextCall(u"F1"_s)->Y1, 18 + (c.rowBottom - 36) / 2 + 1) << c.what;
    }
}

TEST_F(FleetTableTest, a_finished_flight_shows_a_dash_and_the_whole_way) {
    State.OwnFleetList.Append(Flying(Own(1), 100));
    State.ForeignFleetList.Append(Flying(Foreign(2), 100));
    Clock.Advance(101);
    Draw();
    const std::vector<RecordingSurface::Call> texts = Surface->Texts();
    int dashes = 0, arrived = 0;
    for (const RecordingSurface::Call &c : texts) {
        if (c.Text == u"-"_s) {
            ++dashes;
            EXPECT_EQ(c.Colour, Time);
        }
        if (c.Text == u"Флот прибыл пролетев 500 сл"_s) {
            ++arrived;
            EXPECT_TRUE(c.Underline && !c.Bold && !c.Italic);
        }
    }
    EXPECT_EQ(dashes, 2);
    EXPECT_EQ(arrived, 2);
}

TEST_F(FleetTableTest, the_distance_flown_counts_with_the_clock_across_midnight) {
    const struct {
        float loaded, now;
        qint32 left, flightTime;
        const char16_t *time, *distance;
    } cases[] = {
        {36000, 36000, 1000, 1000, u"0:16:40", u"Раcстояние: 0/500"},
        {36000, 36999, 1000, 1000, u"0:0:1", u"Раcстояние: 499/500"},
        // Loaded before midnight, drawn after it: 20 seconds have run, not minus a day.
        {86390, 10, 600, 1000, u"0:9:40", u"Раcстояние: 210/500"},
        // A timer without a length: the whole way is flown, and the rows go on.
        {36000, 36010, 50, 0, u"0:0:40", u"Раcстояние: 500/500"},
        // More left than the whole timer (a server's slip): a negative way, not a crash.
        {36000, 36000, 2000, 1000, u"0:33:20", u"Раcстояние: -500/500"},
    };
    for (const auto &c : cases) {
        State.OwnFleetList = {};
        State.OwnFleetList.Append(Flying(Own(1), c.left, c.flightTime));
        State.OwnFleetList.Append(Own(2));
        State.FleetLoadTime = c.loaded;
        Clock.Seconds = c.now;
        Draw();
        const QString distance = QString::fromUtf16(c.distance);
        EXPECT_TRUE(TextCall(QString::fromUtf16(c.time))) << distance.toStdString();
        EXPECT_TRUE(TextCall(distance)) << distance.toStdString();
        EXPECT_TRUE(TextCall(u"F2"_s)) << "the next row is drawn";
    }
}

TEST_F(FleetTableTest, foreign_and_drifting_rows_have_their_own_columns) {
    State.ForeignFleetList.Append(Flying(Foreign(5), 600));
    State.ForeignFleetList.Append(Foreign(6));
    State.DriftingFleetList.Append(Drifting(7));
    Draw();
    // Foreign heading at 0, row 18..78 (N 42), row 78..96 (N 0), drifting heading, row 114..146.
    EXPECT_EQ(Placed(u"Чужие флоты"_s), At(500 - 38.5f - 17, 1, 14, "---", Text));
    EXPECT_EQ(Placed(u"0:10:0"_s), At(230, 19, 14, "-b-", Time));
    EXPECT_EQ(Placed(u"полет: Vega:3 (57) 100-200 -"_s), At(230, 32, 14, "-b-", Text));
    EXPECT_EQ(Placed(u"Deneb:1 (58) 400-600"_s), At(230, 46, 14, "-b-", Text));
    EXPECT_EQ(Placed(u"Раcстояние: 200/500"_s), At(230, 60, 14, "-b-", Text));
    EXPECT_EQ(Placed(u"G5"_s), At(2, 40, 14, "-b-", Text));
    EXPECT_EQ(Placed(u"G6"_s), At(2, 79, 14, "-b-", Text));
    EXPECT_EQ(Placed(u"Обычный флот"_s), At(115, 40, 12, "-bi", Text));
    EXPECT_EQ(Placed(u"Дрейфующие флоты"_s), At(500 - 56 - 17, 97, 14, "---", Text));
    EXPECT_EQ(Placed(u"Свой флот"_s), At(180, 114, 14, "-b-", Text));
    EXPECT_EQ(Placed(u"100-200 - 300-400"_s), At(180, 128, 14, "-b-", Text));
    EXPECT_EQ(Placed(u"D7"_s), At(70, 122, 14, "-b-", Text));
    EXPECT_EQ(Placed(u"7"_s), At(2, 122, 14, "-b-", Text));
    EXPECT_EQ(RowLines(), (std::vector<float>{0, 18, 78, 96, 114, 146}));
    const QStringList lines = Surface->Lines();
    EXPECT_TRUE(lines.contains(u"FillRectangle 1 1,21-110,75 #404C6E"_s));
    EXPECT_TRUE(lines.contains(u"FillRectangle 1 67,117-175,143 #404C6E"_s));
    EXPECT_FALSE(TextCall(u"склад"_s)) << "no buttons on foreign rows";
}

TEST_F(FleetTableTest, scrolling_past_the_own_fleets_keeps_their_heading) {
    for (qint32 i = 1; i <= 3; ++i) {
        State.OwnFleetList.Append(Own(i));
        State.ForeignFleetList.Append(Foreign(10 + i));
    }
    State.DriftingFleetList.Append(Drifting(20));
    Draw(700, 5);
    const QStringList texts = Surface->TextStrings();
    EXPECT_EQ(texts.first(), u"Свои флоты"_s);
    EXPECT_EQ(TextCall(u"Чужие флоты"_s)->Y1, 19);
    EXPECT_FALSE(TextCall(u"F3"_s));
    EXPECT_FALSE(TextCall(u"G11"_s));
    EXPECT_EQ(TextCall(u"G12"_s)->Y1, 37) << "foreign rows from index 2";
    EXPECT_TRUE(TextCall(u"D20"_s));
}

TEST_F(FleetTableTest, a_partly_shown_last_row_is_drawn_but_not_counted) {
    const struct {
        int own, height;
        qint32 maximum;
        const char16_t *lastDrawn;
    } cases[] = {
        // Heading 0..18, rows of 18: five rows end at 108, past 100; four counted.
        {10, 100, 7, u"F5"},
        {10, 108, 6, u"F6"}, // a bottom line on the last pixel fits
        {4, 100, 1, u"F4"},
        {0, 100, 1, nullptr},
    };
    for (const auto &c : cases) {
        State.OwnFleetList = {};
        for (qint32 i = 1; i <= c.own; ++i)
            State.OwnFleetList.Append(Own(i));
        Draw(c.height);
        EXPECT_EQ(Table.VScroll().Max, c.maximum) << c.own << " in " << c.height;
        if (c.lastDrawn) {
            const QString last = QString::fromUtf16(c.lastDrawn);
            EXPECT_TRUE(TextCall(last));
            EXPECT_FALSE(TextCall(u"F%1"_s.arg(last.mid(1).toInt() + 1)));
        }
    }
}

TEST_F(FleetTableTest, releases_route_by_column_and_group) {
    State.OwnFleetList.Append(Own(1));
    State.OwnFleetList.Append(Own(2));
    State.ForeignFleetList.Append(Foreign(3));
    State.DriftingFleetList.Append(Drifting(4));
    Draw();
    // Own rows 18..36 and 36..54, foreign heading 54..72, row 72..90, drifting row 108..140.
    const struct {
        float x, y;
        const char16_t *event;
    } cases[] = {
        {100, 27, u"fleet 1 group 1"},
        {67, 40, u"fleet 2 group 1"},
        {175, 36, u"fleet 2 group 1"}, // the line between two rows: the lower one
        {100, 80, u"fleet 1 group 2"},
        {100, 120, u"fleet 1 group 3"},
        {880, 27, u"menu 1 button 2"},
        {930, 45, u"menu 2 button 2"},
        {931, 27, u"menu 1 button 3"},
        {999, 45, u"menu 2 button 3"},
        {900, 80, nullptr},
        {950, 120, nullptr}, // no buttons on these rows
        {66, 27, nullptr},
        {200, 27, nullptr},
        {100, 63, nullptr}, // heading
        {100, 5, nullptr},
        {100, 600, nullptr},
    };
    for (const auto &c : cases) {
        Events.clear();
        Table.Release(c.x, c.y);
        const QStringList expected =
            c.event ? QStringList{QString::fromUtf16(c.event)} : QStringList{};
        EXPECT_EQ(Events, expected) << c.x << "," << c.y;
    }
}

TEST_F(FleetTableTest, the_wheel_moves_one_entry_within_the_range) {
    for (qint32 i = 1; i <= 10; ++i)
        State.OwnFleetList.Append(Own(i));
    Draw(100);
    ASSERT_EQ(Table.VScroll().Max, 7);
    Table.ScrollFleetTable(1);
    EXPECT_EQ(Table.VScroll().Value, 1);
    for (int i = 0; i < 5; ++i)
        Table.ScrollFleetTable(2);
    Surface->Clear();
    for (int i = 0; i < 4; ++i)
        Table.ScrollFleetTable(2);
    EXPECT_EQ(Table.VScroll().Value, 7);
    EXPECT_TRUE(TextCall(u"F7"_s));
    EXPECT_FALSE(TextCall(u"F6"_s));
    Table.ScrollFleetTable(1);
    EXPECT_EQ(Table.VScroll().Value, 6);
    // Fewer fleets after a load: the value follows the shorter range (rows under it count
    // only once they are drawn), and one step up shows the fleet again.
    State.OwnFleetList = {};
    State.OwnFleetList.Append(Own(1));
    Table.sRePaintByTimer();
    EXPECT_EQ(Table.VScroll().Value, 2);
    EXPECT_EQ(Table.VScroll().Max, 2);
    Surface->Clear();
    Table.ScrollFleetTable(1);
    EXPECT_EQ(Table.VScroll().Value, 1);
    EXPECT_TRUE(TextCall(u"F1"_s));
}
