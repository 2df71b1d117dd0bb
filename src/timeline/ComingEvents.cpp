#include "timeline/ComingEvents.h"

#include "base/Clock.h"
#include "base/Numbers.h"
#include "base/Services.h"
#include "catalogues/CataloguesState.h"
#include "fleets/FleetData.h"
#include "fleets/FleetsState.h"
#include "player/PlayerState.h"
#include "protocol/CodeTables.h"

#include <QHash>
#include <QSet>
#include <QStringList>

#include <algorithm>
#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace {

// The planet's name in its planet list entry: the third ":"-part, or the whole entry.
QString PlanetName(const QString &entry) {
    const QString name = entry.section(u':', 2, 2);
    return name.isEmpty() ? entry : name;
}

// Names the client already knows, without asking the server: the timeline never waits for one.
QString CatalogueName(const CatalogueTable &table, qint32 number) {
    return table.Entry(number).section(u'#', 1, 1);
}

QString ProjectName(const CataloguesState &catalogues, qint32 number) {
    for (const ProjectRecord &p : catalogues.ProjectList) {
        if (p.Number == number)
            return p.Name;
    }
    return {};
}

struct QueueKind {
    QString PlanetRecord::*Field;
    QChar Delimiter; // ends the number of what is built
    ComingEventKind Kind;
};

constexpr int QueueKindCount = 4;
const QueueKind &QueueKinds(int i) {
    static const QueueKind kinds[QueueKindCount] = {
        {&PlanetRecord::ConstructionQueue, u'=', ComingEventKind::Construction},
        {&PlanetRecord::ResearchQueue, u'=', ComingEventKind::Research},
        {&PlanetRecord::AssemblyQueue, u':', ComingEventKind::Assembly},
        {&PlanetRecord::ShipQueue, u':', ComingEventKind::Ships},
    };
    return kinds[i];
}

QString ItemName(const CataloguesState &catalogues, ComingEventKind kind, qint32 number) {
    switch (kind) {
    case ComingEventKind::Construction:
        return CatalogueName(catalogues.BuildingCatalogue, number);
    case ComingEventKind::Research:
    case ComingEventKind::Assembly:
        return CatalogueName(catalogues.ComponentCatalogue, number);
    case ComingEventKind::Ships:
        return ProjectName(catalogues, number);
    default:
        return {};
    }
}

// "F" and the number, made in one piece: there are thousands of fleets on every tick.
QString FleetKey(qint32 number) {
    char16_t digits[12];
    qsizetype at = 12;
    quint32 n = number < 0 ? 0u - quint32(number) : quint32(number);
    do {
        digits[--at] = char16_t(u'0' + n % 10);
        n /= 10;
    } while (n > 0);
    if (number < 0)
        digits[--at] = u'-';
    QString key(1 + 12 - at, Qt::Uninitialized);
    key[0] = u'F';
    std::copy(digits + at, digits + 12, key.data() + 1);
    return key;
}

qint64 OrbitKey(qint32 star, qint32 planet) {
    return (qint64(star) << 16) ^ qint64(planet & 0xffff);
}

// The player's planets by star and planet number, as the planet list names them.
QSet<qint64> OwnOrbits(const QStringList &entries, qint32 planetCount) {
    QSet<qint64> orbits;
    orbits.reserve(planetCount);
    for (qint32 i = 0; i < planetCount && i < entries.size(); ++i) {
        const QString &entry = entries[i];
        orbits.insert(OrbitKey(ReadInt32(entry.section(u':', 0, 0)).value_or(0),
                               ReadInt32(entry.section(u':', 1, 1)).value_or(0)));
    }
    return orbits;
}

void AddFleetEvents(const PlayerState &player, const FleetsState &fleets, const Services &services,
                    const QStringList &entries, std::vector<ComingEvent> &into) {
    if (fleets.FleetLoadTime == 0.0f)
        return;
    const QSet<qint64> home = OwnOrbits(entries, player.Planets.Count());
    const float elapsed = FleetElapsedSeconds(fleets, services);
    for (const FleetRecord &f : fleets.OwnFleetList) {
        // A fleet standing where it is has no timer running.
        if (f.State == 0)
            continue;
        ComingEvent e;
        e.Key = FleetKey(f.Number);
        e.SecondsLeft = double(float(f.RemainingTime) - elapsed);
        e.Place = f.Name;
        e.FleetNumber = f.Number;
        e.FromStar = f.LocationStar;
        e.FromPlanet = f.LocationPlanet;
        if (f.TargetX == 0) {
            e.Kind = ComingEventKind::FleetTask;
            e.Item = FleetStateName(f.State);
        } else {
            e.Kind = home.contains(OrbitKey(f.TargetStar, f.TargetPlanet))
                         ? ComingEventKind::FleetReturn
                         : ComingEventKind::FleetArrival;
            e.Item = f.TargetName;
            e.StarNumber = f.TargetStar;
            e.PlanetNumber = f.TargetPlanet;
            e.TargetX = f.TargetX;
            e.TargetY = f.TargetY;
        }
        into.push_back(std::move(e));
    }
}

