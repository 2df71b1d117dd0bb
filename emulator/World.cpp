/*
 * Builds a game world from a seed and tells what it looks like at a given second. The constructor
 * fills the lists in a fixed order, as later steps pick from what earlier ones made, and the steps
 * draw from random streams derived from the seed, so one step's draws don't disturb another's.
 * Queries such as starDetails, queueAt, playerAt and detailsAt then work from the stored starting
 * values and the seconds passed in, and store nothing themselves. Stars and planets refer to each
 * other by list index, while lookups from outside use star, project and fleet numbers.
 */
#include "World.h"

#include "Names.h"
#include "Rng.h"

#include <QDateTime>
#include <QTimeZone>
#include <algorithm>
#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int MapMin = 1;
constexpr int MapMax = 65000;

// Eight keys a star leave room for planets 0 to 7 without a clash: star index 3, planet 2 gives
// 26.
qint64 orbitKey(int starIndex, int planet) {
    return qint64(starIndex) * 8 + planet;
}

} // namespace

World::World(std::uint64_t seed, int starCount, const QString &playerNick) : m_seed(seed) {
    // Has to be set before makePlayers, which leaves this nick out of the other players.
    m_player.nick = playerNick;
    // makePlanets needs up to 12 different stars and would never finish on a map with fewer, hence
    // the lower limit.
    makeStars(std::max(starCount, 20));
    // The order counts: projects take the player's race, planets need stars, projects and
    // m_player.cr, and the fleets start from planets.
    makePlayers();
    makeProjects();
    makePlanets();
    makeShowcasePlanets();
    makeOwnFleets();
    makeForeignFleets();
    makeDrifting();
    makeMessages();
}

void World::makeStars(int count) {
    Rng rng = Rng::derived(m_seed, salt::Stars);
    m_stars.reserve(count);
    m_starByNumber.reserve(count);
    int number = 100;
    for (int i = 0; i < count; ++i) {
        Star s;
        // Steps of 1 to 3 keep the numbers rising and unique but leave gaps, so a number can't
        // serve as an index; m_starByNumber leads from one to the other.
        number += rng.range(1, 3);
        s.number = number;
        s.name = names::starName(rng);
        s.x = rng.range(MapMin, MapMax);
        s.y = rng.range(MapMin, MapMax);
        s.explored = rng.percent(40);
        s.beacon = rng.perMille(30);
        const int kindRoll = rng.below(1000);
        // Rolls 0 to 39 give kind 1, 40 to 59 kind 2 and the rest kind 0, so 94 stars in 100 are
        // plain on average.
        s.kind = kindRoll < 40 ? 1 : (kindRoll < 60 ? 2 : 0);
        s.marker = rng.perMille(20) ? rng.range(1, 3) : 0;
        // i is the index the star gets from the append below; the two must stay in step.
        m_starByNumber.insert(s.number, i);
        m_stars.append(std::move(s));
    }
}

void World::makePlayers() {
    Rng rng = Rng::derived(m_seed, salt::Players);
    m_player.race = rng.range(1, 4);
    m_player.alliance = rng.range(1, 60);
    m_player.cr = rng.range(50000, 900000);
    m_player.ic = rng.range(100, 5000);
    m_player.rating = rng.range(1000, 50000);
    m_player.battleRating = rng.range(0, 20000);
    const QStringList &nicks = names::otherNicks();
    for (int i = 0; i < nicks.size(); ++i) {
        if (nicks.at(i).compare(m_player.nick, Qt::CaseInsensitive) == 0)
            continue;
        // Races go round by position in the nick list: i = 5 gives race 2. Skipping the player's
        // nick doesn't shift the others, because i still counts it.
        m_others.append({nicks.at(i), 1 + i % 4, rng.range(100, 90000)});
    }
}

