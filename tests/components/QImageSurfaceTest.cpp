#include "components/QImageSurface.h"
#include "app/AppState.h"
#include "app/c_BackClass.h"
#include "components/Fonts.h"
#include "components/WindowCanvas.h"
#include "support/FakeClock.h"
#include "support/ScriptedPrompts.h"

#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr WinColor Red = WinRgb(255, 0, 0);
constexpr WinColor Green = WinRgb(0, 255, 0);
constexpr WinColor Blue = WinRgb(0, 0, 255);
constexpr WinColor White = WinRgb(255, 255, 255);
constexpr WinColor Cyan = WinRgb(0, 200, 255);
constexpr WinColor Navy = WinRgb(0, 0, 128);

WinColor PixelAt(const QImage &image, int x, int y) {
    const QRgb p = image.pixel(x, y);
    return WinRgb(qRed(p), qGreen(p), qBlue(p));
}

// The bounding box of all pixels of one colour; empty when there are none.
QRect PixelsOf(const QImage &image, WinColor colour) {
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (PixelAt(image, x, y) == colour)
                box |= QRect(x, y, 1, 1);
    return box;
}

class QImageSurfaceTest : public ::testing::Test {
protected:
    QImageSurfaceTest() {
        canvas.Resize(100, 80);
        canvas.Changed = [this] {
            ++changes;
        };
    }

    SurfaceHandle Create(int w, int h, WinColor back = Navy, WinColor fore = Cyan,
                         WindowCanvas *window = nullptr) {
        qint32 a = 0, b = 0;
        return surface.CreateSurface(a, window ? window : &canvas, b, w, h, back, fore);
    }
    const QImage &Image(SurfaceHandle s) { return *surface.SurfaceImage(s); }

    QImageSurface surface;
    WindowCanvas canvas;
    int changes = 0;
};

TEST_F(QImageSurfaceTest, refuses_sizes_that_cannot_be_a_view) {
    const QSize refused[] = {{0, 10}, {10, 0}, {-5, 10}, {16385, 1}, {1, 16385}, {-1, -1}};
    for (QSize size : refused) {
        SCOPED_TRACE(testing::Message() << size.width() << "x" << size.height());
        qint32 a = 7, b = 7;
        EXPECT_EQ(surface.CreateSurface(a, &canvas, b, size.width(), size.height(), 0, 0), 0);
    }
    EXPECT_EQ(surface.SurfaceCount(), 0);
    EXPECT_NE(Create(16384, 1), 0);
}

TEST_F(QImageSurfaceTest, new_surfaces_are_cleared_to_the_back_colour_with_distinct_handles) {
    const SurfaceHandle s1 = Create(20, 10);
    const SurfaceHandle s2 = Create(20, 10, Red);
    ASSERT_NE(s1, 0);
    ASSERT_NE(s2, 0);
    EXPECT_NE(s1, s2);
    EXPECT_EQ(Image(s1).size(), QSize(20, 10));
    EXPECT_EQ(PixelsOf(Image(s1), Navy), QRect(0, 0, 20, 10));
    EXPECT_EQ(PixelsOf(Image(s2), Red), QRect(0, 0, 20, 10));
    surface.ReleaseSurface(s1, s1, s1);
    EXPECT_EQ(surface.SurfaceImage(s1), nullptr);
    EXPECT_EQ(surface.SurfaceCount(), 1);
}

TEST_F(QImageSurfaceTest, boxes_stay_inside_their_corners) {
    const SurfaceHandle s = Create(40, 40);
    surface.FillRectangle(s, 10, 10, 20, 15, Red);
    surface.DrawRectangle(s, 22, 5, 30, 12, Green);
    surface.DrawEllipse(s, 5, 20, 21, 36, Blue);
    const QImage &image = Image(s);
    EXPECT_EQ(PixelsOf(image, Red), QRect(10, 10, 10, 5));
    EXPECT_EQ(PixelsOf(image, Green), QRect(22, 5, 8, 7));
    EXPECT_EQ(PixelAt(image, 26, 8), Navy) << "an outline is not filled";
    EXPECT_EQ(PixelsOf(image, Blue), QRect(5, 20, 16, 16));
    EXPECT_EQ(PixelAt(image, 13, 28), Navy);
}

