#include "shell/PopupText.h"

#include "components/QImageSurface.h"
#include "components/WindowCanvas.h"
#include "support/RecordingSurface.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

std::string Joined(const QStringList &lines) {
    return lines.join(u'|').toStdString();
}

TEST(PopupTextTest, line_length_is_the_width_over_the_letter_o_rounded_half_to_even) {
    EXPECT_EQ(PopupMaxChars(7), 37); // 37.14
    EXPECT_EQ(PopupMaxChars(6.5f), 40);
    EXPECT_EQ(PopupMaxChars(8), 32);  // 32.5 rounds to even
    EXPECT_EQ(PopupMaxChars(0), 260); // no measure: never a zero-length line
    EXPECT_EQ(PopupMaxChars(1000), 1);
}

struct WrapCase {
    const char *Text;
    int MaxChars;
    const char *Lines;
};

class PopupWrapTest : public ::testing::TestWithParam<WrapCase> {};

TEST_P(PopupWrapTest, wraps_at_the_last_blank_beyond_a_third_or_cuts) {
    const WrapCase c = GetParam();
    EXPECT_EQ(Joined(WrapPopupLine(QString::fromUtf8(c.Text), c.MaxChars)), c.Lines);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PopupWrapTest,
    ::testing::Values(WrapCase{"short", 10, "short"},
                      WrapCase{"aaaa bbbb cccc", 10, "aaaa bbbb |cccc"},
                      // The blank at 3 is not beyond a third of 10: the line is cut.
                      WrapCase{"ab cdefghijklmnop", 10, "ab cdefghi|jklmnop"},
                      WrapCase{"abcd efghijklmno", 10, "abcd |efghijklmn|o"},
                      // A remainder of exactly a line's length still breaks at its blank.
                      WrapCase{"abcde fghi", 10, "abcde |fghi"},
                      WrapCase{"abcde fgh", 10, "abcde fgh"},
                      WrapCase{"Ближайщий маяк", 10, "Ближайщий |маяк"}));

TEST(PopupTextTest, own_line_breaks_end_lines_and_each_is_wrapped) {
    EXPECT_EQ(PopupLines(QString(), 10).size(), 0);
    EXPECT_EQ(Joined(PopupLines(u"one\r\ntwo\r\n"_s, 10)), "one|two");
    EXPECT_EQ(Joined(PopupLines(u"aaaa bbbb cccc\r\n\r\nend"_s, 10)), "aaaa bbbb |cccc||end");
    EXPECT_EQ(PopupLines(u"\r\n"_s, 10).size(), 1);
}

