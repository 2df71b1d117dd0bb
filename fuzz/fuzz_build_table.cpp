// The build table and the production monitor over hostile planet data: a "ds" value, the
// four queue fields, a building catalogue entry and the view's size, one per line.
#include "FuzzSupport.h"
#include "app/AppState.h"
#include "base/Clock.h"
#include "base/UserPrompts.h"
#include "components/BackCallbacks.h"
#include "components/DrawingSurface.h"
#include "components/WindowCanvas.h"
#include "production/BuildOptions.h"
#include "production/BuildTable.h"
#include "production/ProductionMonitor.h"

#include <QStringList>

#include <cstdint>

using namespace Qt::Literals::StringLiterals;

namespace {

// Draws nothing; a letter is 7 pixels wide. Picture 1 exists, so rows draw one.
class NullSurface : public DrawingSurfaceComponent {
public:
    void SetCallbackObject(std::unique_ptr<BackCallbacks>) override {}
    void DrawEllipse(SurfaceHandle, float, float, float, float, WinColor) override {}
    void DrawPicture(SurfaceHandle, PictureHandle, int, float, float, float, float) override {}
    void DrawLine(SurfaceHandle, float, float, float, float, WinColor, int) override {}
    void DrawRectangle(SurfaceHandle, float, float, float, float, WinColor) override {}
    void FillRectangle(SurfaceHandle, float, float, float, float, WinColor) override {}
    void ClearArea(SurfaceHandle, int, int, int, int) override {}
    void ClearArea(WindowCanvas *, int, int, int, int) override {}
    SurfaceHandle CreateSurface(qint32 &, WindowCanvas *, qint32 &, int width, int height, WinColor,
                                WinColor) override {
        return width > 0 && height > 0 ? 1 : 0;
    }
    void ReleaseSurface(qint32, SurfaceHandle, qint32) override {}
    void CopyToWindow(SurfaceHandle, WindowCanvas *, int, int, int, int) override {}
    void DrawText(SurfaceHandle, const QString &, float, float, float, float, const QString &,
                  float, bool, bool, bool) override {}
    void SetTextColor(SurfaceHandle, WinColor) override {}
    std::optional<Picture> LoadPicture(const QString &path) override {
        if (path == BuildingPictureName(1))
            return Picture{1, 110, 110};
        return std::nullopt;
    }
    float MeasureText(const QString &text, const QString &, float, bool) override {
        return 7.0f * float(text.size());
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QStringList lines =
        QString::fromLatin1(reinterpret_cast<const char *>(data), qsizetype(size)).split(u'\n');
    const auto line = [&lines](int i) {
        return lines.value(i);
    };

    fuzz::StillClock clock;
    fuzz::SilentPrompts prompts;
    AppState state(clock, prompts);
    state.DrawingSurface = std::make_unique<NullSurface>();
    state.SessionKey = u"key"_s; // no transport: every request answers empty
    state.PlanetListText = u"1205:3:Terra;"_s;
    state.Planets = PlanetList(1);
    state.SelectedPlanet = 1;
    PlanetRecord &planet = state.Planets[1];
    planet.StarNumber = 1205;
    planet.PlanetNumber = 3;
    planet.LoadTime = 35000.0f;
    if (std::optional<QList<BuildOptionRecord>> options = ParseBuildOptions(line(0))) {
        planet.BuildOptions = *options;
        planet.BuildOptionsLoaded = true;
    }
    planet.ConstructionQueue = line(1);
    planet.ResearchQueue = line(2);
    planet.AssemblyQueue = line(3);
    planet.ShipQueue = line(4);
    for (qint32 n = 1; n <= CatalogueSlots; ++n) {
        state.BuildingCatalogue.SetEntry(n, QString::number(n) + u'#' + line(5));
        state.ComponentCatalogue.SetEntry(n, QString::number(n) + u'#' + line(5));
    }
    const QStringList view = line(6).split(u' ');
    const int width = qBound(0, view.value(0).toInt(), 2000);
    const int height = qBound(0, view.value(1).toInt(), 2000);
    const qint32 first = view.value(2).toInt();

    WindowCanvas window;
    DrawBuildTable(state, state, state.Channel, state.DrawingSurface.get(), &window, width, height,
                   first);
    WrapDescription(line(5), width, 7.0f);
    ProductionMonitor monitor(state, state, state.Channel);
    monitor.TableText();
    monitor.AllPlanets = true;
    monitor.TableText();
    return 0;
}
