#include "shell/FormGeometry.h"

#include "base/SettingsStore.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// A stored geometry in pixels at 96 dots per inch (15 twips a pixel).
FormGeometry storedPixels(int left, int top, int width, int height) {
    FormGeometry g;
    g.Twips = QRect(left * 15, top * 15, width * 15, height * 15);
    return g;
}

FormGeometry firstStart() {
    FormGeometry g;
    g.HasSize = g.HasPlace = false;
    return g;
}

} // namespace

TEST(StartRect,
     puts_the_window_where_it_was_or_centres_a_first_start_and_keeps_the_title_on_screen) {
    const QRect fullHd(0, 0, 1920, 1080), small(0, 0, 1024, 768), underPanel(0, 30, 1600, 1170);
    const QMargins frame(8, 36, 8, 8);
    const struct {
        const char *name;
        FormGeometry stored;
        QRect available;
        QRect start; // frame's top left, inside size
    } cases[] = {
        {"a first start fits the overview, centred", firstStart(), fullHd,
         QRect(392, 138, 1120, 760)},
        {"a small screen gets 90 % of its free area", firstStart(), small, QRect(43, 16, 921, 691)},
        {"a stored place and size that fit stay", storedPixels(100, 20, 533, 400), fullHd,
         QRect(100, 20, 533, 400)},
        {"at the very top the title bar is still on screen", storedPixels(100, 0, 533, 400), fullHd,
         QRect(100, 0, 533, 400)},
        {"above the screen it comes down to the top", storedPixels(100, -30, 533, 400), fullHd,
         QRect(100, 0, 533, 400)},
        {"a panel at the top keeps the title bar under it", storedPixels(100, 0, 533, 400),
         underPanel, QRect(100, 30, 533, 400)},
        {"larger than the screen it shrinks into it", storedPixels(100, 20, 1800, 1300), small,
         QRect(0, 0, 1008, 724)},
        {"beyond the right edge it comes back whole", storedPixels(2000, 900, 533, 400), fullHd,
         QRect(1371, 636, 533, 400)},
        {"a stored size without a place is centred",
         [] {
             FormGeometry g = storedPixels(0, 0, 800, 600);
             g.HasPlace = false;
             return g;
         }(),
         fullHd, QRect(552, 218, 800, 600)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QRect start = StartRect(c.stored, 96, c.available, frame);
        EXPECT_EQ(start, c.start);
        // The frame lies in the free area, so the title bar can be reached.
        EXPECT_GE(start.top(), c.available.top());
        EXPECT_GE(start.left(), c.available.left());
        // Stored as it started, it starts there again: no creeping from one start to the next.
        FormGeometry again;
        again.Twips = QRect(PixelsToTwips(start.left(), 96), PixelsToTwips(start.top(), 96),
                            PixelsToTwips(start.width(), 96), PixelsToTwips(start.height(), 96));
        EXPECT_EQ(StartRect(again, 96, c.available, frame), start);
    }
}

TEST(StoreGeometry, a_window_that_does_not_know_its_place_leaves_the_stored_one) {
    MemorySettingsStore store;
    StoreGeometry(&store, {FormState::Normal, QRect(1500, 300, 9000, 7000)});
    FormGeometry unplaced{FormState::Normal, QRect(0, 0, 12000, 9000)};
    unplaced.HasPlace = false;
    StoreGeometry(&store, unplaced);
    EXPECT_EQ(store.Values[u"FORMLEFT"_s], u"1500"_s);
    EXPECT_EQ(store.Values[u"FORMTOP"_s], u"300"_s);
    EXPECT_EQ(store.Values[u"FORMWIDTH"_s], u"12000"_s);
    EXPECT_EQ(store.Values[u"FORMHEIGHT"_s], u"9000"_s);

    const FormGeometry back = StoredGeometry(&store);
    EXPECT_TRUE(back.HasSize && back.HasPlace);
    EXPECT_FALSE(StoredGeometry(nullptr).HasSize);
    EXPECT_FALSE(StoredGeometry(nullptr).HasPlace);
}

TEST(WindowBeside, goes_right_of_the_main_window_then_left_then_onto_the_maps_edge) {
    const QRect screen(0, 0, 1600, 1200);
    const QMargins frame(8, 36, 8, 8);
    const QSize window(312, 447); // 328 × 491 with its frame
    const struct {
        const char *what;
        QRect owner, map;
        QPoint place;
    } cases[] = {
        {"room on the right", QRect(100, 100, 800, 600), QRect(300, 160, 450, 520),
         QPoint(900, 100)},
        {"just room on the right", QRect(100, 100, 1172, 600), QRect(300, 160, 450, 520),
         QPoint(1272, 100)},
        {"room on the left only", QRect(400, 50, 1100, 600), QRect(600, 110, 650, 520),
         QPoint(72, 50)},
        {"a maximized window: over the map's left edge", screen, QRect(200, 60, 1170, 1100),
         QPoint(200, 60)},
        {"low on the screen: lifted to show the whole frame", QRect(0, 900, 1000, 600),
         QRect(200, 960, 560, 200), QPoint(1000, 709)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QPoint place = WindowBeside(c.owner, c.map, window, screen, frame);
        EXPECT_EQ(place, c.place);
        EXPECT_TRUE(screen.contains(QRect(place, window.grownBy(frame))));
    }
    // Over the main window the map's centre, where a chosen star is shown, stays in view.
    const QRect map(200, 60, 1170, 1100);
    const QPoint over = WindowBeside(screen, map, window, screen, frame);
    EXPECT_FALSE(QRect(over, window.grownBy(frame)).contains(map.center()));
}
