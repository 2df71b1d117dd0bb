// What the planets' queues produce, and the planets the demo shows them on.
#include "World.h"

#include "Rng.h"

#include <algorithm>
#include <cmath>

namespace {

// A stream of its own, far from the build option streams (100 + star index).
constexpr std::uint64_t ShowcaseStream = 1000000;

void raiseBuilding(OwnPlanet &planet, int building) {
    for (BuildOption &o : planet.buildOptions) {
        if (o.building != building || o.level >= 255)
            continue;
        if (o.level == 0)
            ++planet.sitesUsed;
        // The next level costs and takes as much more as the levels grow.
        const int was = o.level + 1;
        ++o.level;
        o.money = int(qint64(o.money) * (o.level + 1) / was);
        o.materials = int(qint64(o.materials) * (o.level + 1) / was);
        // Whole seconds keep the answer's plain decimal form.
        o.buildTime = std::round(o.buildTime * (o.level + 1) / was);
        return;
    }
}

void raiseResearch(OwnPlanet &planet, int component) {
    for (StoredComponent &c : planet.components) {
        if (c.component == component)
            ++c.level;
    }
}

void addComponents(OwnPlanet &planet, int component, int level, int count) {
    for (StoredComponent &c : planet.components) {
        if (c.component == component && c.level == level) {
            c.count += count;
            return;
        }
    }
    int slot = 0;
    for (const StoredComponent &c : planet.components)
        slot = std::max(slot, c.slot);
    planet.components.append({slot + 1, component, level, count});
}

void addShips(QList<ShipCount> &store, int project, int count) {
    for (ShipCount &s : store) {
        if (s.project == project) {
            s.count += count;
            return;
        }
    }
    store.append({project, count});
}

// The items of a queue that ended by `seconds`, each passed to `finish` once.
template <class Finish> void finishItems(CyclicQueue &queue, qint64 seconds, Finish finish) {
    if (queue.isEmpty() || seconds < 0)
        return;
    const qint64 ended = (seconds + queue.phase) / queue.period;
    for (; queue.finished < ended; ++queue.finished)
        finish(queue.items.at(static_cast<int>(queue.finished % queue.items.size())).split(u':'));
}

} // namespace

void World::makeShowcasePlanets() {
    if (m_planets.isEmpty())
        return;
    Rng rng = Rng::derived(m_seed, salt::Planets, ShowcaseStream);
    // The planet the client shows first builds something, so the build table counts down.
    OwnPlanet &first = m_planets.first();
    if (first.construction.isEmpty() && !first.buildOptions.isEmpty()) {
        const auto upgradable =
            std::find_if(first.buildOptions.begin(), first.buildOptions.end(),
                         [](const BuildOption &o) { return o.canUpgrade == 1; });
        const BuildOption &o =
            upgradable != first.buildOptions.end() ? *upgradable : first.buildOptions.first();
        first.construction = {{QString::number(o.building)}, rng.range(900, 3600), 0};
        first.construction.phase = rng.below(first.construction.period);
    }
    // And one planet is idle, so the monitor has a planet to leave out.
    if (m_planets.size() > 1) {
        OwnPlanet &last = m_planets.last();
        last.construction = {};
        last.research = {};
        last.assembly = {};
        last.ships = {};
    }
}

void World::setQueuePeriod(int seconds) {
    if (seconds <= 0)
        return;
    for (OwnPlanet &p : m_planets) {
        for (CyclicQueue *q : {&p.construction, &p.research, &p.assembly, &p.ships}) {
            if (q->isEmpty())
                continue;
            q->period = seconds;
            q->phase %= seconds;
        }
    }
}

void World::finishQueues(qint64 seconds) {
    for (OwnPlanet &p : m_planets) {
        finishItems(p.construction, seconds,
                    [&p](const QStringList &item) { raiseBuilding(p, item.value(0).toInt()); });
        finishItems(p.research, seconds,
                    [&p](const QStringList &item) { raiseResearch(p, item.value(0).toInt()); });
        finishItems(p.assembly, seconds, [&p](const QStringList &item) {
            addComponents(p, item.value(0).toInt(), item.value(1).toInt(), item.value(2).toInt());
        });
        finishItems(p.ships, seconds, [&p](const QStringList &item) {
            addShips(p.shipStore, item.value(0).toInt(), item.value(1).toInt());
        });
    }
}