TEST_F(QImageSurfaceTest, lines_take_their_pen_width) {
    struct Case {
        int pen;
        bool above; // whether the row above the line is covered
    } cases[] = {{1, false}, {3, true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.pen);
        const SurfaceHandle s = Create(60, 20);
        surface.DrawLine(s, 5, 10, 50, 10, White, c.pen);
        const QImage &image = Image(s);
        EXPECT_EQ(PixelAt(image, 5, 10), White);
        EXPECT_EQ(PixelAt(image, 30, 10), White);
        EXPECT_EQ(PixelAt(image, 30, 9) == White, c.above);
        EXPECT_EQ(PixelAt(image, 30, 14), Navy);
        EXPECT_EQ(PixelAt(image, 56, 10), Navy);
    }
}

TEST_F(QImageSurfaceTest, text_is_drawn_in_the_text_colour_inside_its_bounding_box) {
    const QString text = u"Галвор WWWWWWWWWW"_s;
    const SurfaceHandle free = Create(300, 40, Navy, Cyan);
    surface.DrawText(free, text, 10, 12, 0, 0, u"Tahoma"_s, 14, false, true, false);
    const QRect drawn = PixelsOf(Image(free), Cyan);
    ASSERT_FALSE(drawn.isEmpty());
    EXPECT_GE(drawn.left(), 10);
    EXPECT_GE(drawn.top(), 12) << "(x, y) is the top left of the text, not its baseline";
    EXPECT_LE(drawn.bottom(), 12 + 20);
    const float width = surface.MeasureText(text, u"Tahoma"_s, 14, true);
    // The measured advance ends a few pixels after the last glyph's ink.
    EXPECT_LE(drawn.right() + 1, 10 + width + 1);
    EXPECT_GE(drawn.right() + 1, 10 + width - 5);
    ASSERT_GT(drawn.right(), 80) << "the text must be long enough to show the clipping";

    const SurfaceHandle boxed = Create(300, 40, Navy, Cyan);
    surface.SetTextColor(boxed, Red);
    surface.DrawText(boxed, text, 10, 12, 80, 30, u"Tahoma"_s, 14, false, true, false);
    const QRect clipped = PixelsOf(Image(boxed), Red);
    ASSERT_FALSE(clipped.isEmpty());
    EXPECT_EQ(PixelsOf(Image(boxed), Cyan), QRect()) << "SetTextColor replaces the fore colour";
    EXPECT_TRUE(QRect(10, 12, 70, 18).contains(clipped))
        << clipped.x() << "," << clipped.y() << " " << clipped.width() << "x" << clipped.height();
}

TEST_F(QImageSurfaceTest, text_styles_change_the_drawing) {
    auto pixels = [&](bool underline, bool bold, bool italic) {
        const SurfaceHandle s = Create(120, 30, Navy, White);
        surface.DrawText(s, u"Галвор"_s, 2, 2, 0, 0, u"Tahoma"_s, 13, underline, bold, italic);
        return Image(s);
    };
    const QImage plain = pixels(false, false, false);
    EXPECT_NE(pixels(false, true, false), plain);
    EXPECT_NE(pixels(true, false, false), plain);
    EXPECT_NE(pixels(false, false, true), plain);
}

TEST_F(QImageSurfaceTest, copy_to_window_places_the_surface_at_the_offset_and_notifies) {
    const SurfaceHandle s = Create(10, 10, Green);
    surface.FillRectangle(s, 0, 0, 1, 1, Red);
    surface.CopyToWindow(s, &canvas, 10, 10, 30, 20);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(PixelAt(canvas.Image, 30, 20), Red);
    EXPECT_EQ(PixelsOf(canvas.Image, Green) | PixelsOf(canvas.Image, Red), QRect(30, 20, 10, 10));

    // A part of the surface, and a request larger than the surface, copy what exists.
    surface.CopyToWindow(s, &canvas, 4, 2, 0, 0);
    surface.CopyToWindow(s, &canvas, 500, 500, 90, 70);
    EXPECT_EQ(PixelsOf(canvas.Image, Red),
              QRect(0, 0, 1, 1) | QRect(30, 20, 1, 1) | QRect(90, 70, 1, 1));
    EXPECT_EQ(PixelAt(canvas.Image, 4, 0), WinRgb(0, 0, 0));
    EXPECT_EQ(PixelAt(canvas.Image, 99, 79), Green);
}

