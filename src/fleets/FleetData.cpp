#include "fleets/FleetData.h"

#include "base/Clock.h"
#include "base/ErrorReport.h"
#include "base/FieldLimits.h"
#include "base/Numbers.h"
#include "base/RuntimeErrors.h"
#include "base/Services.h"
#include "fleets/FleetsState.h"
#include "protocol/AnswerFields.h"
#include "protocol/RequestChannel.h"
#include "protocol/Session.h"
#include "protocol/SessionState.h"

#include <QList>
#include <QStringList>
#include <QStringView>

using namespace Qt::Literals::StringLiterals;

namespace {

// The first `maxParts` parts of the text split at `separator`, exactly as a full split gives
// them; the rest is never split, so a field of a million separators costs nothing. An empty
// text has no parts, as the answer readers count them.
QList<QStringView> partsOf(QStringView text, QChar separator, qsizetype maxParts) {
    QList<QStringView> parts;
    if (text.isEmpty())
        return parts;
    qsizetype pos = 0;
    while (parts.size() < maxParts) {
        const qsizetype end = text.indexOf(separator, pos);
        if (end < 0) {
            parts.append(text.sliced(pos));
            break;
        }
        parts.append(text.sliced(pos, end - pos));
        pos = end + 1;
    }
    return parts;
}

// Reads one item's fields, each a step: a missing part or an unreadable number is reported
// with the item's position and the field's name, and leaves the field as it was.
class ItemReader {
public:
    ItemReader(QStringView item, QChar separator, qsizetype parts, qint32 index,
               const FleetFieldFailure &onFailure)
        : m_parts(partsOf(item, separator, parts)), m_index(index), m_onFailure(onFailure) {}

    bool Has(qsizetype i) const { return i < m_parts.size(); }
    QStringView Part(qsizetype i) const { return m_parts[i]; }

    void Fail(const QString &field, qint32 error) const {
        if (m_onFailure)
            m_onFailure({m_index, field, error});
    }
    void Number(const QString &field, QStringView text, qint32 &into) const {
        if (const auto v = ReadInt32(text))
            into = *v;
        else
            Fail(field, RuntimeError::Overflow);
    }
    void Number(const QString &field, qsizetype i, qint32 &into) const {
        if (Has(i))
            Number(field, Part(i), into);
        else
            Fail(field, RuntimeError::SubscriptOutOfRange);
    }
    // The item's number: part 0 after a three-character prefix nobody reads.
    void PrefixedNumber(qint32 &into) const {
        if (!Has(0))
            return Fail(u"Number"_s, RuntimeError::SubscriptOutOfRange);
        const QStringView p = Part(0);
        Number(u"Number"_s, p.size() > 3 ? p.sliced(3) : QStringView(), into);
    }
    // The fleet's name, cut to the bound of its kind.
    void Text(const QString &field, qsizetype i, QString &into) const {
        if (Has(i))
            into = CutField(Part(i), FieldLimits::FleetName);
        else
            Fail(field, RuntimeError::SubscriptOutOfRange);
    }

    // A place group "star:planet:name:X:Y". The destination may be empty: no destination.
    void Place(const QString &group, qsizetype i, qint32 &star, qint32 &planet, QString &name,
               qint32 &x, qint32 &y, bool mayBeEmpty) const {
        if (mayBeEmpty && Has(i) && Part(i).isEmpty())
            return;
        const QList<QStringView> sub = Has(i) ? partsOf(Part(i), u':', 5) : QList<QStringView>();
        auto number = [&](qsizetype k, const QString &field, qint32 &into) {
            if (k < sub.size())
                Number(group + field, sub[k], into);
            else
                Fail(group + field, RuntimeError::SubscriptOutOfRange);
        };
        number(0, u"Star"_s, star);
        number(1, u"Planet"_s, planet);
        if (sub.size() > 2)
            name = CutField(sub[2], FieldLimits::StarName);
        else
            Fail(group + u"Name"_s, RuntimeError::SubscriptOutOfRange);
        number(3, u"X"_s, x);
        number(4, u"Y"_s, y);
    }

