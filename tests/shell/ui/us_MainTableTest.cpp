#include "shell/ui/us_MainTable.h"

#include "support/RecordingSurface.h"

#include <QApplication>
#include <QMouseEvent>
#include <QScrollBar>
#include <QWheelEvent>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

QString Rows(int count, const QString &prefix = u"r"_s) {
    QStringList rows;
    for (int i = 1; i <= count; ++i)
        rows << prefix + QString::number(i) + u"##^^##^^v"_s + QString::number(i);
    return rows.join(u"\r\n"_s);
}

class MainTableWidgetTest : public ::testing::Test {
protected:
    MainTableWidgetTest() {
        table.resize(300, 180);
        QObject::connect(&table, &us_MainTable::ItemClick, [this](qint32 index, const QString &v) {
            clicks << QString::number(index) + u':' + v;
        });
    }

    void Release(qreal y, Qt::MouseButton button = Qt::LeftButton) {
        QMouseEvent e(QEvent::MouseButtonRelease, QPointF(20, y), QPointF(20, y), button,
                      Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&table, &e);
    }
    void Wheel(QWidget *target, int delta) {
        QWheelEvent e(QPointF(20, 20), QPointF(20, 20), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(target, &e);
    }
    size_t Draws() const { return surface.CallsOf(u"CreateSurface"_s).size(); }
    // The texts of the latest drawing.
    QStringList LastTexts() const {
        return surface.TextStrings(surface.CallsOf(u"CreateSurface"_s).back().Surface);
    }
    std::string Clicks() const { return clicks.join(u'|').toStdString(); }

    RecordingSurface surface;
    us_MainTable table{&surface};
    QStringList clicks;
};

TEST_F(MainTableWidgetTest, setting_the_same_text_again_does_not_redraw) {
    table.SetText(u"a##^^1"_s);
    EXPECT_EQ(Draws(), 1u);
    table.SetText(u"a##^^1"_s);
    EXPECT_EQ(Draws(), 1u);
    table.SetText(u"b##^^1"_s);
    EXPECT_EQ(Draws(), 2u);
    EXPECT_EQ(table.Text().toStdString(), "b##^^1");
}

TEST_F(MainTableWidgetTest, a_release_on_the_line_between_rows_raises_both_in_order) {
    table.SetText(Rows(3));
    Release(18);
    EXPECT_EQ(Clicks(), "0:v1|0:v2");
    clicks.clear();
    Release(18.5, Qt::RightButton); // rounds half to even: 18
    EXPECT_EQ(Clicks(), "0:v1|0:v2");
    clicks.clear();
    Release(18.6, Qt::MiddleButton);
    EXPECT_EQ(Clicks(), "0:v2");
}

TEST_F(MainTableWidgetTest, sections_count_headers_scrolled_out_of_view) {
    table.SetText(u"$##^^S1\r\na##^^##^^1\r\n$##^^S2\r\nb##^^##^^2\r\n"_s + Rows(20) + u"\r\n"_s);
    ASSERT_GE(table.VScroll->maximum(), 5);
    table.VScroll->setValue(5);
    Release(10);
    EXPECT_EQ(Clicks(), "2:v1");
    // Rows 5 to 15 from the top down; row 15 starts on the bottom edge and is still drawn.
    EXPECT_EQ(LastTexts().front().toStdString(), "r1");
    EXPECT_EQ(LastTexts().back().toStdString(), "r11");
}

TEST_F(MainTableWidgetTest, the_scroll_bar_shows_only_when_rows_do_not_fit) {
    table.SetText(Rows(3));
    EXPECT_TRUE(table.VScroll->isHidden());
    table.SetText(Rows(11, u"x"_s));
    EXPECT_FALSE(table.VScroll->isHidden());
    EXPECT_EQ(table.VScroll->maximum(), 2);
    EXPECT_EQ(table.VScroll->minimum(), 1);
    table.SetText(QString());
    EXPECT_TRUE(table.VScroll->isHidden());
    EXPECT_EQ(table.VScroll->maximum(), 1);
}

TEST_F(MainTableWidgetTest, the_wheel_moves_one_row_per_notch_within_the_range) {
    table.SetText(Rows(15)); // maximum 6
    ASSERT_EQ(table.VScroll->maximum(), 6);
    Wheel(&table, 120); // away at the top: stays
    EXPECT_EQ(table.VScroll->value(), 1);
    surface.Clear();
    Wheel(&table, -120);
    Wheel(&table, -120);
    EXPECT_EQ(table.VScroll->value(), 3);
    EXPECT_EQ(Draws(), 2u);
    EXPECT_EQ(LastTexts().front().toStdString(), "r3");
    Wheel(table.VScroll, 120); // over the bar: one row too
    EXPECT_EQ(table.VScroll->value(), 2);
    Wheel(&table, -120 * 10);
    EXPECT_EQ(table.VScroll->value(), 6);
}

TEST_F(MainTableWidgetTest, resizing_puts_the_scroll_bar_at_the_right_edge) {
    table.show();
    table.resize(400, 250);
    QApplication::processEvents();
    const QRect bar = table.VScroll->geometry();
    EXPECT_EQ(bar.right(), 399);
    EXPECT_EQ(bar.top(), 0);
    EXPECT_EQ(bar.height(), 250);
    EXPECT_GT(bar.width(), 0);
}

TEST(MainTableWithoutSurfaceTest, draws_nothing_and_raises_nothing) {
    us_MainTable table;
    table.resize(200, 100);
    bool raised = false;
    QObject::connect(&table, &us_MainTable::ItemClick, [&] { raised = true; });
    table.SetText(u"a##^^##^^1"_s);
    QMouseEvent e(QEvent::MouseButtonRelease, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton,
                  Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&table, &e);
    EXPECT_FALSE(raised);
    EXPECT_EQ(table.Text().toStdString(), "a##^^##^^1");
}

} // namespace
