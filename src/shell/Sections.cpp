#include "shell/Sections.h"

#include "app/AppState.h"
#include "base/Clock.h"
#include "base/Numbers.h"
#include "base/UserPrompts.h"
#include "protocol/AnswerFields.h"
#include "protocol/UrlEncode.h"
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
    const float now = state.clock.Now();
    switch (section) {
    case 1:
    case 6:
    case 8:
        if (IsStale(state.SummaryLoadTime, now))
            ops.LoadPlayerSummary(state);
        break;
    case 2:
        if (state.NoDailyMapUpdate)
            break;
        if (IsStale(state.FleetLoadTime, now))
            ops.LoadFleets(state);
        // Only a refresh that replaced the map counts as the day's: after a failed one the
        // next entry to the map tries again.
        if (DailyMapDue(state) && ops.RefreshStarMap(state))
            MarkDailyMapDone(state);
        break;
    case 3:
        if (IsStale(state.FleetLoadTime, now))
            ops.LoadFleets(state);
        break;
    case 4:
        ops.RequestNewMessages(state, 1, true);
        break;
    default:
        break;
    }
}

void AfterMapEntered(AppState &state, ClientOperations &ops) {
    if (DailyMapDue(state)) {
        ops.LoadFleets(state);
        MarkDailyMapDone(state);
    }
}

void RunRefreshSchedule(AppState &state, ClientOperations &ops) {
    // A box open over the window counts as busy: a refresh now could only stack a second box
    // behind it.
    if (state.SessionKey.isEmpty() || state.prompts.OpenBoxes() > 0)
        return;
    if (state.FleetBackoff.Due(IsStale(state.FleetLoadTime, state.clock.Now()), state.clock.Now()))
        ops.LoadFleets(state);
    if (state.SummaryBackoff.Due(IsStale(state.SummaryLoadTime, state.clock.Now()),
                                 state.clock.Now()))
        ops.LoadPlayerSummary(state);
    if (IsStale(state.DayMessageCheckTime, state.clock.Now()) && state.CheckDayMessage) {
        ops.ShowDayMessage(state, false);
        state.DayMessageCheckTime = state.clock.Now();
    }
}

int MessageCountAnswer(const QString &answer) {
    const std::optional<qint32> n = ToInt32(ReadNumber(answer));
    if (!n || *n < 1 || *n > 199)
        return 0;
    return *n;
}

QString AutoLoginUrl(const AppState &state) {
    if (state.UserName.isEmpty() || state.Password.isEmpty())
        return {};
    return u"http://"_s + state.LoginHost + u"/i/Gl=1&l=1&Log="_s +
           UrlEncode(state.UserName, false) + u"&Pas="_s + UrlEncode(state.Password, false);
}

qint32 SelectedPlanetStar(const AppState &state, int selectorIndex) {
    const QString entry = SplitField(state.PlanetListText, selectorIndex + 1, u";"_s, false);
    const QString star = SplitField(entry, 1, u":"_s, false);
    return ToInt32(ReadNumber(star)).value_or(0);
}