    // Parts 0 to 7, shared by own and foreign fleets.
    void Head(ForeignFleetRecord &f) const {
        PrefixedNumber(f.Number);
        Number(u"Kind"_s, 1, f.Kind);
        Number(u"State"_s, 2, f.State);
        Place(u"Location"_s, 3, f.LocationStar, f.LocationPlanet, f.LocationName, f.LocationX,
              f.LocationY, false);
        Place(u"Target"_s, 4, f.TargetStar, f.TargetPlanet, f.TargetName, f.TargetX, f.TargetY,
              true);
        Number(u"RemainingTime"_s, 5, f.RemainingTime);
        Number(u"FlightTime"_s, 6, f.FlightTime);
        Text(u"Name"_s, 7, f.Name);
    }

    // "k12=3;k40=1;": every "k" dropped, one entry per ";", the count after the first "=".
    void Ships(qsizetype i, OneBasedList<FleetShipEntry> &into) const {
        if (!Has(i))
            return Fail(u"Ships"_s, RuntimeError::SubscriptOutOfRange);
        QString text = Part(i).toString();
        text.remove(u'k');
        const qsizetype count = text.count(u';');
        if (!CountFits(count, text.size(), ListBounds::ShipEntrySize, ListBounds::MaxShipEntries))
            return Fail(u"Ships"_s, RuntimeError::OutOfMemory);
        into = OneBasedList<FleetShipEntry>(qint32(count));
        qsizetype pos = 0;
        for (qint32 n = 1; n <= into.Count(); ++n) {
            const qsizetype end = text.indexOf(u';', pos);
            const QStringView entry = QStringView(text).sliced(pos, end - pos);
            const qsizetype eq = entry.indexOf(u'=');
            const QString field = u"Ships(%1)."_s.arg(n);
            if (eq >= 0)
                Number(field + u"ShipCount"_s, entry.sliced(eq + 1), into[n].ShipCount);
            else
                Fail(field + u"ShipCount"_s, RuntimeError::SubscriptOutOfRange);
            Number(field + u"ProjectNumber"_s, eq >= 0 ? entry.left(eq) : entry,
                   into[n].ProjectNumber);
            pos = end + 1;
        }
    }

private:
    QList<QStringView> m_parts;
    qint32 m_index;
    const FleetFieldFailure &m_onFailure;
};

template <class Record, class Fill>
OneBasedList<Record> parseItems(const QString &answer, const FleetFieldFailure &onFailure,
                                Fill fill) {
    if (answer.isEmpty())
        return {};
    if (!FleetItemsFit(answer)) {
        if (onFailure)
            onFailure({0, u"Count"_s, RuntimeError::OutOfMemory});
        return {};
    }
    OneBasedList<Record> list(qint32(answer.count(u'&') + 1));
    qsizetype pos = 0;
    for (qint32 i = 1; i <= list.Count(); ++i) {
        qsizetype end = answer.indexOf(u'&', pos);
        if (end < 0)
            end = answer.size();
        fill(QStringView(answer).sliced(pos, end - pos), i, list[i]);
        pos = end + 1;
    }
    return list;
}

} // namespace

bool FleetItemsFit(const QString &answer) {
    return answer.isEmpty() || CountFits(answer.count(u'&') + 1, answer.size(),
                                         ListBounds::FleetItemSize, ListBounds::MaxFleets);
}

OwnFleets ParseOwnFleets(const QString &answer, const FleetFieldFailure &onFailure) {
    return parseItems<FleetRecord>(answer, onFailure,
                                   [&](QStringView item, qint32 i, FleetRecord &f) {
                                       const ItemReader r(item, u'#', 9, i, onFailure);
                                       r.Head(f);
                                       r.Ships(8, f.Ships);
                                   });
}

ForeignFleets ParseForeignFleets(const QString &answer, const FleetFieldFailure &onFailure) {
    return parseItems<ForeignFleetRecord>(answer, onFailure,
                                          [&](QStringView item, qint32 i, ForeignFleetRecord &f) {
                                              ItemReader(item, u'#', 8, i, onFailure).Head(f);
                                          });
}

