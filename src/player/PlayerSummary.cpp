#include "player/PlayerSummary.h"

#include "app/AppState.h"
#include "base/Clock.h"
#include "base/MainFormApi.h"
#include "base/Numbers.h"
#include "protocol/AnswerFields.h"
#include "protocol/CodeTables.h"
#include "protocol/Session.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// A figure that does not fit 32 bits is a failed step: the old value stays.
void SetNumber(qint32 &field, const QString &text) {
    if (const std::optional<qint32> v = ReadInt32(text))
        field = *v;
}

} // namespace

qint32 PlanetCount(const QString &planetListText) {
    return qint32(planetListText.count(u';'));
}

void LoadPlayerSummary(AppState &state) {
    const QString answer = GameRequest(state.Channel, u"o1=1&o2=1"_s);
    // A planet list that cannot be real is a failed load like an empty answer: nothing
    // changes, and the schedule tries again after its wait.
    const QString planetList = GetField(answer, u"pm"_s);
    if (answer.isEmpty() || !CountFits(PlanetCount(planetList), planetList.size(),
                                       ListBounds::PlanetEntrySize, ListBounds::MaxPlanets)) {
        state.SummaryBackoff.Failed(state.clock.Now());
        return;
    }

    SetNumber(state.AllianceNumber, GetField(answer, u"al"_s));
    SetNumber(state.PlayerCr, GetField(answer, u"cr"_s));
    SetNumber(state.PlayerIc, GetField(answer, u"ic"_s));
    SetNumber(state.NewMessageCount, GetField(answer, u"nm"_s));
    state.PlayerNick = GetField(answer, u"nk"_s);
    qint32 race = 0;
    SetNumber(race, GetField(answer, u"rs"_s));
    state.PlayerRace = RaceName(race);
    SetNumber(state.PlayerRating, GetField(answer, u"pn"_s));
    SetNumber(state.BattleRating, GetField(answer, u"sb"_s));
    state.PlanetListText = planetList;

    state.Planets = PlanetList(PlanetCount(state.PlanetListText));
    if (state.MainForm)
        state.MainForm->RefreshPlanetViews();
    state.SummaryLoadTime = state.clock.Now();
    state.SummaryBackoff.Reset();
    if (state.SummaryLoaded)
        state.SummaryLoaded();
}