void AddQueueEvents(const PlayerState &player, const CataloguesState &catalogues,
                    const Services &services, const QStringList &entries,
                    std::vector<ComingEvent> &into) {
    for (qint32 i = 1; i <= player.Planets.Count(); ++i) {
        const PlanetRecord &p = player.Planets[i];
        if (p.StarNumber == 0)
            continue;
        const QString planet = PlanetName(entries.value(i - 1));
        for (int k = 0; k < QueueKindCount; ++k) {
            const QueueKind &kind = QueueKinds(k);
            const QString &queue = p.*kind.Field;
            const qsizetype equals = queue.indexOf(u'=');
            if (queue.isEmpty() || equals < 0)
                continue;
            const float seconds = ReadSingle(QStringView(queue).mid(equals + 1));
            const qint32 number =
                ReadInt32(queue.section(kind.Delimiter, 0, 0).section(u'=', 0, 0)).value_or(0);
            ComingEvent e;
            e.Kind = kind.Kind;
            e.Key = u"Q%1:%2:%3:%4"_s.arg(k)
                        .arg(p.StarNumber)
                        .arg(p.PlanetNumber)
                        .arg(queue.left(equals));
            e.SecondsLeft = double(seconds - SecondsSince(services.clock, p.LoadTime));
            e.Place = planet;
            e.Item = ItemName(catalogues, kind.Kind, number);
            if (e.Item.isEmpty())
                e.Item = u"№ "_s + QString::number(number);
            e.PlanetIndex = i;
            e.StarNumber = p.StarNumber;
            e.PlanetNumber = p.PlanetNumber;
            into.push_back(std::move(e));
        }
    }
}

// Whether two events may share a key: a fleet number or a planet met twice.
bool HasRepeats(const std::vector<ComingEvent> &all) {
    QSet<qint64> fleets, planets;
    fleets.reserve(qsizetype(all.size()));
    planets.reserve(qsizetype(all.size()));
    for (const ComingEvent &e : all) {
        if (IsFleetEvent(e.Kind)) {
            if (fleets.contains(e.FleetNumber))
                return true;
            fleets.insert(e.FleetNumber);
        } else {
            const qint64 planet = OrbitKey(e.StarNumber, e.PlanetNumber) * 8 + int(e.Kind);
            if (planets.contains(planet))
                return true;
            planets.insert(planet);
        }
    }
    return false;
}

} // namespace

bool IsFleetEvent(ComingEventKind kind) {
    return kind == ComingEventKind::FleetArrival || kind == ComingEventKind::FleetReturn ||
           kind == ComingEventKind::FleetTask;
}

std::vector<ComingEvent> ComingEvents(const PlayerState &player, const FleetsState &fleets,
                                      const CataloguesState &catalogues, const Services &services) {
    const QStringList entries = player.PlanetListText.split(u';');
    std::vector<ComingEvent> all;
    all.reserve(size_t(fleets.OwnFleetList.Count() + 4 * player.Planets.Count()));
    AddFleetEvents(player, fleets, services, entries, all);
    AddQueueEvents(player, catalogues, services, entries, all);

    // The later of two events with one key stands, as the lists are read in order. Keys
    // repeat only in a list that names a fleet or a planet twice, so the keys are compared
    // only then.
    std::vector<bool> kept(all.size(), true);
    if (HasRepeats(all)) {
        QHash<QString, size_t> last;
        for (size_t i = 0; i < all.size(); ++i)
            last.insert(all[i].Key, i);
        for (size_t i = 0; i < all.size(); ++i)
            kept[i] = last.value(all[i].Key) == i;
    }
    // Sorted by time and index, not by moving the events about.
    std::vector<std::pair<double, quint32>> order;
    order.reserve(all.size());
    for (size_t i = 0; i < all.size(); ++i) {
        // A time that is no number goes last, where it keeps the order strict.
        const double left = all[i].SecondsLeft;
        if (kept[i])
            order.emplace_back(std::isnan(left) ? qInf() : left, quint32(i));
    }
    std::sort(order.begin(), order.end(), [&all](const auto &a, const auto &b) {
        if (a.first != b.first)
            return a.first < b.first;
        return all[a.second].Key < all[b.second].Key;
    });
    std::vector<ComingEvent> events;
    events.reserve(order.size());
    for (const auto &[left, i] : order)
        events.push_back(std::move(all[i]));
    return events;
}

QString ComingEventKindText(ComingEventKind kind) {
    // In the order of the kinds.
    static const QString texts[] = {u"Прибытие флота"_s, u"Возвращение флота"_s, u"Задание флота"_s,
                                    u"Строительство"_s,  u"Изучение"_s,          u"Сборка"_s,
                                    u"Корабли"_s};
    const auto i = size_t(kind);
    return i < std::size(texts) ? texts[i] : QString();
}

QString ComingEventText(const ComingEvent &event) {
    switch (event.Kind) {
    case ComingEventKind::FleetArrival:
        return u"Прибытие: "_s + ComingEventDestination(event);
    case ComingEventKind::FleetReturn:
        return u"Возвращение: "_s + ComingEventDestination(event);
    case ComingEventKind::FleetTask:
        return u"Конец задания: "_s + event.Item;
    default:
        return ComingEventKindText(event.Kind) + u": "_s + event.Item;
    }
}

QString ComingEventPlace(const ComingEvent &event) {
    return IsFleetEvent(event.Kind) ? u"Флот «"_s + event.Place + u'»' : event.Place;
}

QString ComingEventDestination(const ComingEvent &event) {
    if (event.Kind != ComingEventKind::FleetArrival && event.Kind != ComingEventKind::FleetReturn)
        return {};
    if (event.Item.isEmpty())
        return QString::number(event.TargetX) + u'-' + QString::number(event.TargetY);
    return event.Item + u':' + QString::number(event.PlanetNumber) + u" ("_s +
           QString::number(event.StarNumber) + u')';
}
