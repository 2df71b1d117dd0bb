#include "chat/ChatView.h"

#include "chat/ChatModule.h"
#include "components/WindowCanvas.h"
#include "support/RecordingSurface.h"

#include "ChatFakes.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

struct ChatViewFixture : ::testing::Test {
    RecordingSurface surface;
    WindowCanvas window;

    ChatDrawResult Draw(const QStringList &lines, int width, int height, qsizetype fromEnd = 1,
                        int probeY = -1) {
        surface.Clear();
        return DrawChatLines(&surface, &window, lines, width, height, fromEnd, probeY);
    }
};

using ChatViewTest = ChatViewFixture;

} // namespace

TEST_F(ChatViewTest, draws_a_plain_line_black_on_white_at_the_bottom) {
    ASSERT_TRUE(Draw({u"Hello"_s}, 200, 100).Drawn);
    EXPECT_EQ(surface.Lines(), QStringList({
                                   u"CreateSurface 1 200x100 back #FFFFFF fore #FFFFFF"_s,
                                   u"SetTextColor 1 #000000"_s,
                                   u"SetTextColor 1 #000000"_s,
                                   u"FillRectangle 1 0,82-200,97 #FFFFFF"_s,
                                   u"DrawText 1 \"Hello\" 3,82 Tahoma 14 - #000000"_s,
                                   u"CopyToWindow 1 200x100 to 0,0"_s,
                                   u"ReleaseSurface 1"_s,
                               }));
}

TEST_F(ChatViewTest, a_style_header_sets_colour_style_and_band) {
    const struct {
        QString header;
        QString flags, text, band;
    } cases[] = {
        {ChatStyle::Red, u"b"_s, u"#FF0000"_s, u"#FFFFFF"_s},
        {ChatStyle::Blue, u"-"_s, u"#00007F"_s, u"#FFFFFF"_s},
        {ChatStyleHeader(10, 20, 30, 7, 40, 50, 60), u"bui"_s, u"#0A141E"_s, u"#28323C"_s},
        {ChatStyleHeader(0, 0, 0, 2, 0, 0, 0), u"u"_s, u"#000000"_s, u"#000000"_s},
    };
    for (const auto &c : cases) {
        Draw({c.header + u"Alarm"_s}, 200, 100);
        const auto texts = surface.CallsOf(u"DrawText"_s);
        const auto bands = surface.CallsOf(u"FillRectangle"_s);
        ASSERT_EQ(texts.size(), 1u);
        ASSERT_EQ(bands.size(), 1u);
        const QString flags = QString::fromLatin1(texts[0].Bold ? "b" : "") +
                              QString::fromLatin1(texts[0].Underline ? "u" : "") +
                              QString::fromLatin1(texts[0].Italic ? "i" : "");
        EXPECT_EQ(texts[0].Text, u"Alarm"_s);
        EXPECT_EQ(flags.isEmpty() ? u"-"_s : flags, c.flags);
        EXPECT_EQ(RecordingSurface::ColourText(texts[0].Colour), c.text);
        EXPECT_EQ(RecordingSurface::ColourText(bands[0].Colour), c.band);
    }
}

