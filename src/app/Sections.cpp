#include "app/Sections.h"

#include "app/AppState.h"
#include "base/Clock.h"
#include "base/Numbers.h"
#include "base/UserPrompts.h"
#include "protocol/AnswerFields.h"
#include "shell/ClientOperations.h"

using namespace Qt::Literals::StringLiterals;

namespace {

float dayStamp(const AppState &state) {
    return float(state.clock.DayOfMonth()) * 86400.0f + state.clock.Now();
}

} // namespace

bool DailyMapDue(const AppState &state) {
    const float stamp = dayStamp(state);
    return stamp < state.MapUpdateStamp || stamp - state.MapUpdateStamp > 86400.0f;
}

void MarkDailyMapDone(AppState &state) {
    state.MapUpdateStamp = dayStamp(state);
}

void EnterSection(AppState &state, ClientOperations &ops, int section) {
    switch (section) {
    case 1:
    case 6:
    case 8:
        if (IsStale(state.SummaryLoadTime, state.clock))
            ops.LoadPlayerSummary();
        break;
    case 2:
        if (state.NoDailyMapUpdate)
            break;
        if (IsStale(state.FleetLoadTime, state.clock))
            ops.LoadFleets();
        // Only a refresh that replaced the map counts as the day's: after a failed one the
        // next entry to the map tries again.
        if (DailyMapDue(state) && ops.RefreshStarMap())
            MarkDailyMapDone(state);
        break;
    case 3:
        if (IsStale(state.FleetLoadTime, state.clock))
            ops.LoadFleets();
        break;
    case 4:
        ops.RequestNewMessages(1, true);
        break;
    default:
        break;
    }
}

void AfterMapEntered(AppState &state, ClientOperations &ops) {
    if (DailyMapDue(state)) {
        ops.LoadFleets();
        MarkDailyMapDone(state);
    }
}

void RunRefreshSchedule(AppState &state, ClientOperations &ops) {
    // A box open over the window counts as busy: a refresh now could only stack a second box
    // behind it.
    if (state.SessionKey.isEmpty() || state.prompts.OpenBoxes() > 0)
        return;
    if (state.FleetBackoff.Due(IsStale(state.FleetLoadTime, state.clock), state.clock.Now()))
        ops.LoadFleets();
    if (state.SummaryBackoff.Due(IsStale(state.SummaryLoadTime, state.clock), state.clock.Now()))
        ops.LoadPlayerSummary();
    if (IsStale(state.DayMessageCheckTime, state.clock.Now()) && state.CheckDayMessage) {
        ops.ShowDayMessage(false);
        state.DayMessageCheckTime = state.clock.Now();
    }
}

qint32 SelectedPlanetStar(const AppState &state, int selectorIndex) {
    const QString entry = SplitField(state.PlanetListText, selectorIndex + 1, u";"_s, false);
    const QString star = SplitField(entry, 1, u":"_s, false);
    return ToInt32(ReadNumber(star)).value_or(0);
}