void World::makeProjects() {
    static const QStringList warKinds = {u"Фрегат"_s,    u"Корвет"_s,     u"Крейсер"_s,
                                         u"Линкор"_s,    u"Эсминец"_s,    u"Разведчик"_s,
                                         u"Штурмовик"_s, u"Перехватчик"_s};
    static const QStringList tradeKinds = {u"Транспорт"_s, u"Грузовик"_s, u"Танкер"_s};
    static const QStringList titles = {u"Гроза"_s, u"Молния"_s, u"Сокол"_s,    u"Ястреб"_s,
                                       u"Титан"_s, u"Аврора"_s, u"Vanguard"_s, u"Буря"_s};
    Rng rng = Rng::derived(m_seed, salt::Projects);

    Project probe;
    // Number 1 is kept for the probe: the loop below adds at least 1 before its first use, so
    // generated projects start at 2 or more. pickShips relies on this to leave the probe out.
    probe.number = 1;
    probe.name = u"Шпионский зонд"_s;
    probe.hull = names::FirstHull + 3;
    probe.hullLevel = 0;
    probe.race = m_player.race;
    probe.mass = 5;
    probe.survivability = 1;
    probe.power[0] = probe.power[1] = probe.power[2] = 40;
    probe.helium[0] = probe.helium[1] = probe.helium[2] = 1;
    probe.engines = {{names::FirstEngine + 1, 1}};
    m_projects.append(probe);

    const int warCount = rng.range(9, 14);
    const int tradeCount = 3;
    int number = 1;
    for (int i = 0; i < warCount + tradeCount; ++i) {
        Project p;
        number += rng.range(1, 15);
        p.number = number;
        // The last three projects are the trade ones, so pickShips finds candidates for both
        // values of its trade flag.
        p.trade = i >= warCount;
        const QStringList &kinds = p.trade ? tradeKinds : warKinds;
        p.name = rng.pick(kinds) + u" «"_s + rng.pick(titles) + u'»';
        // Every fifth hull counting from the first transport hull is a transport hull.
        p.hull = p.trade ? names::FirstHull + 4 + 5 * rng.below(4)
                         : rng.range(names::FirstHull, names::LastHull);
        p.hullLevel = rng.range(1, 10);
        p.active = rng.range(0, 1) ? rng.range(1, 40) : 0;
        p.race = m_player.race;
        p.bonus = rng.percent(40) ? rng.range(5, 25) : 0;
        p.mass = rng.range(50, 5000);
        p.survivability = rng.range(20, 4000);
        p.attack = p.trade ? 0 : rng.range(10, 3000);
        p.capacity = p.trade ? rng.range(500, 20000) : rng.range(0, 500);
        for (int k = 0; k < 3; ++k) {
            p.power[k] = rng.range(10, 400);
            p.helium[k] = rng.range(1, 60);
        }
        const int engines = rng.range(1, 3);
        for (int k = 0; k < engines; ++k)
            p.engines.append({rng.range(names::FirstEngine, names::LastEngine), rng.range(1, 9)});
        const int weapons = p.trade ? 0 : rng.range(0, 4);
        for (int k = 0; k < weapons; ++k)
            p.weapons.append({rng.range(names::FirstWeapon, names::LastWeapon), rng.range(1, 9)});
        const int modules = rng.range(0, 3);
        for (int k = 0; k < modules; ++k)
            p.modules.append({rng.range(names::FirstModule, names::LastModule), rng.range(1, 9)});
        m_projects.append(std::move(p));
    }
}

// Draws up to `entries` different projects of one sort, with 1 to 30 ships each. The same stream
// number gives the same ships again, so callers add their own index to a base of their own (1000,
// 2000, 3000, 5000, 6000) to keep their draws apart.
QList<ShipCount> World::pickShips(bool trade, int entries, std::uint64_t stream) const {
    Rng rng = Rng::derived(m_seed, salt::Ships, stream);
    QList<int> candidates;
    for (const Project &p : m_projects) {
        if (p.number != 1 && p.trade == trade)
            candidates.append(p.number);
    }
    QList<ShipCount> ships;
    for (int i = 0; i < entries && !candidates.isEmpty(); ++i) {
        // takeAt removes the chosen number, so no project comes up twice; when the candidates run
        // out the list is simply shorter than asked for.
        const int at = rng.below(candidates.size());
        ships.append({candidates.takeAt(at), rng.range(1, 30)});
    }
    return ships;
}

