#include "starmap/StarScans.h"

#include "base/FieldLimits.h"

#include <QDateTime>

#include <algorithm>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr qint64 Minute = 60;
constexpr qint64 Hour = 3600;
constexpr qint64 Day = 86400;
constexpr qint64 DaysByAge = 30;

struct Planet {
    qint32 Number = 0;
    QString Owner;
};

// The planets of the details by number, each number once (its first slot).
std::vector<Planet> planetsOf(const StarInfoRecord &r) {
    std::vector<Planet> out;
    for (int k = 0; k < StarInfoRecord::SlotCount; ++k) {
        const qint32 n = r.PlanetNumber[size_t(k)];
        if (n < 1 ||
            std::any_of(out.begin(), out.end(), [n](const Planet &p) { return p.Number == n; }))
            continue;
        out.push_back({n, r.OwnerNick[size_t(k)]});
    }
    return out;
}

const Planet *find(const std::vector<Planet> &planets, qint32 number) {
    const auto it = std::find_if(planets.begin(), planets.end(),
                                 [number](const Planet &p) { return p.Number == number; });
    return it == planets.end() ? nullptr : &*it;
}

QString ownerText(const QString &nick) {
    return nick.isEmpty() ? u"нет"_s : nick;
}

} // namespace

QString StarScanLine(QStringView answer) {
    qsizetype end = -1;
    for (int item = 0; item < StarInfoRecord::SlotCount; ++item) {
        end = answer.indexOf(u'&', end + 1);
        if (end < 0)
            break;
    }
    return CutField(end < 0 ? answer : answer.left(end), FieldLimits::StarScanLine);
}

StarInfoRecord StarScanRecord(QStringView line) {
    StarInfoRecord r;
    ApplyStarInfoAnswer(line, r);
    return r;
}

QStringList StarScanChanges(const StarInfoRecord &older, const StarInfoRecord &newer) {
    const std::vector<Planet> before = planetsOf(older);
    const std::vector<Planet> after = planetsOf(newer);
    const auto added = std::count_if(after.begin(), after.end(),
                                     [&](const Planet &p) { return !find(before, p.Number); });
    const auto lost = std::count_if(before.begin(), before.end(),
                                    [&](const Planet &p) { return !find(after, p.Number); });
    QStringList lines;
    if (added || lost) {
        QStringList counts;
        if (added)
            counts << u"+"_s + QString::number(added);
        if (lost)
            counts << u"−"_s + QString::number(lost);
        lines << u"планеты: "_s + counts.join(u", "_s);
    }
    std::vector<Planet> sorted = after;
    std::sort(sorted.begin(), sorted.end(),
              [](const Planet &a, const Planet &b) { return a.Number < b.Number; });
    for (const Planet &p : sorted) {
        const Planet *was = find(before, p.Number);
        if (was && was->Owner != p.Owner)
            lines << u"планета %1: %2 → %3"_s.arg(p.Number).arg(ownerText(was->Owner),
                                                                ownerText(p.Owner));
    }
    return lines;
}

QString StarScanAge(qint64 taken, qint64 now) {
    const qint64 age = now - taken;
    if (age < 0 || age >= DaysByAge * Day)
        return QDateTime::fromSecsSinceEpoch(taken).toString(u"dd.MM.yyyy"_s);
    if (age < Minute)
        return u"только что"_s;
    if (age < Hour)
        return u"%1 мин назад"_s.arg(age / Minute);
    if (age < Day)
        return u"%1 ч назад"_s.arg(age / Hour);
    return u"%1 дн. назад"_s.arg(age / Day);
}

QString StarScanTime(qint64 taken) {
    return QDateTime::fromSecsSinceEpoch(taken).toString(u"dd.MM.yyyy hh:mm"_s);
}

QList<StarScanRow> StarScanRows(const QList<StarScan> &newestFirst) {
    QList<StarScanRow> rows;
    rows.reserve(newestFirst.size());
    std::vector<StarInfoRecord> records;
    records.reserve(size_t(newestFirst.size()));
    for (const StarScan &scan : newestFirst)
        records.push_back(StarScanRecord(scan.Line));
    for (qsizetype i = 0; i < newestFirst.size(); ++i) {
        const StarInfoRecord &r = records[size_t(i)];
        QStringList owners;
        QStringList planets;
        for (const Planet &p : planetsOf(r)) {
            planets << QString::number(p.Number);
            if (!p.Owner.isEmpty() && !owners.contains(p.Owner))
                owners << p.Owner;
        }
        StarScanRow row;
        row.Time = StarScanTime(newestFirst[i].Taken);
        row.Owners = owners.isEmpty() ? u"—"_s : owners.join(u", "_s);
        row.Planets = planets.isEmpty() ? u"—"_s : planets.join(u", "_s);
        if (i + 1 < newestFirst.size()) {
            const QStringList changes = StarScanChanges(records[size_t(i) + 1], r);
            row.Changes = changes.isEmpty() ? u"без изменений"_s : changes.join(u"; "_s);
        } else {
            row.Changes = u"—"_s;
        }
        rows.append(row);
    }
    return rows;
}
