#include "production/BuildTable.h"

#include "app/AppState.h"
#include "components/WindowCanvas.h"
#include "production/BuildOptions.h"
#include "support/FakeClock.h"
#include "support/FakeTransport.h"
#include "support/RecordingSurface.h"
#include "support/ScriptedPrompts.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace BuildTableLook;

namespace {

class BuildTableTest : public ::testing::Test {
protected:
    BuildTableTest() : state(clock, prompts), server(InstallFakeTransport(state)) {
        auto recording = std::make_unique<RecordingSurface>();
        surface = recording.get();
        state.DrawingSurface = std::move(recording);
        state.Planets = PlanetList(2);
        state.SelectedPlanet = 2;
        state.Planets[2].StarNumber = 1205;
        state.Planets[2].PlanetNumber = 3;
        state.BuildingCatalogue.SetEntry(5, u"5#Шахта#Добывает руду."_s);
    }

    void Options(const QString &list) {
        const auto options = ParseBuildOptions(u"1205:3#1#"_s + list);
        ASSERT_TRUE(options.has_value());
        state.Planets[2].BuildOptions = *options;
        state.Planets[2].BuildOptionsLoaded = true;
    }

    BuildTableDrawResult Draw(int width = 600, int height = 330, qint32 first = 1) {
        surface->Clear();
        window.Resize(width, height);
        return DrawBuildTable(state, state, state.Channel, state.DrawingSurface.get(), &window,
                              width, height, first);
    }

    // The text drawn at exactly that place, or nothing.
    std::optional<RecordingSurface::Call> TextAt(float x, float y) const {
        for (const RecordingSurface::Call &c : surface->Texts())
            if (c.X1 == x && c.Y1 == y)
                return c;
        return std::nullopt;
    }
    QString TextStartingWith(const QString &start) const {
        for (const QString &t : surface->TextStrings())
            if (t.startsWith(start))
                return t;
        return {};
    }

    FakeClock clock;
    ScriptedPrompts prompts;
    AppState state;
    FakeTransport &server;
    RecordingSurface *surface = nullptr;
    WindowCanvas window;
};

TEST_F(BuildTableTest, an_upgradable_building_shows_its_costs_time_and_next_level) {
    Options(u"5#2#1#100#50#0#0#3600;"_s);
    const PictureHandle picture = surface->AddPicture(u"gv/d/s1/bs5.jpg"_s, 110, 110);
    Draw();

    EXPECT_EQ(TextAt(225, 1)->Text, u"Шахта (Уровень 2)"_s);
    EXPECT_EQ(TextAt(225, 1)->Colour, TitleText);
    EXPECT_EQ(TextAt(225, 18)->Text, u"Добывает руду."_s);
    EXPECT_EQ(TextAt(225, 80)->Text, u"Требуется: 100 C$, материалы: 50"_s) << "no helium, people";
    EXPECT_EQ(TextAt(225, 93)->Text, u"Приблизительное время: 1:0:0"_s);
    EXPECT_EQ(TextAt(129, 65)->Text, u"УЛУЧШИТЬ"_s);
    EXPECT_EQ(TextAt(129, 65)->Colour, UpgradeText);
    // "до уровня 3" centred on 130 by the width of "3" alone (7 pixels).
    const auto next = TextAt(130 - 3.5f, 78);
    ASSERT_TRUE(next.has_value());
    EXPECT_EQ(next->Text, u"до уровня 3"_s);
    EXPECT_EQ(next->Colour, OrdinaryText);
    EXPECT_TRUE(next->Bold);
    EXPECT_EQ(next->Size, LargeSize);
    EXPECT_TRUE(surface->Lines().contains(
        u"DrawPicture 1 pic %1 mode 0 at 0,0 size 110x110"_s.arg(picture)));
    EXPECT_TRUE(TextStartingWith(u"отмена"_s).isEmpty()) << "nothing under construction";
}

TEST_F(BuildTableTest, lacking_resources_helium_people_and_level_zero_are_shown_as_such) {
    Options(u"5#0#0#100#50#7#3#90.5;"_s);
    Draw();

    EXPECT_EQ(TextAt(225, 1)->Text, u"Шахта"_s) << "no level at level 0";
    EXPECT_EQ(TextAt(225, 80)->Text, u"Требуется: 100 C$, материалы: 50, гелий: 7, люди: 3"_s);
    EXPECT_EQ(TextAt(118, 65)->Text, u"Недостаточно"_s);
    EXPECT_EQ(TextAt(118, 65)->Colour, LackText);
    EXPECT_EQ(TextAt(136, 78)->Text, u"ресурсов"_s);
    EXPECT_TRUE(TextStartingWith(u"УЛУЧШИТЬ"_s).isEmpty());
    EXPECT_TRUE(surface->CallsOf(u"DrawPicture"_s).empty()) << "a missing picture is skipped";
    EXPECT_TRUE(surface->Lines().contains(u"LoadPicture \"gv\\d\\s1\\bs5.jpg\" -> none"_s));
}

TEST_F(BuildTableTest, the_building_under_construction_counts_down_to_a_dash) {
    Options(u"4#1#1#1#1#0#0#60;5#2#1#100#50#0#0#3600;"_s);
    state.Planets[2].ConstructionQueue = u"5=100"_s;
    state.Planets[2].LoadTime = clock.Now() - 40;

    const std::pair<float, QString> ticks[] = {
        {0, u"0:1:0"_s}, {1, u"0:0:59"_s}, {59, u"0:0:0"_s}, {1, u"-"_s}};
    for (const auto &[advance, shown] : ticks) {
        clock.Advance(advance);
        Draw();
        SCOPED_TRACE(shown.toStdString());
        EXPECT_EQ(TextAt(141, 110 + 20)->Text, u"отмена"_s) << "on the second row";
        const auto left = TextAt(160 - 7.0f * float(shown.size()) / 2, 110 + 33);
        ASSERT_TRUE(left.has_value());
        EXPECT_EQ(left->Text, shown);
        EXPECT_FALSE(TextAt(141, 20).has_value()) << "not on the first row";
    }
}

TEST_F(BuildTableTest, rows_stop_after_the_first_past_the_bottom_and_scroll_to_the_last) {
    QString list;
    for (int b = 1; b <= 10; ++b)
        list += u"%1#1#1#1#1#0#0#60;"_s.arg(b);
    Options(list);

    const auto titleRows = [this] {
        std::vector<float> tops;
        for (const RecordingSurface::Call &c : surface->Texts())
            if (c.X1 == 225 && c.Colour == TitleText)
                tops.push_back(c.Y1 - 1);
        return tops;
    };
    EXPECT_EQ(Draw(600, 330, 1).ScrollMaximum, 9);
    EXPECT_EQ(titleRows(), (std::vector<float>{0, 110, 220, 330}));
    Draw(600, 330, 9);
    EXPECT_EQ(titleRows(), (std::vector<float>{0, 110}));
    EXPECT_EQ(surface->LiveSurfaces(), 0);
}

TEST_F(BuildTableTest, the_scroll_maximum_counts_rows_in_view_halves_to_even) {
    const struct {
        qsizetype Count;
        int Height;
        qint32 Maximum;
    } cases[] = {
        {10, 330, 9}, {10, 385, 8}, // 8.5 rounds to 8
        {10, 495, 8},               // 7.5 rounds to 8
        {0, 330, 1},  {2, 1000, 1}, {0, 0, 2},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.Count) + " in " + std::to_string(c.Height));
        EXPECT_EQ(BuildTableScrollMaximum(c.Count, c.Height), c.Maximum);
    }
}

