#pragma once

// A client state for the timeline tests: a fake clock at 10:00, the player's planets as the
// summary lists them, fleets and planet details as their loads leave them.

#include "app/AppState.h"
#include "support/FakeClock.h"
#include "support/ScriptedPrompts.h"
#include "timeline/ComingEvents.h"

#include <QString>

class TimelineClient {
public:
    TimelineClient() : state(clock, prompts) {
        state.PlanetListText = QStringLiteral("1205:3:Terra;1310:1:Nova;");
        state.Planets = PlanetList(2);
    }

    // An own fleet flying from star 57 orbit 2 to the given orbit, remaining seconds left.
    static FleetRecord Flying(qint32 number, const QString &name, qint32 remaining,
                              qint32 targetStar = 88, qint32 targetPlanet = 4) {
        FleetRecord f;
        f.Number = number;
        f.Name = name;
        f.State = 2;
        f.LocationStar = 57;
        f.LocationPlanet = 2;
        f.LocationName = QStringLiteral("Вега");
        f.TargetStar = targetStar;
        f.TargetPlanet = targetPlanet;
        f.TargetName = QStringLiteral("Денеб");
        f.TargetX = 4000;
        f.TargetY = 6000;
        f.RemainingTime = remaining;
        f.FlightTime = remaining + 600;
        return f;
    }

    // The fleet list as a load leaves it, now.
    void LoadFleets(std::initializer_list<FleetRecord> fleets) {
        state.OwnFleetList = OwnFleets();
        for (const FleetRecord &f : fleets)
            state.OwnFleetList.Append(f);
        state.FleetLoadTime = clock.Now();
    }

    // Planet `index`'s details as loaded now, with its four queues.
    PlanetRecord &LoadPlanet(qint32 index, const QString &construction,
                             const QString &research = {}, const QString &assembly = {},
                             const QString &ships = {}) {
        const QString entry = state.PlanetListText.section(u';', index - 1, index - 1);
        PlanetRecord &p = state.Planets[index];
        p.StarNumber = entry.section(u':', 0, 0).toInt();
        p.PlanetNumber = quint8(entry.section(u':', 1, 1).toInt());
        p.ConstructionQueue = construction;
        p.ResearchQueue = research;
        p.AssemblyQueue = assembly;
        p.ShipQueue = ships;
        p.LoadTime = clock.Now();
        return p;
    }

    std::vector<ComingEvent> Events() const {
        return ComingEvents(state, state, state, state.services());
    }

    FakeClock clock;
    ScriptedPrompts prompts;
    AppState state;
};