TEST_F(QImageSurfaceTest, a_persistent_layer_is_copied_between_surfaces) {
    const SurfaceHandle layer = Create(20, 20, WinRgb(0, 0, 0));
    surface.FillRectangle(layer, 10, 10, 12, 12, Blue); // the layer is being drawn on
    const SurfaceHandle temp = Create(20, 20, Navy);
    surface.FillRectangle(temp, 2, 2, 4, 4, Red);
    surface.CopyToSurface(temp, layer, 20, 20, 0, 0);
    surface.FillRectangle(temp, 6, 6, 8, 8, Green); // drawing after the copy stays in the source
    surface.ReleaseSurface(temp, temp, temp);
    EXPECT_EQ(PixelsOf(Image(layer), Red), QRect(2, 2, 2, 2));
    EXPECT_EQ(PixelsOf(Image(layer), Blue) | PixelsOf(Image(layer), Green), QRect());

    const SurfaceHandle pass = Create(20, 20, WinRgb(0, 0, 0));
    surface.CopyToSurface(layer, pass, 20, 20, 0, 0);
    surface.DrawLine(pass, 0, 10, 19, 10, Green, 1);
    EXPECT_EQ(PixelsOf(Image(pass), Red), QRect(2, 2, 2, 2));
    EXPECT_EQ(PixelsOf(Image(pass), Green), QRect(0, 10, 20, 1));
    EXPECT_EQ(PixelsOf(Image(layer), Green), QRect()) << "the layer keeps only the stars";

    // A copy to an offset in a larger surface goes over what is there.
    const SurfaceHandle larger = Create(30, 30, Cyan);
    surface.CopyToSurface(layer, larger, 20, 20, 5, 5);
    EXPECT_EQ(PixelsOf(Image(larger), Red), QRect(7, 7, 2, 2));
    EXPECT_EQ(PixelsOf(Image(larger), Navy), QRect(5, 5, 20, 20));
    EXPECT_EQ(PixelAt(Image(larger), 4, 4), Cyan);
    EXPECT_EQ(PixelAt(Image(larger), 25, 25), Cyan);
}

// The pixels of a released surface serve the next surface of that size, a whole surface goes
// to its window by sharing its pixels: neither may let one picture show in another.
TEST_F(QImageSurfaceTest, reused_and_shared_pixels_never_show_through) {
    for (int pass = 0; pass < 4; ++pass) {
        SCOPED_TRACE(pass);
        const SurfaceHandle s = Create(100, 80, pass % 2 ? Green : Navy);
        // A new surface is all its back colour, whatever the last one of its size held.
        EXPECT_EQ(PixelsOf(Image(s), pass % 2 ? Green : Navy), QRect(0, 0, 100, 80));
        surface.FillRectangle(s, float(pass), 0, float(pass) + 1, 1, Red);
        surface.CopyToWindow(s, &canvas, 100, 80, 0, 0);
        // Drawing on the surface after the copy leaves the window as it was copied.
        surface.FillRectangle(s, 50, 50, 60, 60, Blue);
        EXPECT_EQ(PixelsOf(canvas.Image, Red), QRect(pass, 0, 1, 1));
        EXPECT_EQ(PixelsOf(canvas.Image, Blue), QRect());
        surface.ReleaseSurface(s, s, s);
        EXPECT_EQ(PixelsOf(canvas.Image, Red), QRect(pass, 0, 1, 1));
    }
    EXPECT_EQ(changes, 4);
    // A surface that first takes another's whole picture, and is drawn on then, leaves the
    // other as it was.
    const SurfaceHandle layer = Create(100, 80, Cyan);
    surface.FillRectangle(layer, 0, 0, 1, 1, Red);
    const SurfaceHandle temp = Create(100, 80, Navy);
    surface.CopyToSurface(layer, temp, 100, 80, 0, 0);
    surface.FillRectangle(temp, 1, 0, 2, 1, Blue);
    EXPECT_EQ(PixelsOf(Image(temp), Red), QRect(0, 0, 1, 1));
    EXPECT_EQ(PixelsOf(Image(temp), Blue), QRect(1, 0, 1, 1));
    EXPECT_EQ(PixelsOf(Image(layer), Blue), QRect());
    EXPECT_EQ(PixelsOf(Image(layer), Cyan).size(), QSize(100, 80));
}

