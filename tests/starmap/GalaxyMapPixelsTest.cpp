// Real pixels: the map's own bitmaps, and the sprite blit against the painter's drawing.

#include "app/AppState.h"
#include "app/MapSectionPartsOf.h"
#include "app/c_BackClass.h"
#include "components/QImageSurface.h"
#include "components/WindowCanvas.h"
#include "starmap/GalaxyMap.h"
#include "support/FakeClock.h"
#include "support/ScriptedPrompts.h"

#include <QDir>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <random>

using namespace Qt::Literals::StringLiterals;

namespace {

// The same surface, but every sprite goes through the painter.
class PainterOnlySurface : public QImageSurface {
public:
    void DrawSprites(SurfaceHandle s, std::span<const SpriteDraw> sprites) override {
        DrawingSurfaceComponent::DrawSprites(s, sprites);
    }
};

bool SameImage(const QImage &a, const QImage &b, QString *where) {
    if (a.size() != b.size()) {
        *where = u"sizes differ"_s;
        return false;
    }
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y)) {
                *where = QString::asprintf("first difference at %d,%d", x, y);
                return false;
            }
    return true;
}

} // namespace

TEST(GalaxyMapBitmaps, every_bitmap_is_an_opaque_picture_of_the_size_it_is_drawn_at) {
    for (int id = 0; id < GalaxyMapPicture::Count; ++id) {
        const auto &spec = GalaxyMapPicture::Specs[size_t(id)];
        const QString path = GalaxyMapPicture::PathOf(GalaxyMapPicture::Id(id));
        SCOPED_TRACE(path.toStdString());
        QImage image(path);
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(image.size(), QSize(spec.Width, spec.Height));
        image = image.convertToFormat(QImage::Format_ARGB32);
        int lit = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                EXPECT_EQ(qAlpha(image.pixel(x, y)), 255);
                lit += (image.pixel(x, y) & 0xFFFFFF) != 0;
            }
        EXPECT_GT(lit, 0) << "a picture that is all black would not show on the map";
    }
    EXPECT_EQ(QImage(u":/bitmaps/100.png"_s).size(), QSize(16, 16)); // the star panel's rocket
}

TEST(GalaxyMapSprites, the_blit_stores_what_the_painter_would_even_between_other_drawing) {
    QImageSurface fast;
    PainterOnlySurface painted;
    WindowCanvas window;
    window.Resize(40, 30);
    const auto draw = [&](QImageSurface &surface) {
        qint32 a = 0, b = 0;
        const SurfaceHandle s =
            surface.CreateSurface(a, &window, b, 40, 30, WinRgb(0, 0, 0), WinRgb(255, 255, 255));
        int step = 0;
        for (int id = 0; id < GalaxyMapPicture::Count; ++id) {
            const auto &spec = GalaxyMapPicture::Specs[size_t(id)];
            const auto picture =
                surface.LoadPicture(GalaxyMapPicture::PathOf(GalaxyMapPicture::Id(id)));
            EXPECT_TRUE(picture.has_value());
            if (!picture)
                continue;
            // Inside, across every edge and corner, and wholly outside; inside against the
            // right edge near the top, and in the bottom right corner.
            const QPoint right(40 - spec.Width - id, 2);
            const QPoint corner(40 - spec.Width - id, 30 - spec.Height);
            for (const QPoint at :
                 {QPoint(5, 5), QPoint(-3, 10), QPoint(35, 12), QPoint(12, -4), QPoint(20, 26),
                  QPoint(-5, -5), QPoint(37, 27), QPoint(60, 10), QPoint(10, -20), right, corner}) {
                const SpriteDraw d{picture->Handle, at.x() + id, at.y(), spec.Width, spec.Height};
                surface.DrawSprites(s, {&d, 1});
                // The painter's own drawing in between: the two paths must mix.
                if (++step % 7 == 0)
                    surface.DrawLine(s, 0, float(step % 30), 40, 15, WinRgb(0, 255, 0), 1);
                if (step % 11 == 0)
                    surface.DrawText(s, u"57"_s, float(at.x()), float(at.y()), 0, 0, u"Tahoma"_s,
                                     12, false, false, false);
            }
        }
        surface.DrawEllipse(s, 2, 2, 18, 18, WinRgb(255, 255, 0));
        return *surface.SurfaceImage(s);
    };
    QString where;
    EXPECT_TRUE(SameImage(draw(fast), draw(painted), &where)) << where.toStdString();
}