TEST(PopupTextTest, a_note_wraps_only_the_lines_its_screen_can_show) {
    EXPECT_EQ(PopupMaxLines(1080), 75); // (1080 − 28) / 14
    EXPECT_EQ(PopupMaxLines(0), 1);
    EXPECT_EQ(PopupMaxLines(1'000'000), PopupLook::MaxLines);

    // Ten lines of a text of millions of characters, paragraphs or not.
    const QStringList lines = PopupLines(QString(5'000'000, u'x'), 30, 10);
    ASSERT_EQ(lines.size(), 10);
    for (const QString &line : lines)
        EXPECT_EQ(line.size(), 30);
    EXPECT_EQ(Joined(PopupLines(u"a\r\nb\r\n\r\nc"_s.repeated(100'000), 10, 3)), "a|b|");
    EXPECT_EQ(Joined(PopupLines(u"aaaa bbbb cccc\r\nend"_s, 10, 2)), "aaaa bbbb |cccc");
    EXPECT_EQ(Joined(WrapPopupLine(u"abcdefghij"_s, 3, 2)), "abc|def");
}

TEST(PopupTextTest, unfolds_width_first_then_height) {
    EXPECT_EQ(PopupUnfoldSize(0, 1), QSize(2, 20));
    EXPECT_EQ(PopupUnfoldSize(0.1, 1), QSize(130, 20));
    EXPECT_EQ(PopupUnfoldSize(0.2, 1), QSize(260, 20));
    EXPECT_EQ(PopupUnfoldSize(0.3, 1), QSize(260, 36)); // 32 pixels per 0.2 s
    EXPECT_EQ(PopupUnfoldSize(0.3, 3), QSize(260, 50)); // 60 pixels per 0.2 s
    EXPECT_EQ(PopupUnfoldSize(5, 1), QSize(260, 42));
    EXPECT_EQ(PopupUnfoldSize(5, 3), QSize(260, 70));
}

TEST(PopupTextTest, closes_only_beyond_twenty_pixels_outside) {
    const QRect window(100, 100, 260, 42); // right edge 360, bottom edge 142
    struct Probe {
        QPoint At;
        bool Closes;
    };
    for (const Probe &p :
         {Probe{{380, 120}, false}, Probe{{381, 120}, true}, Probe{{80, 120}, false},
          Probe{{79, 120}, true}, Probe{{200, 80}, false}, Probe{{200, 79}, true},
          Probe{{200, 162}, false}, Probe{{200, 163}, true}, Probe{{200, 120}, false}})
        EXPECT_EQ(PopupMouseFarOutside(p.At, window), p.Closes) << p.At.x() << "," << p.At.y();
}

TEST(PopupTextTest, stays_inside_the_screen_on_the_right_and_bottom) {
    const QRect screen(0, 0, 1000, 800);
    EXPECT_EQ(PopupPlace({900, 100}, {260, 42}, screen), QPoint(740, 100));
    EXPECT_EQ(PopupPlace({100, 780}, {260, 42}, screen), QPoint(100, 758));
    EXPECT_EQ(PopupPlace({740, 758}, {260, 42}, screen), QPoint(740, 758));
    EXPECT_EQ(PopupPlace({1200, 100}, {260, 42}, QRect(1000, 0, 1000, 800)), QPoint(1200, 100));
}

TEST(PopupTextTest, draws_frame_title_and_lines) {
    RecordingSurface surface;
    WindowCanvas picture;
    ASSERT_TRUE(DrawPopup(surface, picture, {u"Hello"_s, u"World"_s}));
    EXPECT_EQ(picture.Width(), 260);
    EXPECT_EQ(picture.Height(), 56);
    EXPECT_EQ(surface.Lines().join(u'\n').toStdString(),
              QStringList({
                              u"CreateSurface 1 260x56 back #000000 fore #00C8FF"_s,
                              u"FillRectangle 1 0,0-259,18 #404C6E"_s,
                              u"DrawRectangle 1 0,0-259,55 #404C6E"_s,
                              u"DrawRectangle 1 1,1-258,54 #404C6E"_s,
                              u"SetTextColor 1 #C8B800"_s,
                              u"DrawText 1 \"Torvek's Galvor Client\" 5,2 Tahoma 13 b #C8B800"_s,
                              u"SetTextColor 1 #00C8FF"_s,
                              u"DrawText 1 \"Hello\" 5,18 Tahoma 13 b #00C8FF"_s,
                              u"DrawText 1 \"World\" 5,32 Tahoma 13 b #00C8FF"_s,
                              u"CopyToWindow 1 260x56 to 0,0"_s,
                              u"ReleaseSurface 1"_s,
                          })
                  .join(u'\n')
                  .toStdString());
}

TEST(PopupTextTest, the_picture_has_the_title_band_in_the_frame_colour) {
    QImageSurface surface;
    WindowCanvas picture;
    ASSERT_TRUE(DrawPopup(surface, picture, {u"x"_s}));
    const QImage &img = picture.Image;
    EXPECT_EQ(img.size(), QSize(260, 42));
    EXPECT_EQ(img.pixelColor(250, 10), QColor(64, 76, 110));
    EXPECT_EQ(img.pixelColor(1, 30), QColor(64, 76, 110)); // the inner outline
    EXPECT_EQ(img.pixelColor(250, 30), QColor(0, 0, 0));
    EXPECT_EQ(surface.SurfaceCount(), 0);
}

} // namespace