void World::makePlanets() {
    Rng rng = Rng::derived(m_seed, salt::Planets);
    const int count = rng.range(5, 12);
    QStringList usedNames;
    while (m_planets.size() < count) {
        // Drawn again until the star is free, so each own planet has a star to itself.
        // makeOwnFleets counts on that when it looks for a second planet at another star.
        const int starIndex = rng.below(m_stars.size());
        if (m_planetsByStar.contains(starIndex))
            continue;
        // starDetails gives nothing for an unexplored star, which would hide the player's own
        // planet.
        m_stars[starIndex].explored = true;
        OwnPlanet p;
        p.starIndex = starIndex;
        p.planet = rng.range(1, 4);
        p.name = names::planetName(rng);
        // A taken name gets a digit from 2 to 9, and another one if that is taken too, until it is
        // unique.
        while (usedNames.contains(p.name))
            p.name += u' ' + QString::number(rng.range(2, 9));
        usedNames.append(p.name);
        p.picture = rng.range(1, 30);
        p.temperature = rng.range(-40, 60);
        p.details[0] = rng.range(1000, 90000); // population
        // Drawn on top of the population, so it starts no lower than it; detailsAt keeps it so as
        // the population grows.
        p.details[1] = p.details[0] + rng.range(0, 50000);
        p.details[2] = rng.range(100, 5000); // income
        p.details[3] = rng.range(0, 100000); // materials
        p.details[4] = rng.range(10, 2000);  // materials per hour
        p.details[5] = rng.range(0, 20000);  // helium
        p.details[6] = rng.range(50, 3000);  // energy
        p.details[7] = rng.range(20, 100);   // morale
        p.detail24 = rng.range(0, 100);
        p.detail27 = rng.range(0, 5);
        makeBuildOptions(p);

        QStringList buildingsRunning;
        // The first three upgradable buildings make up the construction queue; with none, the
        // planet gets no queue here.
        for (const BuildOption &o : p.buildOptions) {
            if (o.canUpgrade == 1 && buildingsRunning.size() < 3)
                buildingsRunning.append(QString::number(o.building));
        }
        if (rng.percent(75) && !buildingsRunning.isEmpty())
            p.construction = {buildingsRunning, rng.range(300, 7200), 0};
        if (rng.percent(60)) {
            QStringList items;
            for (int k = 0; k < 3; ++k)
                items.append(QString::number(rng.range(names::FirstResearch, names::LastResearch)));
            p.research = {items, rng.range(600, 14400), 0};
        }
        if (rng.percent(50)) {
            QStringList items;
            // An item is component:level:count as text; finishQueues splits it at the colons and
            // reads the parts in this order.
            for (int k = 0; k < 2; ++k)
                items.append(QString::number(rng.range(names::FirstEngine, names::LastModule)) +
                             u':' + QString::number(rng.range(1, 9)) + u':' +
                             QString::number(rng.range(1, 20)));
            p.assembly = {items, rng.range(120, 3600), 0};
        }
        if (rng.percent(50)) {
            // m_planets.size() is the index this planet will get, which gives every planet a
            // stream of its own.
            const QList<ShipCount> ships = pickShips(false, 2, 1000 + m_planets.size());
            QStringList items;
            for (const ShipCount &s : ships)
                items.append(QString::number(s.project) + u':' + QString::number(s.count));
            if (!items.isEmpty())
                p.ships = {items, rng.range(600, 10800), 0};
        }
        // A random phase starts each queue part-way through an item, so they don't all change at
        // the same moment. It stays below the period, so no item counts as ended at second 0.
        for (CyclicQueue *q : {&p.construction, &p.research, &p.assembly, &p.ships}) {
            if (!q->isEmpty())
                q->phase = rng.below(q->period);
        }

        // Slot 1 holds the materials at level 0, and the random components follow from slot 2.
        // Their draws may repeat a component, which then takes two slots.
        p.components.append({1, names::Materials, 0, rng.range(1000, 90000)});
        const int stored = rng.range(3, 9);
        for (int k = 0; k < stored; ++k)
            p.components.append({k + 2, rng.range(names::FirstHull, names::LastModule),
                                 rng.range(0, 10), rng.range(1, 500)});
        // pickShips leaves project 1 out, so probes are added to the store by hand.
        if (rng.percent(70)) {
            p.shipStore = pickShips(false, rng.range(1, 4), 2000 + m_planets.size());
            if (rng.percent(50))
                p.shipStore.append({1, rng.range(1, 9)});
        }
        if (rng.percent(40))
            p.tradeStore = pickShips(true, rng.range(1, 2), 3000 + m_planets.size());

        // Must run before the append, while size() is still the index of the new planet.
        m_planetsByStar[starIndex].append(m_planets.size());
        m_planets.append(std::move(p));
    }
}

