#pragma once

#include <QString>
#include <QtGlobal>

#include <vector>

struct CataloguesState;
struct FleetsState;
struct PlayerState;
struct Services;

// What comes next: an own fleet reaching its destination (a foreign star, or one of the
// player's planets: a return), an own fleet's timed task without a destination ending, or one
// of a planet's four queues finishing its job.
enum class ComingEventKind {
    FleetArrival,
    FleetReturn,
    FleetTask,
    Construction,
    Research,
    Assembly,
    Ships
};

bool IsFleetEvent(ComingEventKind kind);

// One event as the client's caches tell it, counted as the sections count their timers.
struct ComingEvent {
    ComingEventKind Kind = ComingEventKind::FleetArrival;
    // Tells the event from the others of the same moment: "F" + the fleet's number, or "Q" +
    // the queue, the planet and the job ("Q0:1205:3:17"). A fleet's next flight keeps its key.
    QString Key;
    // Seconds until it is due, from the clock's now: the fleet's RemainingTime less the time
    // since the fleet load, the queue's seconds less the time since the planet's details were
    // loaded. Zero or below: its time has run out in the client's count.
    double SecondsLeft = 0;
    QString Place; // the fleet's name, or the planet's name in the planet list
    // Fleets flying: the destination star's name as the server gives it (may be empty);
    // a task: the fleet state's name; queues: the name of what is built ("№ n" when unknown).
    QString Item;
    qint32 FleetNumber = 0; // fleets
    qint32 PlanetIndex = 0; // queues: the planet's index in Planets
    // Queues: the planet's star and number; fleets: the destination's.
    qint32 StarNumber = 0;
    qint32 PlanetNumber = 0;
    // Fleets: the star and orbit the fleet flies from, and the destination's coordinates
    // (TargetX 0: no destination). From and to tell one flight of a fleet from the next.
    qint32 FromStar = 0;
    qint32 FromPlanet = 0;
    qint32 TargetX = 0;
    qint32 TargetY = 0;
};

// Every event of the own fleets and of the planets whose details are loaded, soonest first
// (equal times by key); events already due are included. Reads the caches only: no request.
// Fleets count only once a fleet load has happened. Of events with the same key (a fleet
// number or a planet the server lists twice) the one later in the lists stands.
std::vector<ComingEvent> ComingEvents(const PlayerState &player, const FleetsState &fleets,
                                      const CataloguesState &catalogues, const Services &services);

// The kind as the timeline names it: "Прибытие флота", "Строительство" …
QString ComingEventKindText(ComingEventKind kind);
// What happens, in one line: "Прибытие: Вега:3 (57)", "Строительство: Шахта".
QString ComingEventText(const ComingEvent &event);
// Where it happens: "Флот «Alpha»" or the planet's name.
QString ComingEventPlace(const ComingEvent &event);
// A flying fleet's destination as the player reads it: "Вега:3 (57)", or its coordinates
// "4000-6000" when it has no name; empty for other events.
QString ComingEventDestination(const ComingEvent &event);
