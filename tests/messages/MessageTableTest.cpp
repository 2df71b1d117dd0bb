#include "messages/MessageTable.h"
#include "app/AppState.h"
#include "base/WheelSteps.h"
#include "components/WindowCanvas.h"
#include "protocol/MarkupToText.h"
#include "support/FakeClock.h"
#include "support/RecordingSurface.h"
#include "support/ScriptedPrompts.h"

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {

std::string U8(const QStringList &lines) {
    return lines.join(u'\n').toStdString();
}

TEST(WrapMessageBodyTest, cuts_at_the_last_space_beyond_the_first_third) {
    struct Case {
        QString body;
        int n;
        QString wrapped;
    };
    const Case cases[] = {
        {u""_s, 10, u""_s},
        // No spaces: a hard cut every n characters.
        {u"abcdefghijklmnopqrstuvwxy"_s, 10, u"abcdefghij\r\nklmnopqrst\r\nuvwxy\r\n"_s},
        // The space stays at the end of its line.
        {u"abcdef ghijklm"_s, 10, u"abcdef \r\nghijklm\r\n"_s},
        // The only space lies in the first third: cut at n, not at the space.
        {u"ab cdefghijklmno"_s, 10, u"ab cdefghi\r\njklmno\r\n"_s},
        // A space exactly at n / 3 is not beyond it.
        {u"ab cdefghijkl"_s, 9, u"ab cdefgh\r\nijkl\r\n"_s},
        // A rest that fits is one line, whatever spaces it holds.
        {u"abcdefgh ij"_s, 12, u"abcdefgh ij\r\n"_s},
        // Too narrow for one letter: the body is not cut.
        {u"abc def"_s, 0, u"abc def\r\n"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.body.toStdString() + " / " + std::to_string(c.n));
        EXPECT_EQ(WrapMessageBody(c.body, c.n), c.wrapped);
    }
}

TEST(WrapMessageBodyTest, the_line_length_is_the_width_in_letters_rounded) {
    EXPECT_EQ(MessageLineLength(700, 7), 100);
    EXPECT_EQ(MessageLineLength(17.5f, 7), 2); // 2.5 rounds to even
    EXPECT_EQ(MessageLineLength(24.5f, 7), 4); // 3.5 rounds to even
    EXPECT_EQ(MessageLineLength(3, 7), 0);
    EXPECT_EQ(MessageLineLength(300, 0), 0);
}

// A table 280 pixels wide (40 letters of the recording surface's 7 pixels) and `height` high.
class MessageTableTest : public ::testing::Test {
protected:
    void Make(int height, int width = 280) {
        Window.Resize(width, height);
        Table = std::make_unique<MessageTable>(State, State.DrawingSurface.get(), &Window);
        Table->MessClick = [this](qint32 index, qint16 button) {
            Clicks.push_back({index, button});
        };
        Table->Resize(width, height);
        Surface->Clear();
    }
    void Add(qint32 number, const QString &body) {
        State.MessageStore.Add({number, u"S%1"_s.arg(number), u"D"_s, u"T"_s, body});
    }

    FakeClock Clock;
    ScriptedPrompts Prompts;
    AppState State{Clock, Prompts};
    RecordingSurface *Surface = [this] {
        auto surface = std::make_unique<RecordingSurface>();
        RecordingSurface *raw = surface.get();
        State.DrawingSurface = std::move(surface);
        return raw;
    }();
    WindowCanvas Window;
    std::unique_ptr<MessageTable> Table;
    std::vector<std::pair<qint32, qint16>> Clicks;
};

TEST_F(MessageTableTest, draws_header_body_and_button_strip) {
    Add(1, u"one two"_s);
    Make(300);
    Table->Refresh();
    EXPECT_EQ(U8(Surface->Lines()),
              U8({u"CreateSurface 2 280x300 back #000000 fore #FFFFFF"_s,
                  u"FillRectangle 2 0,0-280,18 #404C6E"_s, u"SetTextColor 2 #C8B800"_s,
                  u"DrawText 2 \"От: S1. Тема: T. Дата: D\" 2,1 box 280,14 Tahoma 14 b #C8B800"_s,
                  u"SetTextColor 2 #00C8FF"_s,
                  u"DrawText 2 \"one two\" 2,18 box 280,32 Tahoma 14 b #00C8FF"_s,
                  u"DrawText 2 \"Удалить\" 5,33 box 280,46 Tahoma 14 bu #00C8FF"_s,
                  u"DrawText 2 \"Ответить\" 75,33 box 280,46 Tahoma 14 bu #00C8FF"_s,
                  u"DrawLine 2 65,32-65,52 #404C6E w3"_s, u"DrawLine 2 140,32-140,52 #404C6E w3"_s,
                  u"DrawLine 2 0,33-280,33 #404C6E w2"_s, u"DrawLine 2 0,52-280,52 #404C6E w2"_s,
                  u"CopyToWindow 2 280x300 to 0,0"_s, u"ReleaseSurface 2"_s}));
}

TEST_F(MessageTableTest, body_lines_follow_the_wrap_and_its_own_line_breaks) {
    // The line break counts among a line's 40 characters.
    Add(1, u"x\r\ny"_s + QString(45, u'a'));
    Add(2, QString());
    Make(300);
    Table->Refresh();
    EXPECT_EQ(U8(Surface->TextStrings()),
              U8({u"От: S1. Тема: T. Дата: D"_s, u"x"_s, u"y"_s + QString(36, u'a'),
                  QString(9, u'a'), u"Удалить"_s, u"Ответить"_s, u"От: S2. Тема: T. Дата: D"_s,
                  u"Удалить"_s, u"Ответить"_s}));
    // The empty body's strip starts right under its header band: 18 + 3 × 14 + 20 + 18.
    const auto texts = Surface->Texts();
    EXPECT_EQ(texts[7].Y1, 18 + 3 * 14 + 20 + 18 + 1);
}

TEST_F(MessageTableTest, a_line_feed_from_the_markup_starts_a_new_line) {
    Add(1, MarkupToText(u"<font color=yellow>Срочно!</font><br>Флот игрока"_s));
    Make(300);
    Table->Refresh();
    EXPECT_EQ(U8(Surface->TextStrings()), U8({u"От: S1. Тема: T. Дата: D"_s, u"Срочно!"_s,
                                              u"Флот игрока"_s, u"Удалить"_s, u"Ответить"_s}));
}

TEST_F(MessageTableTest, an_empty_store_draws_only_the_background) {
    Make(200);
    Table->Refresh();
    EXPECT_EQ(Surface->Texts().size(), 0u);
    EXPECT_EQ(Surface->CallsOf(u"FillRectangle"_s).size(), 0u);
    EXPECT_EQ(Table->VScroll().Max, 1);
}

TEST_F(MessageTableTest, drawing_stops_after_the_first_message_that_passes_the_bottom) {
    for (qint32 i = 1; i <= 50; ++i)
        Add(i, u"b"_s);
    Make(120); // each message is 52 pixels high: three reach into the view
    Table->Refresh();
    EXPECT_EQ(Surface->CallsOf(u"FillRectangle"_s).size(), 3u);
    EXPECT_EQ(Table->VScroll().Max, 50);
}

TEST_F(MessageTableTest, a_body_longer_than_the_view_draws_only_its_visible_lines) {
    Add(1, QString(400000, u'z'));
    Add(2, u"b"_s);
    Make(100);
    Table->Refresh();
    // Lines start at 18, 32, ..., 88 and the first one below 100 (102) is not drawn.
    EXPECT_EQ(Surface->Texts().size(), 1u + 6u);
    EXPECT_EQ(Surface->LiveSurfaces(), 0);
}

TEST_F(MessageTableTest, a_release_on_a_button_raises_the_click) {
    Add(7, u"b"_s);
    Add(8, u"b"_s);
    Make(300);
    // Message 1's strip spans y 32..52, message 2's 84..104.
    struct Case {
        float x, y;
        std::vector<std::pair<qint32, qint16>> clicks;
    };
    const Case cases[] = {
        {10, 40, {{1, 1}}}, {59, 32, {{1, 1}}}, {71, 52, {{1, 2}}}, {134, 90, {{2, 2}}},
        {60, 40, {}},       {65, 40, {}},       {70, 40, {}},       {135, 40, {}},
        {10, 20, {}},       {10, 60, {}},       {10, 120, {}},      {-1, 40, {}},
        {10, 400, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        Clicks.clear();
        Table->Release(c.x, c.y);
        EXPECT_EQ(Clicks, c.clicks);
    }
}

TEST_F(MessageTableTest, the_wheel_moves_one_message_within_the_bar) {
    for (qint32 i = 1; i <= 3; ++i)
        Add(i, u"b"_s);
    Make(300);
    const int steps[] = {WheelStep::Away, WheelStep::Towards, WheelStep::Towards,
                         WheelStep::Towards, WheelStep::Away};
    const qint32 values[] = {1, 2, 3, 3, 2};
    for (size_t i = 0; i < std::size(steps); ++i) {
        Table->WheelStep(steps[i]);
        EXPECT_EQ(Table->VScroll().Value, values[i]) << i;
    }
    Surface->Clear();
    Table->Refresh();
    EXPECT_EQ(Surface->TextStrings().first(), u"От: S2. Тема: T. Дата: D"_s);
}

TEST_F(MessageTableTest, a_position_behind_the_last_message_draws_nothing_until_scrolled_back) {
    for (qint32 i = 1; i <= 3; ++i)
        Add(i, u"b"_s);
    Make(300);
    Table->SetScrollValue(3);
    State.MessageStore.Remove(3);
    State.MessageStore.Remove(2);
    Surface->Clear();
    Table->Refresh();
    EXPECT_EQ(Surface->Texts().size(), 0u);
    EXPECT_EQ(Table->VScroll().Max, 1);
    Table->WheelStep(WheelStep::Towards);
    EXPECT_EQ(Table->VScroll().Value, 3);
    Table->WheelStep(WheelStep::Away);
    Table->WheelStep(WheelStep::Away);
    Surface->Clear();
    Table->Refresh();
    EXPECT_EQ(Surface->TextStrings().first(), u"От: S1. Тема: T. Дата: D"_s);
}

TEST_F(MessageTableTest, a_view_too_narrow_for_one_letter_still_ends_its_drawing) {
    Add(1, u"some text"_s);
    Make(300, 3);
    Table->Refresh();
    EXPECT_EQ(Surface->TextStrings().at(1), u"some text"_s);
    EXPECT_EQ(Surface->LiveSurfaces(), 0);
}

} // namespace