// Uses a stream keyed by the star index instead of the caller's generator, so a change in the
// number of draws here leaves the rest of makePlanets as it was.
void World::makeBuildOptions(OwnPlanet &planet) {
    Rng rng = Rng::derived(m_seed, salt::Planets, 100 + planet.starIndex);
    const int count = rng.range(12, 24);
    QList<int> buildings;
    // Repeats are thrown away and drawn again, so the loop ends only if the catalogue has at least
    // as many buildings as the count, which can reach 24.
    while (buildings.size() < count) {
        const int b = rng.range(1, names::CatalogueSize);
        if (!buildings.contains(b))
            buildings.append(b);
    }
    std::sort(buildings.begin(), buildings.end());
    int used = 0;
    for (int b : buildings) {
        BuildOption o;
        o.building = b;
        o.level = rng.percent(65) ? rng.range(1, 15) : 0;
        // Costs are for the next level, so they scale with level + 1: a draw of 1000 at level 4
        // gives 5000. raiseBuilding in Production.cpp scales by the same factor and has to stay in
        // line with this.
        o.money = (o.level + 1) * rng.range(200, 9000);
        o.materials = (o.level + 1) * rng.range(100, 5000);
        o.helium = rng.percent(30) ? rng.range(10, 3000) : 0;
        o.people = rng.percent(30) ? rng.range(10, 1000) : 0;
        // Needs money within m_player.cr as drawn at the start, and then a roll of 80 in 100; the
        // roll isn't made when the money is too much.
        o.canUpgrade = o.money <= m_player.cr && rng.percent(80) ? 1 : 0;
        o.buildTime = (o.level + 1) * rng.range(600, 3600) + (rng.percent(30) ? 0.5 : 0.0);
        if (o.level > 0)
            ++used;
        planet.buildOptions.append(o);
    }
    // A building above level 0 takes one site, and the total leaves 2 to 20 free. raiseBuilding
    // adds a site when a building leaves level 0.
    planet.sitesUsed = used;
    planet.sitesTotal = used + rng.range(2, 20);
}

int World::starDistance(int a, int b) const {
    // Worked in double because the square of a difference can pass the int range: 64999 squared is
    // about 4.2 billion.
    const double dx = m_stars.at(a).x - m_stars.at(b).x;
    const double dy = m_stars.at(a).y - m_stars.at(b).y;
    return static_cast<int>(std::lround(std::sqrt(dx * dx + dy * dy)));
}

// Samples random stars and keeps the closest, which is cheaper than measuring the whole map but
// finds a near star, not surely the nearest. More samples tend to bring it closer.
int World::nearbyStar(int starIndex, int samples, std::uint64_t stream) const {
    Rng rng = Rng::derived(m_seed, salt::Nearby, stream);
    int best = -1;
    int bestDistance = 0;
    for (int i = 0; i < samples; ++i) {
        const int candidate = rng.below(m_stars.size());
        if (candidate == starIndex)
            continue;
        const int d = starDistance(starIndex, candidate);
        if (best < 0 || d < bestDistance) {
            best = candidate;
            bestDistance = d;
        }
    }
    // The fallback serves when every draw hit the star itself; the remainder wraps the last star
    // round to index 0.
    return best < 0 ? (starIndex + 1) % m_stars.size() : best;
}

