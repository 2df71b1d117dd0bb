#include "EmulatorProcess.h"

#include "app/AppState.h"
#include "catalogues/Catalogues.h"
#include "catalogues/ProjectCache.h"
#include "components/HttpTransport.h"
#include "fleets/FleetData.h"
#include "player/OverviewTexts.h"
#include "player/PlanetDetails.h"
#include "player/PlayerSummary.h"
#include "production/BuildOptions.h"
#include "starmap/MapRefresh.h"
#include "support/FakeClock.h"
#include "support/ScriptedPrompts.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Every loader of the client against a server that answers one kind of request with
// malformed text: bad server data must never end the program, and the session must stay
// usable for the other requests.
class GarbledAnswersTest : public ::testing::TestWithParam<const char *> {
protected:
    GarbledAnswersTest() : state(clock, prompts) {
        auto transport = std::make_unique<HttpTransport>();
        transport->SetTimeoutSeconds(10);
        state.WinInetTransport = std::move(transport);
        state.DataFolder = folder.path() + u'/';
        state.GameDomain = QString();
        state.UserName = u"demo"_s;
        state.Password = u"demo"_s;
    }

    // Everything the overview and the map load, in the order the client would.
    void LoadEverything() {
        LoadPlayerSummary(state, state.Channel);
        for (qint32 i = 1; i <= state.Planets.Count(); ++i) {
            const PlanetRecord planet = LoadPlanetDetails(state, state.Channel, i, false);
            if (planet.StarNumber != 0) {
                StorageTableText(state, state.Channel, planet);
                LoadBuildOptions(state, state.Channel, i);
            }
        }
        LookupBuilding(state, state.Channel, 7);
        LookupProject(state, state.Channel, 12);
        LoadFleets(state, state.Channel);
        RefreshStarMap(state, state.player(), state.Channel);
        MarkOwnStars(state, state.player());
    }

    FakeClock clock;
    ScriptedPrompts prompts;
    QTemporaryDir folder;
    AppState state;
};

} // namespace

TEST_P(GarbledAnswersTest, loaders_survive_and_the_session_goes_on) {
    EmulatorProcess emulator;
    ASSERT_TRUE(
        emulator.Start({u"--stars"_s, u"300"_s, u"--garbage"_s, QString::fromLatin1(GetParam())}))
        << emulator.Errors().toStdString();
    state.LoginHost = emulator.Address();

    LoadEverything();
    EXPECT_FALSE(state.SessionKey.isEmpty()) << "the session was lost";
    // The kinds that were answered well still filled what they feed.
    if (qstrcmp(GetParam(), "o1") != 0) {
        EXPECT_GT(state.Planets.Count(), 0);
    }
    if (qstrcmp(GetParam(), "o3") != 0) {
        EXPECT_GT(state.StarList.Count(), 0);
    }
    // A second round over what the first one left behaves the same.
    LoadEverything();
    EXPECT_FALSE(state.SessionKey.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(EachKind, GarbledAnswersTest,
                         ::testing::Values("o1", "sr", "o3", "o4", "o5", "o6", "pr", "ki", "si",
                                           "ds"));