DriftingFleets ParseDriftingFleets(const QString &answer, const FleetFieldFailure &onFailure) {
    return parseItems<DriftingFleetRecord>(answer, onFailure,
                                           [&](QStringView item, qint32 i, DriftingFleetRecord &f) {
                                               const ItemReader r(item, u':', 7, i, onFailure);
                                               r.PrefixedNumber(f.Number);
                                               r.Number(u"Owner"_s, 1, f.Owner);
                                               r.Number(u"X"_s, 2, f.X);
                                               r.Number(u"Y"_s, 3, f.Y);
                                               r.Text(u"Name"_s, 4, f.Name);
                                               r.Number(u"TargetX"_s, 5, f.TargetX);
                                               r.Number(u"TargetY"_s, 6, f.TargetY);
                                           });
}

float FleetElapsedSeconds(const FleetsState &fleets, const Services &services) {
    return SecondsSince(services.clock, fleets.FleetLoadTime);
}

namespace {

QString StepLine(const FleetStepFailure &f) {
    const QString where = f.Item > 0 ? u"Флот %1, %2"_s.arg(f.Item).arg(f.Field) : f.Field;
    return where + u": ошибка рантайм "_s + QString::number(f.RuntimeError) + u" ("_s +
           RuntimeErrorDescription(f.RuntimeError) + u')';
}

// One request of the load: the failed steps of its answer go into one report, shown after
// the answer was read, so a damaged answer opens one window, not one per field.
struct ListOutcome {
    bool RequestFailed = false;
    bool Reported = false;
};

template <class List, class Parse>
ListOutcome LoadFleetList(FleetsState &fleets, RequestChannel &channel, const QString &parameters,
                          List &into, Parse parse) {
    const qint64 failedBefore = channel.session.FailedRequests;
    const QString answer = GameRequest(channel, parameters);
    // A hundred thousand damaged items could fail a million steps: the report names the
    // first ones and counts the rest.
    constexpr size_t listedSteps = 100;
    std::vector<FleetStepFailure> failures;
    qint64 unlisted = 0;
    List read = parse(answer, [&](const FleetStepFailure &f) {
        if (failures.size() < listedSteps)
            failures.push_back(f);
        else
            ++unlisted;
    });
    // An answer past the bounds replaces nothing, and neither does a failed request: the
    // fleets stay on show until the retry brings them.
    const bool requestFailed = channel.session.FailedRequests != failedBefore;
    if (FleetItemsFit(answer) && !requestFailed)
        into = std::move(read);
    if (!failures.empty()) {
        QStringList steps;
        for (const FleetStepFailure &f : failures)
            steps << StepLine(f);
        if (unlisted > 0)
            steps << u"… и ещё %1"_s.arg(unlisted);
        ShowErrorReport(channel.services, ReportKind::FleetData, failures.front().RuntimeError,
                        answer, steps);
        // A failure restarts the refresh wait, so a damaged answer is not fetched again at once.
        fleets.FleetLoadTime = ClockStamp::Take(channel.services.clock);
    }
    return {requestFailed, !failures.empty()};
}

} // namespace

void LoadFleets(FleetsState &fleets, RequestChannel &channel) {
    const ListOutcome outcomes[] = {
        LoadFleetList(fleets, channel, u"o4=1"_s, fleets.OwnFleetList, ParseOwnFleets),
        LoadFleetList(fleets, channel, u"o5=1"_s, fleets.ForeignFleetList, ParseForeignFleets),
        LoadFleetList(fleets, channel, u"o6=1"_s, fleets.DriftingFleetList, ParseDriftingFleets),
    };
    bool requestFailed = false, reported = false;
    for (const ListOutcome &o : outcomes) {
        requestFailed = requestFailed || o.RequestFailed;
        reported = reported || o.Reported;
    }
    // The flight times of the lists kept after a failure still count from their own load.
    const Clock &clock = channel.services.clock;
    if (!requestFailed)
        fleets.FleetLoadTime = ClockStamp::Take(clock);
    // A request that failed is tried again after the backoff's wait, without a window. A
    // damaged answer waits the whole refresh time, so its report does not come back soon.
    if (requestFailed && !reported)
        fleets.FleetBackoff.Failed(clock.Now());
    else
        fleets.FleetBackoff.Reset();
}
