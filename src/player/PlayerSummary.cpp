#include "player/PlayerSummary.h"

#include "base/Clock.h"
#include "base/FieldLimits.h"
#include "base/MainFormApi.h"
#include "base/Numbers.h"
#include "base/Services.h"
#include "player/PlayerState.h"
#include "protocol/AnswerFields.h"
#include "protocol/CodeTables.h"
#include "protocol/RequestChannel.h"
#include "protocol/Session.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// A figure that does not fit 32 bits is a failed step: the old value stays.
void SetNumber(qint32 &field, const QString &text) {
    if (const std::optional<qint32> v = ReadInt32(text))
        field = *v;
}

} // namespace

std::optional<QString> BoundedPlanetList(QStringView text) {
    QString kept;
    kept.reserve(qMin<qsizetype>(text.size(), 1 << 20));
    qsizetype from = 0;
    while (from <= text.size()) {
        qsizetype end = text.indexOf(u';', from);
        if (end < 0)
            end = text.size();
        const QStringView entry = text.sliced(from, end - from);
        // The star and the planet number go back to the server as they stand: never cut.
        const qsizetype first = entry.indexOf(u':');
        const qsizetype second = first < 0 ? -1 : entry.indexOf(u':', first + 1);
        const qsizetype keysEnd = second < 0 ? entry.size() : second;
        if ((first < 0 ? keysEnd : first) > FieldLimits::NumberText ||
            (first >= 0 && keysEnd - first - 1 > FieldLimits::NumberText))
            return std::nullopt;
        kept += entry.first(keysEnd);
        if (second >= 0)
            kept += u':' + CutField(entry.sliced(second + 1), FieldLimits::PlanetName);
        if (end < text.size())
            kept += u';';
        from = end + 1;
    }
    return kept;
}

qint32 PlanetCount(const QString &planetListText) {
    return qint32(planetListText.count(u';'));
}

void LoadPlayerSummary(PlayerState &player, RequestChannel &channel) {
    const QString answer = GameRequest(channel, u"o1=1&o2=1"_s);
    // A planet list that cannot be real is a failed load like an empty answer: nothing
    // changes, and the schedule tries again after its wait.
    const QString listed = GetField(answer, u"pm"_s);
    const std::optional<QString> planetList =
        CountFits(PlanetCount(listed), listed.size(), ListBounds::PlanetEntrySize,
                  ListBounds::MaxPlanets)
            ? BoundedPlanetList(listed)
            : std::nullopt;
    if (answer.isEmpty() || !planetList) {
        player.SummaryBackoff.Failed(channel.services.clock.Now());
        return;
    }

    SetNumber(player.AllianceNumber, GetField(answer, u"al"_s));
    SetNumber(player.PlayerCr, GetField(answer, u"cr"_s));
    SetNumber(player.PlayerIc, GetField(answer, u"ic"_s));
    SetNumber(player.NewMessageCount, GetField(answer, u"nm"_s));
    player.PlayerNick = CutField(GetField(answer, u"nk"_s), FieldLimits::Nick);
    qint32 race = 0;
    SetNumber(race, GetField(answer, u"rs"_s));
    player.PlayerRace = RaceName(race);
    SetNumber(player.PlayerRating, GetField(answer, u"pn"_s));
    SetNumber(player.BattleRating, GetField(answer, u"sb"_s));
    player.PlanetListText = *planetList;

    player.Planets = PlanetList(PlanetCount(player.PlanetListText));
    if (MainFormApi *mainForm = channel.services.MainForm)
        mainForm->RefreshPlanetViews();
    player.SummaryLoadTime = ClockStamp::Take(channel.services.clock);
    player.SummaryBackoff.Reset();
    if (player.SummaryLoaded)
        player.SummaryLoaded();
}