TEST(GalaxyMapSprites, a_translucent_or_resized_picture_is_blended_by_the_painter) {
    QTemporaryDir root;
    QImage glow(4, 4, QImage::Format_ARGB32);
    glow.fill(qRgba(255, 0, 0, 128));
    ASSERT_TRUE(glow.save(root.filePath(u"glow.png"_s)));
    FakeClock clock;
    ScriptedPrompts prompts;
    AppState state(clock, prompts);
    state.PicturesPath = root.path() + u'/';
    QImageSurface fast;
    PainterOnlySurface painted;
    fast.SetCallbackObject(std::make_unique<c_BackClass>(state));
    painted.SetCallbackObject(std::make_unique<c_BackClass>(state));
    const auto draw = [&](QImageSurface &surface) {
        qint32 a = 0, b = 0;
        const SurfaceHandle s =
            surface.CreateSurface(a, nullptr, b, 16, 16, WinRgb(0, 0, 255), WinRgb(255, 255, 255));
        const auto picture = surface.LoadPicture(u"glow.png"_s);
        EXPECT_TRUE(picture.has_value());
        if (picture) {
            const SpriteDraw sprites[] = {{picture->Handle, 2, 2, 4, 4},
                                          {picture->Handle, 3, 3, 4, 4},  // blended twice
                                          {picture->Handle, 8, 8, 8, 6}}; // scaled
            surface.DrawSprites(s, sprites);
        }
        return *surface.SurfaceImage(s);
    };
    const QImage image = draw(fast);
    QString where;
    EXPECT_TRUE(SameImage(image, draw(painted), &where)) << where.toStdString();
    EXPECT_NE(image.pixel(4, 4), image.pixel(2, 2)); // blended, not copied
    EXPECT_EQ(image.pixel(15, 13), image.pixel(8, 8));
}

TEST(GalaxyMapSprites, a_whole_map_is_drawn_the_same_through_the_blit_and_the_painter) {
    FakeClock clock;
    ScriptedPrompts prompts;
    std::mt19937 rng(7);
    const auto drawMap = [&](std::unique_ptr<DrawingSurfaceComponent> surface) {
        AppState state(clock, prompts);
        auto *raw = static_cast<QImageSurface *>(surface.get());
        state.DrawingSurface = std::move(surface);
        rng.seed(7);
        for (int i = 0; i < 3000; ++i) {
            StarRecord s;
            s.X = int(rng() % 2000);
            s.Y = int(rng() % 1500);
            s.Explored = rng() % 2;
            s.StarKind = quint8(rng() % 3);
            s.Beacon = rng() % 10 == 0;
            s.Marker = rng() % 15 == 0 ? 1 : 0;
            s.OwnFlags = rng() % 40 == 0 ? 1 : 0;
            s.Number = i + 1;
            state.StarList.Append(s);
        }
        FleetRecord fleet;
        fleet.State = 1;
        fleet.LocationX = 900;
        fleet.LocationY = 700;
        fleet.TargetX = 1100;
        fleet.TargetY = 800;
        fleet.RemainingTime = 50;
        fleet.FlightTime = 100;
        state.OwnFleetList.Append(fleet);
        state.FleetLoadTime = clock.Seconds;
        state.StarLabelMode = 2;
        state.MapX = 1000;
        state.MapY = 750;
        state.MapZoom = 1200; // most of the stars, and their numbers
        WindowCanvas window;
        window.Resize(400, 300);
        GalaxyMap map(MapSectionPartsOf(state), &window);
        map.Resize(400, 300);
        map.sSetPlans();
        map.sSetViewData(0, 0, 290);
        map.SetListIndex(17);
        return std::pair(*raw->SurfaceImage(map.StarLayer()), window.Image);
    };
    const auto fast = drawMap(std::make_unique<QImageSurface>());
    const auto painted = drawMap(std::make_unique<PainterOnlySurface>());
    QString where;
    EXPECT_TRUE(SameImage(fast.first, painted.first, &where)) << where.toStdString();
    EXPECT_TRUE(SameImage(fast.second, painted.second, &where)) << where.toStdString();
    // Something was drawn at all.
    QImage black(fast.first.size(), fast.first.format());
    black.fill(Qt::black);
    EXPECT_NE(fast.first, black);
}
