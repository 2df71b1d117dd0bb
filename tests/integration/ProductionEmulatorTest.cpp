#include "EmulatorProcess.h"

#include "app/AppState.h"
#include "base/Numbers.h"
#include "components/HttpTransport.h"
#include "components/Md5.h"
#include "components/WindowCanvas.h"
#include "player/PlanetDetails.h"
#include "player/PlayerSummary.h"
#include "production/BuildOptions.h"
#include "production/BuildTable.h"
#include "production/ProductionMonitor.h"
#include "support/FakeClock.h"
#include "support/RecordingSurface.h"
#include "support/ScriptedPrompts.h"

#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// The chosen planet's build table and the production monitor over the client's real
// transport, against a world whose queue items take three seconds each.
class ProductionEmulatorTest : public ::testing::Test {
protected:
    ProductionEmulatorTest() : state(clock, prompts) {
        auto transport = std::make_unique<HttpTransport>();
        transport->SetTimeoutSource([this] { return state.RequestTimeout; });
        state.WinInetTransport = std::move(transport);
        state.Factory.Register(ProgId::Md5, [] { return std::make_unique<Md5>(); });
        auto recording = std::make_unique<RecordingSurface>();
        surface = recording.get();
        state.DrawingSurface = std::move(recording);
        state.DataFolder = folder.path() + u'/';
        state.GameDomain = QString();
        state.UserName = u"demo"_s;
        state.Password = u"demo"_s;
    }

    void Start() {
        ASSERT_TRUE(emulator.Start({u"--stars"_s, u"200"_s, u"--queue-seconds"_s, u"3"_s}))
            << emulator.Errors().toStdString();
        state.LoginHost = emulator.Address();
    }

    // What the overview does for the first planet after a player summary.
    void RefreshFirstPlanet() {
        LoadPlayerSummary(state, state.Channel);
        state.SelectedPlanet = 1;
        LoadPlanetDetails(state, state.Channel, 1, false);
        LoadBuildOptions(state, state.Channel, 1);
    }

    // The construction row's time left in the build table: the text under "отмена".
    QString BuildTableTimeLeft() {
        surface->Clear();
        window.Resize(700, 3000);
        DrawBuildTable(state, state, state.Channel, state.DrawingSurface.get(), &window, 700, 3000,
                       1);
        std::optional<float> row;
        for (const RecordingSurface::Call &c : surface->Texts()) {
            if (c.Text == u"отмена"_s)
                row = c.Y1 - 20;
            else if (row && c.Y1 == *row + 33)
                return c.Text;
        }
        return {};
    }

    int Level(quint8 building) const {
        for (const BuildOptionRecord &b : state.Planets[1].BuildOptions)
            if (b.BuildingNumber == building)
                return b.Level;
        return -1;
    }

    FakeClock clock;
    ScriptedPrompts prompts;
    QTemporaryDir folder;
    AppState state;
    RecordingSurface *surface = nullptr;
    WindowCanvas window;
    EmulatorProcess emulator;
};

} // namespace

TEST_F(ProductionEmulatorTest,
       queues_count_down_in_both_sections_and_an_ended_one_shows_its_result) {
    Start();
    RefreshFirstPlanet();
    ASSERT_TRUE(state.Planets[1].BuildOptionsLoaded);
    const QString queue = state.Planets[1].ConstructionQueue;
    ASSERT_FALSE(queue.isEmpty()) << "the demo's first planet builds something";
    const quint8 building = quint8(ReadNumber(queue.section(u'=', 0, 0)));
    const float seconds = ReadSingle(queue.section(u'=', 1));
    ASSERT_LE(seconds, 3.0f);
    const int levelBefore = Level(building);
    ASSERT_GE(levelBefore, 0);

    ProductionMonitor monitor(state, state, state.Channel);
    const auto monitorRow = [&monitor] {
        return monitor.TableText().section(u"\r\n"_s, 1, 1);
    };
    EXPECT_TRUE(monitorRow().startsWith(u"Строительство: "_s));
    const QString tableBefore = BuildTableTimeLeft();
    const QString monitorBefore = monitorRow();
    ASSERT_FALSE(tableBefore.isEmpty());
    clock.Advance(1);
    EXPECT_NE(BuildTableTimeLeft(), tableBefore);
    EXPECT_NE(monitorRow(), monitorBefore);
    EXPECT_TRUE(monitorRow().endsWith(u"(Время "_s + BuildTableTimeLeft() + u')'));

    // Past its end the item shows "-" until the details are loaded again.
    QThread::msleep(int(seconds * 1000) + 500);
    clock.Advance(seconds);
    EXPECT_EQ(BuildTableTimeLeft(), u"-"_s);
    EXPECT_TRUE(monitorRow().endsWith(u"(Время -)"_s));

    // The next refresh shows what it built.
    RefreshFirstPlanet();
    EXPECT_GT(Level(building), levelBefore);
    EXPECT_TRUE(prompts.Reports.empty());
    EXPECT_TRUE(prompts.Boxes.empty());
}
