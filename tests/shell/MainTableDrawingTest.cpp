#include "shell/MainTableDrawing.h"

#include "components/QImageSurface.h"
#include "components/WindowCanvas.h"
#include "support/RecordingSurface.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

std::string Joined(const QStringList &lines) {
    return lines.join(u'\n').toStdString();
}

struct Clicks {
    std::vector<MainTableClick> List;
    std::string Text() const {
        QStringList out;
        for (const MainTableClick &c : List)
            out << QString::number(c.lTableIndex) + u':' + c.lValue;
        return Joined(out);
    }
};

class MainTableDrawingTest : public ::testing::Test {
protected:
    MainTableDrawResult Draw(const QString &text, int first = 1, int probe = -1, int width = 300,
                             int height = 180) {
        canvas.Resize(width, height);
        surface.Clear();
        return DrawMainTable(&surface, &canvas, text, width, height, first, probe);
    }
    std::string ClicksAt(const QString &text, int probe, int first = 1) {
        return Clicks{Draw(text, first, probe).Clicks}.Text();
    }

    RecordingSurface surface;
    WindowCanvas canvas;
};

TEST_F(MainTableDrawingTest, draws_header_and_item_rows_with_every_constant) {
    // CharWidth 7: "Qty" is 21 pixels wide, "12" 14, centred on width - 40 = 260.
    const MainTableDrawResult r = Draw(u"$##^^Stores##^^Qty\r\nIron##^^12##^^7\r\n"_s);
    EXPECT_TRUE(r.Drawn);
    EXPECT_EQ(Joined(surface.Lines()), Joined({
                                           u"CreateSurface 1 300x180 back #000000 fore #00C8FF"_s,
                                           u"SetTextColor 1 #C8B800"_s,
                                           u"FillRectangle 1 0,0-300,18 #000080"_s,
                                           u"DrawText 1 \"Stores\" 5,2 Tahoma 13 b #C8B800"_s,
                                           u"DrawLine 1 240,0-240,18 #000080 w2"_s,
                                           u"DrawText 1 \"Qty\" 249.5,2 Tahoma 13 b #C8B800"_s,
                                           u"SetTextColor 1 #00C8FF"_s,
                                           u"DrawLine 1 0,36-300,36 #000080 w2"_s,
                                           u"DrawText 1 \"Iron\" 5,20 Tahoma 13 b #00C8FF"_s,
                                           u"DrawLine 1 240,18-240,36 #000080 w2"_s,
                                           u"DrawText 1 \"12\" 253,20 Tahoma 13 b #00C8FF"_s,
                                           u"CopyToWindow 1 300x180 to 0,0"_s,
                                           u"ReleaseSurface 1"_s,
                                       }));
}

TEST_F(MainTableDrawingTest, an_empty_right_cell_draws_no_separator) {
    Draw(u"Name##^^##^^value"_s);
    EXPECT_EQ(surface.CallsOf(u"DrawLine"_s).size(), 1u);
    EXPECT_EQ(Joined(surface.TextStrings()), "Name");
}

TEST_F(MainTableDrawingTest, an_empty_text_draws_only_the_background) {
    const MainTableDrawResult r = Draw(QString(), 1, 5);
    EXPECT_EQ(Joined(surface.Lines()), Joined({
                                           u"CreateSurface 1 300x180 back #000000 fore #00C8FF"_s,
                                           u"CopyToWindow 1 300x180 to 0,0"_s,
                                           u"ReleaseSurface 1"_s,
                                       }));
    EXPECT_FALSE(r.Scroll.Visible);
    EXPECT_TRUE(r.Clicks.empty());
}

TEST_F(MainTableDrawingTest, stops_after_the_first_row_that_passes_the_bottom) {
    QStringList rows;
    for (int i = 1; i <= 20; ++i)
        rows << u"r"_s + QString::number(i);
    // Rows start at 0, 18 and 36; a row starting on the bottom edge is still drawn.
    Draw(rows.join(u"\r\n"_s), 1, -1, 300, 36);
    EXPECT_EQ(Joined(surface.TextStrings()), "r1\nr2\nr3");
    Draw(rows.join(u"\r\n"_s), 19, -1, 300, 36);
    EXPECT_EQ(Joined(surface.TextStrings()), "r19\nr20");
}

TEST_F(MainTableDrawingTest, headers_above_the_visible_rows_count_for_sections) {
    const QString text = u"$##^^S1\r\na##^^##^^1\r\n$##^^S2\r\nb##^^##^^2\r\n"
                         u"c##^^##^^3\r\n$##^^S3\r\nd##^^##^^4"_s;
    EXPECT_EQ(ClicksAt(text, 10, 5), "2:3");
    EXPECT_EQ(ClicksAt(text, 40, 5), "3:4");
    EXPECT_EQ(ClicksAt(text, 10, 1), "");
    EXPECT_EQ(ClicksAt(text, 20, 1), "1:1");
    Draw(text, 5);
    EXPECT_EQ(surface.Texts().front().Text.toStdString(), "c");
    EXPECT_EQ(surface.Texts().front().Y1, 2);
}