void World::makeOwnFleets() {
    static const QList<int> timedStates = {9, 10, 15, 19};
    Rng rng = Rng::derived(m_seed, salt::OwnFleets);
    const int count = rng.range(8, 14);
    int number = rng.range(10000, 12000);
    for (int i = 0; i < count; ++i) {
        Fleet f;
        number += rng.range(1, 40);
        f.number = number;
        const OwnPlanet &home = m_planets.at(rng.below(m_planets.size()));
        f.homeStar = home.starIndex;
        f.homePlanet = home.planet;
        const int kindRoll = rng.below(100);
        f.kind = kindRoll < 15 ? 1 : (kindRoll < 20 ? 2 : 0);
        f.name = names::fleetName(rng, f.kind);
        const int stateRoll = rng.below(100);
        // Kind 1, the trade fleets, is under way whatever the roll; the others are in 45 cases of
        // 100.
        if (stateRoll < 45 || f.kind == 1) {
            f.state = 2;
            if (f.kind == 1 && m_planets.size() > 1) {
                const OwnPlanet *other = &home;
                // Ends because the check above makes sure of a second planet and no two own
                // planets share a star.
                while (other->starIndex == home.starIndex)
                    other = &m_planets.at(rng.below(m_planets.size()));
                f.awayStar = other->starIndex;
                f.awayPlanet = other->planet;
            } else {
                f.awayStar = nearbyStar(f.homeStar, 200, 100 + i);
                f.awayPlanet = rng.range(1, 4);
            }
            const int speed = rng.range(3000, 12000); // map units per hour
            // Travel time in seconds, at least 300: 10000 units at 5000 an hour take 7200. The
            // longest distance on the map, about 92000, times 3600 still fits an int.
            f.period = std::max(300, starDistance(f.homeStar, f.awayStar) * 3600 / speed);
        } else if (stateRoll < 75) {
            f.state = 0;
        } else {
            f.state = rng.pick(timedStates);
            f.period = rng.range(600, 7200);
        }
        if (f.period > 0)
            f.phase = rng.below(f.period);
        // Trade fleets take trade projects and the rest war projects; an empty pick is replaced by
        // one war entry so that the fleet has ships.
        f.ships = pickShips(f.kind == 1, rng.range(1, 3), 5000 + i);
        if (f.ships.isEmpty())
            f.ships = pickShips(false, 1, 6000 + i);
        if (f.kind == 0 && rng.percent(30))
            f.ships.append({1, rng.range(1, 5)});

        const Star &homeStar = m_stars.at(f.homeStar);
        const QString homeText = homeStar.name + u':' + QString::number(f.homePlanet);
        // Orders follow from the state: a fleet under way lists its destination and then its home,
        // with order 2 in between for trade fleets.
        if (f.state == 2) {
            const Star &away = m_stars.at(f.awayStar);
            f.orders.append({1, away.name + u':' + QString::number(f.awayPlanet)});
            if (f.kind == 1)
                f.orders.append({2, QString()});
            f.orders.append({3, homeText});
        } else if (f.state != 0) {
            // State 9 gives order 14, state 15 gives 20, and the other two timed states, 10 and
            // 19, give 23.
            f.orders.append({f.state == 9 ? 14 : (f.state == 15 ? 20 : 23), homeText});
        } else if (rng.percent(50)) {
            f.orders.append({4, u"Материалы"_s});
            f.orders.append({6, QString()});
        }
        for (const ShipCount &s : f.ships) {
            // Trade fleets get a hold entry for every ship entry, the others for about one in
            // four.
            if (f.kind == 1 || rng.percent(25)) {
                const bool materials = rng.percent(60);
                HoldItem h{s.project,
                           s.count,
                           materials ? names::Materials
                                     : rng.range(names::FirstHull, names::LastModule),
                           materials ? 0 : rng.range(1, 9),
                           rng.range(10, 5000),
                           0};
                // Depends on the amount drawn just above, so the 0 in the initializer only fills
                // the place until now.
                h.mass = h.amount * rng.range(1, 5);
                f.hold.append(h);
            }
        }
        f.survivability = rng.range(100, 20000);
        f.shields = rng.range(0, 2000);
        f.helium = rng.range(50, 9000);
        completeCargo(f, i);
        // A fleet in state 2 is between stars; any other counts as present at its home planet, and
        // starDetails adds this count to the planet's fleets.
        if (f.state != 2)
            m_fleetsInOrbit[orbitKey(f.homeStar, f.homePlanet)] += 1;
        m_ownFleets.append(std::move(f));
    }
}

