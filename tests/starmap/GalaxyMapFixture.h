#pragma once

#include "app/AppState.h"
#include "app/MapSectionPartsOf.h"
#include "components/WindowCanvas.h"
#include "starmap/GalaxyMap.h"
#include "support/FakeClock.h"
#include "support/RecordingSurface.h"
#include "support/ScriptedPrompts.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

// A galaxy map of 300 × 200 pixels on a recording surface that knows every map picture.
// With zoom 200 one map unit is one pixel, so sx = X + 150 − 3h and sy = Y + 100 − 3v.
class GalaxyMapTest : public ::testing::Test {
protected:
    static constexpr int W = 300;
    static constexpr int H = 200;

    GalaxyMapTest() {
        auto surface = std::make_unique<RecordingSurface>();
        Surface = surface.get();
        for (int id = 0; id < GalaxyMapPicture::Count; ++id) {
            const auto &spec = GalaxyMapPicture::Specs[size_t(id)];
            const PictureHandle p = surface->AddPicture(
                GalaxyMapPicture::PathOf(GalaxyMapPicture::Id(id)), spec.Width, spec.Height);
            PictureName[p] = GalaxyMapPicture::PathOf(GalaxyMapPicture::Id(id))
                                 .section(u'/', -1)
                                 .section(u'.', 0, 0);
        }
        State.DrawingSurface = std::move(surface);
        State.MapZoom = 200;
        Window.Resize(W, H);
        Map = std::make_unique<GalaxyMap>(MapSectionPartsOf(State), &Window);
        Map->StarClick = [this](const StarClickArgs &c) {
            Clicks.push_back(c);
        };
        Map->Resize(W, H);
    }
    ~GalaxyMapTest() override { Map.reset(); }

    static StarRecord Star(qint32 x, qint32 y, qint32 number = 1, const QString &name = {}) {
        StarRecord s;
        s.X = x;
        s.Y = y;
        s.Number = number;
        s.Name = name;
        return s;
    }

    // Hands the stars to the map as the map section does, centred on (cx, cy).
    void SetStars(const std::vector<StarRecord> &stars, qint32 cx, qint32 cy) {
        StarCatalogue list;
        for (const StarRecord &s : stars)
            list.Append(s);
        State.StarList = list;
        State.MapX = cx;
        State.MapY = cy;
        Map->sSetPlans();
        Surface->Clear();
    }

    // The calls drawn on the surface that a pass copied to `target` (0: to the window),
    // from the last such pass.
    std::vector<RecordingSurface::Call> PassInto(SurfaceHandle target) const {
        SurfaceHandle pass = 0;
        for (const auto &c : Surface->Calls) {
            if (target != 0 && c.Op == u"CopyToSurface" && c.Target == target)
                pass = c.Surface;
            if (target == 0 && c.Op == u"CopyToWindow")
                pass = c.Surface;
        }
        std::vector<RecordingSurface::Call> calls;
        for (const auto &c : Surface->Calls)
            if (pass != 0 && c.Surface == pass && c.Op != u"CreateSurface" &&
                c.Op != u"ReleaseSurface" && c.Op != u"CopyToSurface" && c.Op != u"CopyToWindow")
                calls.push_back(c);
        return calls;
    }
    std::vector<RecordingSurface::Call> StarPass() const { return PassInto(Map->StarLayer()); }
    std::vector<RecordingSurface::Call> FleetPass() const { return PassInto(0); }

    // "R101 at 42,17 size 6x6" for every picture of a pass, in order.
    QStringList Pictures(const std::vector<RecordingSurface::Call> &calls) const {
        QStringList out;
        for (const auto &c : calls)
            if (c.Op == u"DrawPicture")
                out << PictureName.at(c.PictureId) + QStringLiteral(" at ") +
                           QString::number(c.X1) + u',' + QString::number(c.Y1) +
                           QStringLiteral(" size ") + QString::number(c.Width) + u'x' +
                           QString::number(c.Height);
        return out;
    }
    static std::vector<RecordingSurface::Call>
    Only(const std::vector<RecordingSurface::Call> &calls, const QString &op) {
        std::vector<RecordingSurface::Call> out;
        for (const auto &c : calls)
            if (c.Op == op)
                out.push_back(c);
        return out;
    }

    FakeClock Clock;
    ScriptedPrompts Prompts;
    AppState State{Clock, Prompts};
    RecordingSurface *Surface = nullptr;
    std::map<PictureHandle, QString> PictureName;
    WindowCanvas Window;
    std::unique_ptr<GalaxyMap> Map;
    std::vector<StarClickArgs> Clicks;
};
