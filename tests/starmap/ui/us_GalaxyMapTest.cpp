#include "starmap/ui/us_GalaxyMap.h"

#include "app/AppState.h"
#include "app/MapSectionPartsOf.h"
#include "base/WheelSteps.h"
#include "components/QImageSurface.h"
#include "support/FakeClock.h"
#include "support/ScriptedPrompts.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTextDocument>
#include <QToolTip>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace {

struct Click {
    qint32 star;
    qint16 button;
    QString fleets;
    qint32 x, y;
};

// A 300 × 200 map over real pixels, zoom 200 (one map unit per pixel), centred on (300, 300)
// of a galaxy from (0, 0) to (600, 600).
class us_GalaxyMapWidget : public ::testing::Test {
protected:
    us_GalaxyMapWidget() {
        state.DrawingSurface = std::make_unique<QImageSurface>();
        for (const auto &[x, y] : {std::pair(0, 0), std::pair(600, 600), std::pair(300, 300)}) {
            StarRecord s;
            s.X = x;
            s.Y = y;
            s.Number = x + 1;
            s.Explored = true;
            state.StarList.Append(s);
        }
        state.MapX = 300;
        state.MapY = 300;
        state.MapZoom = 200;
        map = std::make_unique<us_GalaxyMap>(MapSectionPartsOf(state));
        map->resize(300, 200);
        map->show(); // a hidden window gets its resize only when shown
        map->sSetPlans();
        QObject::connect(
            map.get(), &us_GalaxyMap::StarClick, map.get(),
            [this](qint32 star, qint16 button, const QString &fleets, qint32 x, qint32 y) {
                clicks.push_back({star, button, fleets, x, y});
            });
    }
    ~us_GalaxyMapWidget() override { map.reset(); }

    void Mouse(QEvent::Type type, QPointF at, Qt::MouseButton button) {
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : button;
        QMouseEvent e(type, at, map->mapToGlobal(at), button, held, Qt::NoModifier);
        QApplication::sendEvent(map.get(), &e);
    }
    // A wheel turn with the pointer at `at` of the target.
    void Wheel(QWidget *target, int delta, QPointF at = QPointF(10, 10)) {
        QWheelEvent e(at, target->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(target, &e);
    }
    void Key(const QString &text) {
        QKeyEvent e(QEvent::KeyPress, text == u"+"_s ? Qt::Key_Plus : Qt::Key_Minus, Qt::NoModifier,
                    text);
        QApplication::sendEvent(map.get(), &e);
    }

    FakeClock clock;
    ScriptedPrompts prompts;
    AppState state{clock, prompts};
    std::unique_ptr<us_GalaxyMap> map;
    std::vector<Click> clicks;
};

} // namespace

TEST_F(us_GalaxyMapWidget, lays_the_bars_along_the_edges_and_shows_their_ranges) {
    const int thick = map->HScroll1->height();
    EXPECT_EQ(map->HScroll1->geometry(),
              QRect(0, 200 - thick, 300 - map->VScroll1->width(), thick));
    EXPECT_EQ(map->VScroll1->geometry().right(), 299);
    EXPECT_EQ(map->HScroll1->minimum(), 0);
    EXPECT_EQ(map->HScroll1->maximum(), 200);
    EXPECT_EQ(map->HScroll1->value(), 100);
    EXPECT_EQ(map->Canvas.Image.size(), QSize(300, 200));
    // The star at (300, 300) is drawn at the centre: an explored star's picture is lit there.
    EXPECT_NE(map->Canvas.Image.pixel(150, 100) & 0xFFFFFF, 0u);
}

TEST_F(us_GalaxyMapWidget, a_bar_moved_by_the_user_moves_the_map) {
    map->HScroll1->setValue(120);
    EXPECT_EQ(map->Map().HScroll1().Value, 120);
    EXPECT_EQ(state.MapX, 360);
    // Moves made by the map show on the bar.
    map->SetListIndex(2);
    EXPECT_EQ(map->HScroll1->value(), 200);
    EXPECT_EQ(map->VScroll1->value(), 200);
    EXPECT_EQ(map->property("ListIndex").toInt(), 2);
}

TEST_F(us_GalaxyMapWidget, keys_and_the_wheel_zoom_and_the_wheel_over_a_bar_too) {
    Key(u"+"_s);
    EXPECT_EQ(map->Map().Zoom(), 183);
    Key(u"-"_s);
    Key(u"-"_s);
    EXPECT_EQ(map->Map().Zoom(), 218);
    Wheel(map.get(), 120); // away: out
    EXPECT_EQ(map->Map().Zoom(), 238);
    Wheel(map->VScroll1, -120);
    EXPECT_EQ(map->Map().Zoom(), 218);
    EXPECT_EQ(map->VScroll1->value(), 100) << "the bar itself does not scroll";
    EXPECT_EQ(state.MapZoom, 218);
}