void World::makeForeignFleets() {
    Rng rng = Rng::derived(m_seed, salt::ForeignFleets);
    const int count = rng.range(10, 20);
    int number = rng.range(20000, 22000);
    for (int i = 0; i < count; ++i) {
        Fleet f;
        number += rng.range(1, 60);
        f.number = number;
        // One of the player's planets anchors the fleet: six in ten start at a star near it, and
        // half of those that move head for that very planet.
        const OwnPlanet &near = m_planets.at(rng.below(m_planets.size()));
        f.homeStar =
            rng.percent(60) ? nearbyStar(near.starIndex, 80, 300 + i) : rng.below(m_stars.size());
        f.homePlanet = rng.range(1, 4);
        f.kind = rng.percent(20) ? 1 : 0;
        f.name = names::fleetName(rng, f.kind);
        if (rng.percent(50)) {
            f.state = rng.percent(85) ? 2 : 6;
            const bool attack = rng.percent(50);
            f.awayStar = attack ? near.starIndex : nearbyStar(f.homeStar, 100, 400 + i);
            f.awayPlanet = attack ? near.planet : rng.range(1, 4);
            // A randomly placed fleet can start at the star it is to attack. Another star is
            // picked then, from a separate stream, so that the flight covers a distance.
            if (f.awayStar == f.homeStar)
                f.awayStar = nearbyStar(f.homeStar, 100, 500 + i);
            const int speed = rng.range(3000, 15000);
            f.period = std::max(300, starDistance(f.homeStar, f.awayStar) * 3600 / speed);
            f.phase = rng.below(f.period);
        } else {
            f.state = 0;
            m_fleetsInOrbit[orbitKey(f.homeStar, f.homePlanet)] += 1;
        }
        // makeProjects hands out no number 0, so this entry tells how many ships there are but
        // names no project.
        f.ships = {{0, rng.range(1, 120)}};
        m_foreignFleets.append(std::move(f));
    }
}

void World::makeDrifting() {
    Rng rng = Rng::derived(m_seed, salt::Drifting);
    const int count = rng.range(3, 6);
    int number = rng.range(30000, 31000);
    for (int i = 0; i < count; ++i) {
        DriftingFleet d;
        number += rng.range(1, 50);
        d.number = number;
        d.owner = rng.percent(30) ? 1 : 0;
        d.x = rng.range(MapMin, MapMax);
        d.y = rng.range(MapMin, MapMax);
        d.name = (d.owner == 1 ? u"Обломки "_s : u"Дрейф "_s) + QString::number(rng.range(1, 99));
        // Half the fleets get a target up to 3000 units away on each axis; near an edge the clamp
        // pulls it back onto the map.
        if (rng.percent(50)) {
            d.targetX = std::clamp(d.x + rng.range(-3000, 3000), MapMin, MapMax);
            d.targetY = std::clamp(d.y + rng.range(-3000, 3000), MapMin, MapMax);
        }
        m_drifting.append(std::move(d));
    }
}

// Atmosphere 0 is open to every other player, while 1 to 4 admits only the race with that number.
// Without a candidate the slot is left as it was and nothing is drawn. At atmosphere 0 the owner
// shows rating 0 and gets no fleets.
void World::pickOwner(PlanetSlot &s, Rng &rng) const {
    QList<const OtherPlayer *> candidates;
    for (const OtherPlayer &o : m_others) {
        if (s.atmosphere == 0 || o.race == s.atmosphere)
            candidates.append(&o);
    }
    if (candidates.isEmpty())
        return;
    const OtherPlayer *o = candidates.at(rng.below(candidates.size()));
    s.owner = o->nick;
    s.ownerRating = s.atmosphere == 0 ? 0 : o->rating;
    if (s.atmosphere != 0)
        s.fleets = rng.below(3);
}

