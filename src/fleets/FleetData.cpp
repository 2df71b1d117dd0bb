#include "fleets/FleetData.h"

#include "app/AppState.h"
#include "app/Clock.h"
#include "app/ErrorReport.h"
#include "app/Numbers.h"
#include "app/RuntimeErrors.h"
#include "protocol/Session.h"

#include <QList>
#include <QStringView>

using namespace Qt::Literals::StringLiterals;

namespace {

// An empty text has no parts, as the answer readers count them.
QList<QStringView> partsOf(QStringView text, QChar separator) {
    if (text.isEmpty())
        return {};
    return text.split(separator);
}

// Reads one item's fields, each a step: a missing part or an unreadable number is reported
// and leaves the field as it was.
class ItemReader {
public:
    ItemReader(QStringView item, QChar separator, const FleetFieldFailure &onFailure)
        : m_parts(partsOf(item, separator)), m_onFailure(onFailure) {}

    bool Has(qsizetype i) const { return i < m_parts.size(); }
    QStringView Part(qsizetype i) const { return m_parts[i]; }

    void Fail(qint32 error) const {
        if (m_onFailure)
            m_onFailure(error);
    }
    void Number(QStringView text, qint32 &into) const {
        if (const auto v = ReadInt32(text))
            into = *v;
        else
            Fail(RuntimeError::Overflow);
    }
    void Number(qsizetype i, qint32 &into) const {
        if (Has(i))
            Number(Part(i), into);
        else
            Fail(RuntimeError::SubscriptOutOfRange);
    }
    // The item's number: part 0 after a three-character prefix nobody reads.
    void PrefixedNumber(qint32 &into) const {
        if (!Has(0))
            return Fail(RuntimeError::SubscriptOutOfRange);
        const QStringView p = Part(0);
        Number(p.size() > 3 ? p.sliced(3) : QStringView(), into);
    }
    void Text(qsizetype i, QString &into) const {
        if (Has(i))
            into = Part(i).toString();
        else
            Fail(RuntimeError::SubscriptOutOfRange);
    }

    // A place group "star:planet:name:X:Y". The destination may be empty: no destination.
    void Place(qsizetype i, qint32 &star, qint32 &planet, QString &name, qint32 &x, qint32 &y,
               bool mayBeEmpty) const {
        if (mayBeEmpty && Has(i) && Part(i).isEmpty())
            return;
        const QList<QStringView> sub = Has(i) ? partsOf(Part(i), u':') : QList<QStringView>();
        auto number = [&](qsizetype k, qint32 &into) {
            if (k < sub.size())
                Number(sub[k], into);
            else
                Fail(RuntimeError::SubscriptOutOfRange);
        };
        number(0, star);
        number(1, planet);
        if (sub.size() > 2)
            name = sub[2].toString();
        else
            Fail(RuntimeError::SubscriptOutOfRange);
        number(3, x);
        number(4, y);
    }

    // Parts 0 to 7, shared by own and foreign fleets.
    void Head(ForeignFleetRecord &f) const {
        PrefixedNumber(f.Number);
        Number(1, f.Kind);
        Number(2, f.State);
        Place(3, f.LocationStar, f.LocationPlanet, f.LocationName, f.LocationX, f.LocationY, false);
        Place(4, f.TargetStar, f.TargetPlanet, f.TargetName, f.TargetX, f.TargetY, true);
        Number(5, f.RemainingTime);
        Number(6, f.FlightTime);
        Text(7, f.Name);
    }

    // "k12=3;k40=1;": every "k" dropped, one entry per ";", the count after the first "=".
    void Ships(qsizetype i, OneBasedList<FleetShipEntry> &into) const {
        if (!Has(i))
            return Fail(RuntimeError::SubscriptOutOfRange);
        QString text = Part(i).toString();
        text.remove(u'k');
        const qint32 count = qint32(text.count(u';'));
        into = OneBasedList<FleetShipEntry>(count);
        qsizetype pos = 0;
        for (qint32 n = 1; n <= count; ++n) {
            const qsizetype end = text.indexOf(u';', pos);
            const QStringView entry = QStringView(text).sliced(pos, end - pos);
            const qsizetype eq = entry.indexOf(u'=');
            if (eq >= 0)
                Number(entry.sliced(eq + 1), into[n].ShipCount);
            else
                Fail(RuntimeError::SubscriptOutOfRange);
            Number(eq >= 0 ? entry.left(eq) : entry, into[n].ProjectNumber);
            pos = end + 1;
        }
    }

private:
    QList<QStringView> m_parts;
    const FleetFieldFailure &m_onFailure;
};

template <class Record, class Fill>
OneBasedList<Record> parseItems(const QString &answer, Fill fill) {
    const QList<QStringView> items = partsOf(answer, u'&');
    OneBasedList<Record> list(qint32(items.size()));
    for (qint32 i = 1; i <= list.Count(); ++i)
        fill(items[i - 1], list[i]);
    return list;
}

} // namespace

OwnFleets ParseOwnFleets(const QString &answer, const FleetFieldFailure &onFailure) {
    return parseItems<FleetRecord>(answer, [&](QStringView item, FleetRecord &f) {
        const ItemReader r(item, u'#', onFailure);
        r.Head(f);
        r.Ships(8, f.Ships);
    });
}

ForeignFleets ParseForeignFleets(const QString &answer, const FleetFieldFailure &onFailure) {
    return parseItems<ForeignFleetRecord>(answer, [&](QStringView item, ForeignFleetRecord &f) {
        ItemReader(item, u'#', onFailure).Head(f);
    });
}

DriftingFleets ParseDriftingFleets(const QString &answer, const FleetFieldFailure &onFailure) {
    return parseItems<DriftingFleetRecord>(answer, [&](QStringView item, DriftingFleetRecord &f) {
        const ItemReader r(item, u':', onFailure);
        r.PrefixedNumber(f.Number);
        r.Number(1, f.Owner);
        r.Number(2, f.X);
        r.Number(3, f.Y);
        r.Text(4, f.Name);
        r.Number(5, f.TargetX);
        r.Number(6, f.TargetY);
    });
}

float FleetElapsedSeconds(const AppState &state) {
    float elapsed = state.clock.Now() - state.FleetLoadTime;
    if (elapsed < 0.0f)
        elapsed += 86400.0f;
    return elapsed;
}

void LoadFleets(AppState &state) {
    QString answer;
    // Each failed field is reported with the whole answer it came from; a failure also
    // restarts the refresh wait, so a damaged answer is not fetched again at once.
    const FleetFieldFailure failed = [&state, &answer](qint32 error) {
        ShowErrorReport(state, ReportKind::FleetData, error, answer);
        state.FleetLoadTime = state.clock.Now();
    };
    answer = GameRequest(state, u"o4=1"_s);
    state.OwnFleetList = ParseOwnFleets(answer, failed);
    answer = GameRequest(state, u"o5=1"_s);
    state.ForeignFleetList = ParseForeignFleets(answer, failed);
    answer = GameRequest(state, u"o6=1"_s);
    state.DriftingFleetList = ParseDriftingFleets(answer, failed);
    state.FleetLoadTime = state.clock.Now();
}