TEST_F(MainTableDrawingTest, a_release_on_the_shared_line_reports_both_rows_upper_first) {
    const QString text = u"A##^^##^^a\r\nB##^^##^^b\r\nC##^^##^^c"_s;
    EXPECT_EQ(ClicksAt(text, 18), "0:a\n0:b");
    EXPECT_EQ(ClicksAt(text, 19), "0:b");
    EXPECT_EQ(ClicksAt(text, 0), "0:a");
    EXPECT_EQ(ClicksAt(text, 54), "0:c");
    EXPECT_EQ(ClicksAt(text, 55), "");
    EXPECT_EQ(ClicksAt(text, -1), "");
}

TEST_F(MainTableDrawingTest, only_item_rows_with_a_third_cell_report) {
    const QString text = u"$##^^Head##^^x\r\nTwo cells##^^v\r\nEmpty value##^^##^^\r\n"
                         u"Extra##^^##^^third##^^fourth"_s;
    EXPECT_EQ(ClicksAt(text, 9), "");
    EXPECT_EQ(ClicksAt(text, 27), "");
    EXPECT_EQ(ClicksAt(text, 45), "1:");
    EXPECT_EQ(ClicksAt(text, 63), "1:third");
}

TEST_F(MainTableDrawingTest, without_a_surface_nothing_happens) {
    const MainTableDrawResult r = DrawMainTable(nullptr, &canvas, u"a##^^##^^1"_s, 300, 180, 1, 5);
    EXPECT_FALSE(r.Drawn);
    EXPECT_TRUE(r.Clicks.empty());
}

TEST(MainTableRowsTest, one_trailing_line_break_is_ignored) {
    EXPECT_EQ(MainTableRows(QString()).size(), 0);
    EXPECT_EQ(MainTableRows(u"\r\n"_s).size(), 0);
    EXPECT_EQ(Joined(MainTableRows(u"a\r\nb\r\n"_s)), "a\nb");
    EXPECT_EQ(MainTableRows(u"a\r\n\r\n"_s).size(), 2);
    EXPECT_TRUE(IsMainTableHeader(MainTableCells(u"$##^^T"_s)));
    EXPECT_FALSE(IsMainTableHeader(MainTableCells(u"$ ##^^T"_s)));
}

struct ScrollCase {
    int Rows;
    int Height;
    qint32 Maximum;
    bool Visible;
};

class MainTableScrollTest : public ::testing::TestWithParam<ScrollCase> {};

TEST_P(MainTableScrollTest, sets_the_range_from_rows_and_height) {
    const ScrollCase c = GetParam();
    QStringList rows;
    for (int i = 0; i < c.Rows; ++i)
        rows << u"row"_s;
    RecordingSurface surface;
    WindowCanvas canvas;
    canvas.Resize(200, c.Height);
    const MainTableDrawResult r =
        DrawMainTable(&surface, &canvas, rows.join(u"\r\n"_s), 200, c.Height, 1, -1);
    EXPECT_EQ(r.Scroll.Maximum, c.Maximum);
    EXPECT_EQ(r.Scroll.Visible, c.Visible);
}

INSTANTIATE_TEST_SUITE_P(Cases, MainTableScrollTest,
                         ::testing::Values(ScrollCase{0, 180, 1, false}, // no rows
                                           ScrollCase{0, 10, 1, false},  // no rows, tiny view
                                           ScrollCase{3, 180, 1, false}, // m = 2 - 10 + 2 < 0
                                           ScrollCase{10, 180, 1, true}, // m = 1
                                           ScrollCase{11, 180, 2, true},
                                           ScrollCase{12, 100, 8, true}, // 5 rows visible
                                           ScrollCase{9, 179, 1, true}));

TEST(MainTablePixelsTest, paints_band_line_and_black_background) {
    QImageSurface surface;
    WindowCanvas canvas;
    canvas.Resize(200, 60);
    canvas.Image.fill(Qt::white);
    DrawMainTable(&surface, &canvas, u"$##^^Head\r\nitem"_s, 200, 60, 1, -1);
    const QImage &img = canvas.Image;
    EXPECT_EQ(img.pixelColor(150, 9), QColor(0, 0, 128));  // header band
    EXPECT_EQ(img.pixelColor(150, 27), QColor(0, 0, 0));   // item row background
    EXPECT_EQ(img.pixelColor(150, 36), QColor(0, 0, 128)); // line under the item
    EXPECT_EQ(img.pixelColor(150, 50), QColor(0, 0, 0));   // below the rows
    EXPECT_EQ(surface.SurfaceCount(), 0);
}

} // namespace