void World::applyOwnerChanges(int starNumber, PlanetSlot &slot, qint64 period) const {
    // Each planet has its own stream per period: whether it changes hands then does not depend
    // on when or how often anyone asks. One chance in five a period; three in ten that nobody
    // holds it afterwards.
    const std::uint64_t planet =
        (static_cast<std::uint64_t>(starNumber) * 8 + static_cast<std::uint64_t>(slot.planet)) *
        0xD6E8FEB86659FD93ull;
    // Goes back from the current period to the latest change and stops there: a change wipes the
    // owner, so older ones no longer matter. With a change in period 5 and none since, a call in
    // period 7 tries 7, 6 and 5. Period 0 keeps the generated owner.
    for (qint64 k = period; k >= 1; --k) {
        Rng rng = Rng::derived(m_seed ^ planet, salt::Owners, static_cast<std::uint64_t>(k));
        if (!rng.percent(20))
            continue;
        slot.owner.clear();
        slot.ownerRating = 0;
        slot.fleets = 0;
        if (!rng.percent(30))
            pickOwner(slot, rng);
        return;
    }
}

QList<PlanetSlot> World::starDetails(int starIndex, qint64 seconds, int ownersEvery) const {
    QList<PlanetSlot> slots;
    if (starIndex < 0 || starIndex >= m_stars.size())
        return slots;
    const Star &star = m_stars.at(starIndex);
    if (!star.explored)
        return slots;
    // Seeded by the star alone and not by the time, so a star shows the same planets on every
    // call.
    Rng rng = Rng::derived(m_seed, salt::Details, static_cast<std::uint64_t>(star.number));
    for (int p = 1; p <= 4; ++p) {
        // Each position is filled in 65 cases of 100; position 4 is forced when the first three
        // stayed empty, so an explored star has at least one planet.
        if (!rng.percent(65) && !(p == 4 && slots.isEmpty()))
            continue;
        PlanetSlot s;
        s.planet = p;
        s.picture = rng.range(1, 30);
        s.atmosphere = rng.below(5);
        s.temperature = rng.range(-120, 180);
        s.resource = s.atmosphere == 0 ? rng.range(1000, 60000) : rng.range(5, 40);
        const bool owned = s.atmosphere == 0 ? rng.percent(15) : rng.percent(35);
        if (owned)
            pickOwner(s, rng);
        // Runs after the first owner is drawn, since it may replace him. It draws from its own
        // generators, so the planets that follow stay the same at any second. With ownersEvery at
        // 0 or below, owners never change.
        if (ownersEvery > 0)
            applyOwnerChanges(star.number, s, seconds / ownersEvery);
        slots.append(s);
    }
    // Position 5 lies outside the 1 to 4 used by generated and own planets, so it can't clash with
    // them.
    if (star.beacon) {
        PlanetSlot s;
        s.planet = 5;
        s.picture = rng.range(31, 33);
        s.atmosphere = 2;
        s.temperature = rng.range(-200, -50);
        s.resource = rng.range(100, 9000);
        slots.append(s);
    }
    // Overwrites whatever was generated at the same position. It has to follow the owner changes,
    // or the player's planet could be shown as someone else's.
    for (int planetIndex : m_planetsByStar.value(starIndex)) {
        const OwnPlanet &own = m_planets.at(planetIndex);
        auto it = std::find_if(slots.begin(), slots.end(),
                               [&](const PlanetSlot &s) { return s.planet == own.planet; });
        if (it == slots.end())
            it = slots.insert(slots.end(), PlanetSlot{});
        *it = PlanetSlot{own.planet,     own.picture,   m_player.race,   own.temperature,
                         own.sitesTotal, m_player.nick, m_player.rating, 0};
    }
    // An own planet at an empty position was added at the end, possibly behind position 5, so the
    // order has to be restored.
    std::sort(slots.begin(), slots.end(),
              [](const PlanetSlot &a, const PlanetSlot &b) { return a.planet < b.planet; });
    // Comes last because the own planets above are written with 0 fleets, which would lose the
    // count.
    for (PlanetSlot &s : slots)
        s.fleets += m_fleetsInOrbit.value(orbitKey(starIndex, s.planet));
    return slots;
}