TEST_F(QImageSurfaceTest, clear_area_blackens_from_the_origin) {
    const SurfaceHandle s = Create(20, 20, Navy);
    surface.ClearArea(s, 5, 4, 0, 0);
    EXPECT_EQ(PixelsOf(Image(s), WinRgb(0, 0, 0)), QRect(0, 0, 5, 4));

    canvas.Image.fill(Qt::white);
    surface.ClearArea(&canvas, 8, 3, 0, 0);
    EXPECT_EQ(PixelsOf(canvas.Image, WinRgb(0, 0, 0)), QRect(0, 0, 8, 3));
    EXPECT_EQ(changes, 1);
}

TEST_F(QImageSurfaceTest, unknown_handles_change_nothing) {
    const SurfaceHandle s = Create(10, 10, Navy);
    const SurfaceHandle gone = Create(10, 10, Navy);
    surface.ReleaseSurface(gone, gone, gone);
    const QImage before = canvas.Image;
    for (SurfaceHandle bad : {SurfaceHandle(0), gone, SurfaceHandle(999), SurfaceHandle(-3)}) {
        surface.FillRectangle(bad, 0, 0, 10, 10, Red);
        surface.DrawLine(bad, 0, 0, 10, 10, Red, 2);
        surface.DrawRectangle(bad, 0, 0, 10, 10, Red);
        surface.DrawEllipse(bad, 0, 0, 10, 10, Red);
        surface.DrawText(bad, u"x"_s, 0, 0, 0, 0, u"Tahoma"_s, 13, false, true, false);
        surface.DrawPicture(bad, 1, 0, 0, 0, 10, 10);
        surface.SetTextColor(bad, Red);
        surface.ClearArea(bad, 10, 10, 0, 0);
        surface.CopyToWindow(bad, &canvas, 10, 10, 0, 0);
        surface.CopyToSurface(bad, s, 10, 10, 0, 0);
        surface.CopyToSurface(s, bad, 10, 10, 0, 0);
        surface.ReleaseSurface(bad, bad, bad);
    }
    surface.CopyToWindow(s, nullptr, 10, 10, 0, 0);
    surface.DrawPicture(s, 12345, 0, 0, 0, 10, 10);
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(canvas.Image, before);
    EXPECT_EQ(PixelsOf(Image(s), Navy), QRect(0, 0, 10, 10));
    EXPECT_EQ(surface.SurfaceCount(), 1);
}

TEST_F(QImageSurfaceTest, surfaces_follow_the_windows_pixel_ratio_in_logical_pixels) {
    WindowCanvas sharp;
    sharp.Resize(50, 40, 2.0);
    const SurfaceHandle s = Create(10, 10, Navy, Cyan, &sharp);
    EXPECT_EQ(Image(s).size(), QSize(20, 20));
    surface.FillRectangle(s, 0, 0, 5, 5, Red);
    surface.CopyToWindow(s, &sharp, 10, 10, 5, 5);
    EXPECT_EQ(PixelsOf(sharp.Image, Red), QRect(10, 10, 10, 10));
    EXPECT_EQ(PixelsOf(sharp.Image, Navy) | PixelsOf(sharp.Image, Red), QRect(10, 10, 20, 20));
}

class PictureTest : public QImageSurfaceTest {
protected:
    PictureTest() : state(clock, prompts) {
        EXPECT_TRUE(QDir(root.path()).mkpath(u"pics/gv/d"_s));
        // A 2 × 2 picture with one colour in each corner shows how it is scaled.
        QImage picture(2, 2, QImage::Format_RGB32);
        picture.setPixel(0, 0, qRgb(255, 0, 0));
        picture.setPixel(1, 0, qRgb(0, 255, 0));
        picture.setPixel(0, 1, qRgb(0, 0, 255));
        picture.setPixel(1, 1, qRgb(255, 255, 255));
        EXPECT_TRUE(picture.save(root.filePath(u"pics/gv/d/pl7.png"_s)));
        EXPECT_TRUE(picture.save(root.filePath(u"outside.png"_s)));
        // The folder as the settings give it, Windows separators and all.
        state.PicturesPath = root.filePath(u"pics"_s).replace(u'/', u'\\') + u'\\';
        surface.SetCallbackObject(std::make_unique<c_BackClass>(state));
    }