TEST_F(us_GalaxyMapWidget, the_wheel_keeps_the_map_point_under_the_pointer) {
    map->sSetViewData(300, 300, 200);
    // (250, 50) shows the map point (400, 250).
    for (int i = 0; i < 5; ++i)
        Wheel(map.get(), -120, QPointF(250, 50));
    EXPECT_EQ(map->Map().Zoom(), 129);
    EXPECT_EQ(map->Map().MapXAt(250), 400);
    EXPECT_EQ(map->Map().MapYAt(50), 250);
    // The bars show the moved centre.
    EXPECT_EQ(map->HScroll1->value(), map->Map().HScroll1().Value);
    EXPECT_GT(map->HScroll1->value(), 100);
    EXPECT_LT(map->VScroll1->value(), 100);
}

TEST_F(us_GalaxyMapWidget, a_click_raises_star_click_and_a_drag_does_not) {
    Mouse(QEvent::MouseButtonPress, QPointF(150, 100), Qt::LeftButton);
    Mouse(QEvent::MouseButtonRelease, QPointF(150, 100), Qt::LeftButton);
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_EQ(clicks[0].star, 3);
    EXPECT_EQ(clicks[0].button, 1);
    EXPECT_EQ(clicks[0].x, 300);
    EXPECT_EQ(clicks[0].y, 300);
    EXPECT_EQ(map->ListIndex(), 3);

    Mouse(QEvent::MouseButtonPress, QPointF(150, 100), Qt::RightButton);
    Mouse(QEvent::MouseButtonRelease, QPointF(150, 100), Qt::RightButton);
    ASSERT_EQ(clicks.size(), 2u);
    EXPECT_EQ(clicks[1].star, 0);
    EXPECT_EQ(clicks[1].button, 2);

    Mouse(QEvent::MouseButtonPress, QPointF(150, 100), Qt::MiddleButton);
    Mouse(QEvent::MouseMove, QPointF(180, 100), Qt::MiddleButton);
    Mouse(QEvent::MouseButtonRelease, QPointF(180, 100), Qt::MiddleButton);
    EXPECT_EQ(clicks.size(), 2u);
    EXPECT_EQ(map->HScroll1->value(), 90);
}

TEST_F(us_GalaxyMapWidget, the_timer_recomposes_the_fleets_where_they_are_now) {
    FleetRecord fleet;
    fleet.State = 1;
    fleet.LocationX = 250;
    fleet.LocationY = 300;
    fleet.TargetX = 350;
    fleet.TargetY = 300;
    fleet.FlightTime = 100;
    fleet.RemainingTime = 100;
    state.OwnFleetList.Append(fleet);
    state.FleetLoadTime = clock.Seconds;
    map->sRePaintByTimer();
    // The ship's picture starts at (250, 300) − (5, 3): view (95, 97) … (104, 102).
    const auto shipAt = [&](int x) {
        return map->Canvas.Image.pixel(x, 99) != qRgb(0, 0, 0);
    };
    EXPECT_TRUE(shipAt(97));
    clock.Advance(50);
    map->sRePaintByTimer();
    EXPECT_TRUE(shipAt(147)); // half way, drawn over the star layer
}

TEST_F(us_GalaxyMapWidget, a_resting_pointer_shows_a_tooltip_over_a_star_and_none_elsewhere) {
    state.StarList.SetName(3, u"<b>Vega</b>");
    map->sSetPlans();
    const auto rest = [this](QPoint at) {
        QHelpEvent e(QEvent::ToolTip, at, map->mapToGlobal(at));
        QApplication::sendEvent(map.get(), &e);
    };
    rest(QPoint(152, 97)); // within the click's square around the star at (150, 100)
    ASSERT_TRUE(QToolTip::isVisible());
    // The server's name is shown as it is written, not as markup.
    EXPECT_EQ(QToolTip::text(), PlainTip(u"<b>Vega</b> (301)\nКоординаты: 300-300\n"
                                         u"Сведений о планетах нет"_s));
    EXPECT_FALSE(Qt::mightBeRichText(QToolTip::text()));
    // Over empty space the tip goes (after the toolkit's short fade).
    rest(QPoint(40, 40));
    QDeadlineTimer deadline(5000);
    while (QToolTip::isVisible() && !deadline.hasExpired())
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_FALSE(QToolTip::isVisible());
}

TEST(PlainTip, a_tip_never_reads_as_markup_and_shows_the_same_characters) {
    for (const QString &text : {u"<b>Vega</b>"_s, u"&lt;b&gt;"_s, u"<img src=x>\n2"_s,
                                u"<!DOCTYPE html><p>x"_s, u"Vega (57)"_s}) {
        SCOPED_TRACE(text.toStdString());
        const QString tip = PlainTip(text);
        EXPECT_FALSE(Qt::mightBeRichText(tip));
        EXPECT_EQ(QString(tip).remove(QChar(0x200B)), text);
    }
}
