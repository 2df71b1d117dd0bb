#include "starmap/MapSectionTexts.h"

#include "base/Clock.h"
#include "base/Numbers.h"
#include "fleets/FleetsState.h"
#include "protocol/CodeTables.h"
#include "starmap/StarInfo.h"
#include "starmap/StarMapState.h"

#include <QStringList>

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString LineBreak = u"\r\n"_s;

QString Place(const QString &name, qint32 planet, qint32 star, qint32 x, qint32 y) {
    QString out;
    if (!name.isEmpty())
        out = name + u':' + QString::number(planet) + u" ("_s + QString::number(star) + u") "_s;
    return out + QString::number(x) + u'-' + QString::number(y);
}

QString FlyingFleetLine(const ForeignFleetRecord &fleet, float elapsed) {
    const float left = float(fleet.RemainingTime) - elapsed;
    return fleet.Name + u" ("_s + QString::number(fleet.Number) + u") "_s + DurationText(left) +
           u' ' + FleetStateName(fleet.State) + u": "_s +
           Place(fleet.LocationName, fleet.LocationPlanet, fleet.LocationStar, fleet.LocationX,
                 fleet.LocationY) +
           u" - "_s +
           Place(fleet.TargetName, fleet.TargetPlanet, fleet.TargetStar, fleet.TargetX,
                 fleet.TargetY) +
           LineBreak;
}

QString DriftingFleetText(const DriftingFleetRecord &fleet) {
    QString out = fleet.Name + u" ("_s + QString::number(fleet.Number) + u") "_s +
                  QString::number(fleet.X) + u'-' + QString::number(fleet.Y);
    if (fleet.TargetX != 0)
        out += u" - "_s + QString::number(fleet.TargetX) + u'-' + QString::number(fleet.TargetY);
    return out;
}

} // namespace

namespace {

// Each fleet of sFloteData that the lists hold, in order, as its right-click text.
template <typename Each>
void forEachFleet(const FleetsState &fleets, const Services &services, const QString &sFloteData,
                  const Each &each) {
    const QStringList pieces = sFloteData.split(u':');
    const float elapsed = FleetElapsedSeconds(fleets, services);
    for (qsizetype p = 0; p + 1 < pieces.size(); p += 2) {
        const std::optional<qint32> index = ReadInt32(pieces[p]);
        const std::optional<qint32> kind = ReadInt32(pieces[p + 1]);
        if (!index || !kind)
            continue;
        switch (*kind) {
        case 1:
            if (fleets.OwnFleetList.Contains(*index))
                each(FlyingFleetLine(fleets.OwnFleetList[*index], elapsed));
            break;
        case 2:
            if (fleets.ForeignFleetList.Contains(*index))
                each(FlyingFleetLine(fleets.ForeignFleetList[*index], elapsed));
            break;
        case 3:
            if (fleets.DriftingFleetList.Contains(*index))
                each(DriftingFleetText(fleets.DriftingFleetList[*index]));
            break;
        default:
            break;
        }
    }
}

} // namespace

QString DescribeFleets(const FleetsState &fleets, const Services &services,
                       const QString &sFloteData) {
    QString out;
    forEachFleet(fleets, services, sFloteData, [&out](const QString &text) { out += text; });
    return out;
}

QString FleetsHoverText(const FleetsState &fleets, const Services &services,
                        const QString &sFloteData) {
    QStringList lines;
    bool more = false;
    forEachFleet(fleets, services, sFloteData, [&](const QString &text) {
        if (lines.size() < MaxHoverFleets)
            lines << (text.endsWith(LineBreak) ? text.chopped(LineBreak.size()) : text);
        else
            more = true;
    });
    if (more)
        lines << u"…"_s;
    return lines.join(u'\n');
}

QString StarHoverText(const StarRecord &star, const StarInfoRecord *details) {
    constexpr qint32 BeaconPlanet = 5;
    QStringList lines{star.Name + u" ("_s + QString::number(star.Number) + u')',
                      u"Координаты: "_s + QString::number(star.X) + u'-' + QString::number(star.Y)};
    if (!details) {
        lines << u"Сведений о планетах нет"_s;
        return lines.join(u'\n');
    }
    QStringList owners;
    QStringList planets;
    for (int k = 0; k < StarInfoRecord::SlotCount; ++k) {
        const qint32 number = details->PlanetNumber[k];
        if (number < 1)
            continue;
        const QString &nick = details->OwnerNick[k];
        const bool beacon = number == BeaconPlanet;
        QString state;
        if (details->Atmosphere[k] == 0)
            state = u"астероид"_s;
        else if (!nick.isEmpty())
            state = nick;
        else
            state = beacon ? u"не заселен"_s : u"не заселена"_s;
        planets << (beacon ? u"Маяк"_s : u"Планета "_s + QString::number(number)) + u" — "_s +
                       state;
        if (details->Atmosphere[k] != 0 && !nick.isEmpty() && !owners.contains(nick))
            owners << nick;
    }
    if (planets.isEmpty()) {
        lines << u"Планет нет"_s;
        return lines.join(u'\n');
    }
    if (!owners.isEmpty())
        lines << (owners.size() == 1 ? u"Владелец: "_s : u"Владельцы: "_s) + owners.join(u", "_s);
    lines << planets;
    return lines.join(u'\n');
}

QString MapClickText(const StarMapState &map, const FleetsState &fleets, const Services &services,
                     qint16 button, const QString &sFloteData, qint32 x, qint32 y,
                     qint32 selectedStar) {
    QString text;
    if (button == 2) {
        const StarCatalogue &stars = map.StarList;
        if (const qint32 n = NearestBeacon(stars, x, y); n > 0 && stars.Contains(n)) {
            const StarRecord &beacon = stars[n];
            const double dx = double(x) - double(beacon.X);
            const double dy = double(y) - double(beacon.Y);
            const double distance = std::trunc(std::sqrt(dx * dx + dy * dy));
            text = u"Ближайщий маяк к месту клика: "_s + beacon.Name + u":5 ("_s +
                   QString::number(beacon.Number) + u")"_s + u" Растояние от него: "_s +
                   QString::number(qint64(distance)) + u" сл."_s + LineBreak;
        }
        // The map's selection may be from a list the catalogue no longer has.
        if (selectedStar > 0 && stars.Contains(selectedStar))
            text += u"Растояние до выделенной звезды от места клика: "_s +
                    QString::number(StarDistance(stars, x, y, selectedStar)) + u" сл."_s +
                    LineBreak;
    }
    if (!sFloteData.isEmpty())
        text += DescribeFleets(fleets, services, sFloteData);
    return text;
}