TEST(ChatViewWrap, cuts_at_the_last_space_past_the_first_third_else_hard) {
    const struct {
        QString text;
        double length;
        QStringList pieces;
    } cases[] = {
        {u"abcdefghij"_s, 4, {u"abcd"_s, u"efgh"_s, u"ij"_s}},
        {u"a bcdefghij"_s, 6, {u"a bcde"_s, u"fghij"_s}}, // space at 2 = 6 / 3: not past
        {u"ab cdefghij"_s, 6, {u"ab "_s, u"cdefgh"_s, u"ij"_s}},
        {u"one two three four"_s, 15, {u"one two three "_s, u"four"_s}},
        {u"abc defghij"_s, 6, {u"abc "_s, u"defghi"_s, u"j"_s}}, // space at 4 > 2
        {u"one two three"_s, 20, {u"one two three"_s}},
        {u"a b"_s, 3.4, {u"a b"_s}},
        {u"abcdef"_s, 2.5, {u"ab"_s, u"cd"_s, u"ef"_s}}, // 2.5 rounds to 2
        {u"x"_s, 0.4, {}},                               // no room at all: nothing
        {QString(), 10, {}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(WrapChatLine(c.text, c.length), c.pieces) << c.text.toStdString();
    EXPECT_DOUBLE_EQ(ChatLineLength(80), 10.0);
}

TEST_F(ChatViewTest, draws_pieces_and_lines_upwards_from_the_chosen_line) {
    // 80 pixels hold 10 characters a row.
    Draw({u"oldest"_s, u"abcdefghijklmno"_s, u"newest"_s}, 80, 60, 2);
    EXPECT_EQ(surface.TextStrings(), QStringList({u"klmno"_s, u"abcdefghij"_s, u"oldest"_s}));
    const auto texts = surface.Texts();
    EXPECT_EQ(texts[0].Y1, 42);
    EXPECT_EQ(texts[1].Y1, 28);
    EXPECT_EQ(texts[2].Y1, 14);
}

TEST_F(ChatViewTest, draws_only_what_reaches_the_screen) {
    QStringList lines;
    for (int i = 0; i < 100000; ++i)
        lines.append(u"line %1"_s.arg(i));
    Draw(lines, 400, 100, 1);
    EXPECT_EQ(surface.TextStrings(),
              QStringList({u"line 99999"_s, u"line 99998"_s, u"line 99997"_s, u"line 99996"_s,
                           u"line 99995"_s, u"line 99994"_s}));
    Draw(lines, 400, 100, 100000);
    EXPECT_EQ(surface.TextStrings(), QStringList({u"line 0"_s}));
}

TEST_F(ChatViewTest, edge_sizes_and_texts_end_cleanly) {
    const struct {
        QStringList lines;
        int width, height;
        qsizetype fromEnd;
    } cases[] = {
        {{}, 200, 100, 1},        {{u"a"_s}, 200, 100, 0},
        {{u"a"_s}, 200, 100, 5},  {{u"abc def"_s}, 10, 100, 1},
        {{u"abc"_s}, 200, 10, 1}, {{u"\u0001"_s}, 200, 100, 1},
    };
    for (const auto &c : cases) {
        const ChatDrawResult r = Draw(c.lines, c.width, c.height, c.fromEnd);
        EXPECT_TRUE(r.Drawn);
        EXPECT_EQ(surface.LiveSurfaces(), 0);
        EXPECT_EQ(surface.CallsOf(u"CopyToWindow"_s).size(), 1u);
    }
}

TEST_F(ChatViewTest, control_characters_never_reach_the_drawing) {
    Draw({u"a\u0002b\u0003c\td\u007Fe\rf"_s}, 400, 100);
    EXPECT_EQ(surface.TextStrings(), QStringList({u"abcdef"_s}));
}

TEST_F(ChatViewTest, a_right_click_offers_the_piece_under_the_pointer) {
    const QStringList lines{u"top"_s, u"bottom"_s};
    // Rows at 82 (bottom) and 68 (top); 75 lies only in the upper band's 68..82.
    auto r = Draw(lines, 200, 100, 1, 75);
    ASSERT_TRUE(r.Copy);
    EXPECT_EQ(r.Copy->Text, u"top"_s);
    EXPECT_EQ(r.Copy->Top, 61);
    r = Draw(lines, 200, 100, 1, 90);
    ASSERT_TRUE(r.Copy);
    EXPECT_EQ(r.Copy->Text, u"bottom"_s);
    EXPECT_FALSE(Draw(lines, 200, 100, 1, 20).Copy);
    EXPECT_FALSE(Draw(lines, 200, 100, 1, -1).Copy);
}

TEST(ChatViewScroll, follows_new_lines_only_at_the_bottom) {
    const struct {
        qint32 value, oldMax, newMax;
        qsizetype trimmed;
        qint32 after;
    } cases[] = {
        {10, 10, 11, 0, 11}, // at the bottom: follow
        {5, 10, 11, 0, 5},   // scrolled up: the same line stays at the bottom
        {5, 10, 10, 1, 4},   // scrolled up at the cap: the oldest line went, so one less
        {1, 10, 10, 3, 1},   // the line shown is gone: the oldest kept
        {10, 10, 1, 0, 1},   // cleared
        {7, 10, 3, 0, 3},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ChatScrollValueAfterWrite(c.value, c.oldMax, c.newMax, c.trimmed), c.after)
            << c.value << " " << c.oldMax << " " << c.newMax;
}