    QTemporaryDir root;
    FakeClock clock;
    ScriptedPrompts prompts;
    AppState state;
};

TEST_F(PictureTest, a_picture_is_loaded_by_a_backslash_path_and_drawn_into_its_box) {
    const std::optional<Picture> p = surface.LoadPicture(u"gv\\d\\pl7.png"_s);
    ASSERT_TRUE(p);
    EXPECT_NE(p->Handle, 0);
    EXPECT_EQ(p->Width, 2);
    EXPECT_EQ(p->Height, 2);
    EXPECT_EQ(surface.LoadPicture(u"gv/d/pl7.png"_s)->Handle, p->Handle) << "cached by path";

    const SurfaceHandle s = Create(40, 40, Navy);
    surface.DrawPicture(s, p->Handle, 0, 20, 10, 8, 6);
    const QImage &image = Image(s);
    EXPECT_EQ(PixelsOf(image, Red), QRect(20, 10, 4, 3));
    EXPECT_EQ(PixelsOf(image, Green), QRect(24, 10, 4, 3));
    EXPECT_EQ(PixelsOf(image, Blue), QRect(20, 13, 4, 3));
    EXPECT_EQ(PixelsOf(image, White), QRect(24, 13, 4, 3));
}

TEST_F(PictureTest, missing_or_escaping_pictures_load_as_none) {
    const QString refused[] = {u"gv\\d\\pl8.png"_s,
                               u""_s,
                               u"gv\\d"_s,
                               u"..\\outside.png"_s,
                               u"gv\\..\\..\\outside.png"_s,
                               root.filePath(u"outside.png"_s)};
    for (const QString &path : refused) {
        SCOPED_TRACE(path.toStdString());
        EXPECT_FALSE(surface.LoadPicture(path).has_value());
    }
}

TEST_F(PictureTest, a_folder_copied_from_windows_matches_whatever_the_case) {
    EXPECT_TRUE(surface.LoadPicture(u"GV\\D\\PL7.PNG"_s).has_value());
}

TEST(QImageSurfaceNoFolder, pictures_need_the_callback_object) {
    QImageSurface surface;
    EXPECT_FALSE(surface.LoadPicture(u"gv\\d\\pl1.jpg"_s).has_value());
}

TEST(Fonts, tahoma_resolves_to_the_bundled_font_or_to_dejavu) {
    LoadBundledFonts();
    LoadBundledFonts();
    const QString family = QFontInfo(QFont(u"Tahoma"_s)).family();
    if (QFile::exists(u"/usr/share/wine/fonts/tahoma.ttf"_s))
        EXPECT_EQ(family, u"Tahoma"_s);
    else
        EXPECT_EQ(family, u"DejaVu Sans"_s);
}

// Every view draws bold text at these sizes; a bold face that renders regular would pass
// unnoticed in a recording.
TEST(Fonts, bold_text_is_heavier_and_wider_at_the_sizes_the_views_use) {
    QImageSurface surface;
    WindowCanvas canvas;
    auto ink = [&](int size, bool bold) {
        qint32 a = 0, b = 0;
        const SurfaceHandle s = surface.CreateSurface(a, &canvas, b, 300, 30, 0, White);
        surface.DrawText(s, u"Torvek's Galvor Обзор"_s, 2, 2, 0, 0, u"Tahoma"_s, float(size), false,
                         bold, false);
        const QImage &image = *surface.SurfaceImage(s);
        int count = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                count += PixelAt(image, x, y) == White;
        surface.ReleaseSurface(a, s, b);
        return count;
    };
    for (int size : {12, 13, 14}) {
        SCOPED_TRACE(size);
        EXPECT_GT(ink(size, true), ink(size, false) * 5 / 4);
        EXPECT_GT(surface.MeasureText(u"Torvek's Galvor Обзор"_s, u"Tahoma"_s, float(size), true),
                  surface.MeasureText(u"Torvek's Galvor Обзор"_s, u"Tahoma"_s, float(size), false));
    }
}

} // namespace
