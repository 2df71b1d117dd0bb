#include "Names.h"
#include "World.h"

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {

// How long a fleet stands at either end of its route before the next leg.
int stayOf(const Fleet &fleet) {
    return std::clamp(fleet.period / 5, 60, 900);
}

enum class Leg { Out, There, Back, Home };

struct LegNow {
    Leg leg = Leg::Home;
    int remaining = 0;
};

LegNow legAt(const Fleet &fleet, qint64 seconds) {
    const qint64 period = fleet.period, stay = stayOf(fleet);
    const qint64 t = (seconds + fleet.phase) % (2 * period + 2 * stay);
    if (t < period)
        return {Leg::Out, int(period - t)};
    if (t < period + stay)
        return {Leg::There, 0};
    if (t < 2 * period + stay)
        return {Leg::Back, int(2 * period + stay - t)};
    return {Leg::Home, 0};
}

bool flies(const Fleet &fleet) {
    return fleet.state != 0 && fleet.period > 0 && fleet.awayStar >= 0;
}

} // namespace

FleetNow World::fleetAt(const Fleet &fleet, qint64 seconds) {
    FleetNow now;
    now.fromStar = fleet.homeStar;
    now.fromPlanet = fleet.homePlanet;
    if (fleet.state == 0 || fleet.period <= 0)
        return now;
    if (!flies(fleet)) {
        // A timed task at home repeats for ever.
        const qint64 t = seconds + fleet.phase;
        now.state = fleet.state;
        now.flightTime = fleet.period;
        now.remaining = fleet.period - static_cast<int>(t % fleet.period);
        return now;
    }
    const LegNow leg = legAt(fleet, seconds);
    switch (leg.leg) {
    case Leg::Out:
    case Leg::Back: {
        const bool out = leg.leg == Leg::Out;
        now.state = fleet.state;
        now.flightTime = fleet.period;
        now.remaining = leg.remaining;
        now.fromStar = out ? fleet.homeStar : fleet.awayStar;
        now.fromPlanet = out ? fleet.homePlanet : fleet.awayPlanet;
        now.toStar = out ? fleet.awayStar : fleet.homeStar;
        now.toPlanet = out ? fleet.awayPlanet : fleet.homePlanet;
        break;
    }
    case Leg::There:
        // Arrived: in orbit at the destination, no timer.
        now.fromStar = fleet.awayStar;
        now.fromPlanet = fleet.awayPlanet;
        break;
    case Leg::Home:
        break;
    }
    return now;
}

QList<FleetOrder> World::ordersAt(const Fleet &fleet, qint64 seconds) {
    if (!flies(fleet) || fleet.orders.isEmpty())
        return fleet.orders;
    switch (legAt(fleet, seconds).leg) {
    case Leg::Out:
    case Leg::Home: // the next round is queued again
        return fleet.orders;
    case Leg::There: // the flight out is done
        return fleet.orders.mid(1);
    case Leg::Back: // only the way home is left
        return fleet.orders.mid(fleet.orders.size() - 1);
    }
    return fleet.orders;
}

void World::completeCargo(Fleet &fleet, int index) {
    if (fleet.orders.isEmpty())
        fleet.orders.append({6, QString()});
    // The first fleet and every third one carry spy probes, in the ship list and the hold.
    if (index % 3 == 0) {
        auto probe = std::find_if(fleet.ships.begin(), fleet.ships.end(),
                                  [](const ShipCount &s) { return s.project == 1; });
        if (probe == fleet.ships.end()) {
            fleet.ships.append({1, 1 + index % 4});
            probe = fleet.ships.end() - 1;
        }
        fleet.hold.append(
            {1, probe->count, names::Materials, 0, 5 * probe->count, 5 * probe->count});
    }
    if (fleet.hold.isEmpty() && !fleet.ships.isEmpty()) {
        const ShipCount &first = fleet.ships.first();
        const int amount = 100 + 37 * (index + 1);
        fleet.hold.append({first.project, first.count, names::Materials, 0, amount, amount});
    }
    // And every other one a component besides.
    if (index % 2 == 1 && !fleet.ships.isEmpty()) {
        const ShipCount &last = fleet.ships.last();
        const int component = names::FirstModule + index % (names::LastModule - names::FirstModule);
        fleet.hold.append({last.project, last.count, component, 1 + index % 5, 2 + index, 20});
    }
}