const OwnPlanet *World::findPlanet(int starNumber, int planet) const {
    const int index = starIndexByNumber(starNumber);
    // value() gives an empty list for a star without own planets, so the search falls through to
    // nullptr. A found pointer leads into m_planets and holds only while that list isn't changed.
    for (int planetIndex : m_planetsByStar.value(index)) {
        if (m_planets.at(planetIndex).planet == planet)
            return &m_planets.at(planetIndex);
    }
    return nullptr;
}

const Project *World::findProject(int number) const {
    for (const Project &p : m_projects) {
        if (p.number == number)
            return &p;
    }
    return nullptr;
}

const Fleet *World::findOwnFleet(int number) const {
    for (const Fleet &f : m_ownFleets) {
        if (f.number == number)
            return &f;
    }
    return nullptr;
}

// The queue repeats without end: whole periods passed select the item, and the remainder gives the
// time left, from the full period down to 1. With three items, period 600 and phase 100, second
// 1200 makes t 1300: item index 2, with 500 seconds left. finishItems counts ended items by the
// same division, so both agree on what is running. t must not be negative, as it leads to a list
// index.
std::optional<QPair<QString, int>> World::queueAt(const CyclicQueue &queue, qint64 seconds) {
    if (queue.isEmpty())
        return std::nullopt;
    const qint64 t = seconds + queue.phase;
    const QString &item = queue.items.at(static_cast<int>((t / queue.period) % queue.items.size()));
    return QPair<QString, int>(item, queue.period - static_cast<int>(t % queue.period));
}

Player World::playerAt(qint64 seconds) const {
    Player p = m_player;
    qint64 income = 0;
    qint64 materials = 0;
    for (const OwnPlanet &planet : m_planets) {
        income += planet.details[2];
        materials += planet.details[4];
    }
    // Multiplies before dividing so that parts of an hour count: 100 an hour over 90 seconds adds
    // 2. The limit of two billion keeps the result within int.
    const auto grown = [seconds](qint64 base, qint64 perHour) {
        return int(std::clamp<qint64>(base + perHour * seconds / 3600, 0, 2'000'000'000));
    };
    p.cr = grown(p.cr, income);
    p.ic = grown(p.ic, materials / 10);
    // A rating climbs with a daily rhythm: a few hours of war, a few of peace.
    const double hours = double(seconds) / 3600.0;
    // The wave is added after the limit, which leaves room for it in an int. At hour 6 it peaks,
    // so the rating is up by 72 from growth and 40 from the wave. The battle rating's wave repeats
    // every 7 hours.
    p.rating = grown(p.rating, 12) + int(40.0 * std::sin(hours * 2.0 * M_PI / 24.0));
    p.battleRating = grown(p.battleRating, 3) + int(15.0 * std::sin(hours * 2.0 * M_PI / 7.0));
    return p;
}

std::array<int, 8> World::detailsAt(const OwnPlanet &planet, qint64 seconds) {
    std::array<int, 8> d;
    std::copy(std::begin(planet.details), std::end(planet.details), d.begin());
    const auto grown = [seconds](qint64 base, qint64 perHour) {
        return int(std::clamp<qint64>(base + perHour * seconds / 3600, 0, 2'000'000'000));
    };
    // Grows each hour by a hundredth of the starting value, and by at least 1: 5000 gains 50 an
    // hour. The rate stays fixed, so growth doesn't compound.
    d[0] = grown(d[0], qMax<qint64>(1, d[0] / 100));
    // Needs the grown d[0], so it must follow the line above.
    d[1] = qMax(d[1], d[0]);
    d[3] = grown(d[3], d[4]);
    d[5] = grown(d[5], 50);
    const double hours = double(seconds) / 3600.0;
    // Swings by up to 10 either way over six hours and stays within 0 to 100: a start of 95 would
    // reach 105 after an hour and a half and is held at 100.
    d[7] = qBound(0, d[7] + int(10.0 * std::sin(hours * 2.0 * M_PI / 6.0)), 100);
    return d;
}