TEST_F(BuildTableTest, descriptions_wrap_at_the_last_space_unless_it_comes_too_early) {
    // A view 290 wide with letters 7 wide has room for 10 letters.
    const std::pair<QString, QString> cases[] = {
        {u"aaaa bbbb cccc"_s, u"aaaa bbbb \r\ncccc\r\n"_s},
        {u"aa bbbbbbbbbbbb"_s, u"aa bbbbbbb\r\nbbbbb\r\n"_s}, // space within the first third
        {u"abcdefghijklmno"_s, u"abcdefghij\r\nklmno\r\n"_s},
        {u"short one"_s, u"short one\r\n"_s},
        {u"exactly 10"_s, u"exactly \r\n10\r\n"_s}, // not shorter than the room
        {QString(), QString()},
    };
    for (const auto &[text, wrapped] : cases) {
        SCOPED_TRACE(text.toStdString());
        EXPECT_EQ(WrapDescription(text, 290, 7), wrapped);
    }
    EXPECT_FALSE(WrapDescription(u"text"_s, 223, 7).has_value()) << "no room for a letter";
    EXPECT_EQ(WrapDescription(u"aaaa bbbb cccc dddd eeee"_s, 290, 7, 2),
              u"aaaa bbbb \r\ncccc dddd \r\n"_s);
}

TEST_F(BuildTableTest, a_description_is_cut_after_its_fourth_line) {
    state.BuildingCatalogue.SetEntry(
        5, u"5#Шахта#one two three four five six seven eight nine ten eleven twelve"_s);
    Options(u"5#2#1#100#50#0#0#3600;"_s);
    Draw(220 + 7 * 12, 330); // room for 12 letters: two words a line
    QStringList lines;
    for (const RecordingSurface::Call &c : surface->Texts())
        if (c.X1 == 225 && c.Colour == OrdinaryText && !c.Bold)
            lines << c.Text;
    EXPECT_EQ(lines,
              (QStringList{u"one two "_s, u"three four "_s, u"five six "_s, u"seven eight "_s}));
}

TEST_F(BuildTableTest, no_planet_or_unloaded_options_draw_only_black) {
    Options(u"5#2#1#100#50#0#0#3600;"_s);
    const auto black = [this] {
        Draw();
        const QStringList lines = surface->Lines();
        EXPECT_EQ(lines.size(), 3) << lines.join(u'\n').toStdString();
        EXPECT_TRUE(lines.value(0).contains(u"back #000000"_s));
        EXPECT_TRUE(lines.value(1).startsWith(u"CopyToWindow"_s));
    };
    state.SelectedPlanet = 0;
    black();
    state.SelectedPlanet = 1; // details and options not loaded
    black();
    EXPECT_TRUE(server.Calls.empty());
}

TEST_F(BuildTableTest, a_view_too_narrow_for_one_letter_ends_the_drawing_but_shows_it) {
    Options(u"5#2#1#100#50#0#0#3600;5#3#1#100#50#0#0#3600;"_s);
    Draw(223, 330); // room for 3 / 7 letters, rounded to none
    EXPECT_EQ(surface->TextStrings(), QStringList{u"Шахта (Уровень 2)"_s});
    EXPECT_EQ(surface->CallsOf(u"CopyToWindow"_s).size(), 1u);
    EXPECT_EQ(surface->LiveSurfaces(), 0);
}

TEST_F(BuildTableTest, an_unknown_building_is_drawn_with_empty_texts) {
    Options(u"77#1#1#1#1#0#0#60;"_s);
    Draw();
    EXPECT_EQ(TextAt(225, 1)->Text, u" (Уровень 1)"_s);
    EXPECT_FALSE(TextAt(225, 18).has_value());
    EXPECT_EQ(TextAt(225, 80)->Text, u"Требуется: 1 C$, материалы: 1"_s);
}

} // namespace
