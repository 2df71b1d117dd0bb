#pragma once

#include "base/OneBasedList.h"

#include <QString>
#include <QtGlobal>

#include <functional>

struct FleetsState;
struct RequestChannel;
struct Services;

// One ship project in a fleet.
struct FleetShipEntry {
    qint32 ProjectNumber = 0;
    qint32 ShipCount = 0;
    bool operator==(const FleetShipEntry &) const = default;
};

// A fleet as the server lists it: where it is, where it goes and its running timer.
// TargetX = 0 means it has no destination; State 0 means it stands at its location.
struct ForeignFleetRecord {
    qint32 Number = 0;
    qint32 Kind = 0;
    qint32 State = 0;
    QString LocationName;
    qint32 LocationPlanet = 0;
    qint32 LocationStar = 0;
    qint32 LocationX = 0;
    qint32 LocationY = 0;
    QString TargetName;
    qint32 TargetPlanet = 0;
    qint32 TargetStar = 0;
    qint32 TargetX = 0;
    qint32 TargetY = 0;
    qint32 RemainingTime = 0; // seconds left when the answer came (see FleetLoadTime)
    qint32 FlightTime = 0;    // the whole timer in seconds
    QString Name;
    bool operator==(const ForeignFleetRecord &) const = default;
};

// One of the player's own fleets: a foreign fleet's fields and its ships.
struct FleetRecord : ForeignFleetRecord {
    OneBasedList<FleetShipEntry> Ships;
    bool operator==(const FleetRecord &) const = default;
};

struct DriftingFleetRecord {
    qint32 Number = 0;
    qint32 Owner = 0; // 1 own, 0 foreign
    qint32 X = 0;
    qint32 Y = 0;
    QString Name;
    qint32 TargetX = 0; // 0: no target
    qint32 TargetY = 0;
    bool operator==(const DriftingFleetRecord &) const = default;
};

using OwnFleets = OneBasedList<FleetRecord>;
using ForeignFleets = OneBasedList<ForeignFleetRecord>;
using DriftingFleets = OneBasedList<DriftingFleetRecord>;

// A step of reading an answer that failed: the item (1-based; 0 for the answer as a whole),
// the field, and the runtime error number. Reading goes on with the next field; the failed
// one keeps its cleared value.
struct FleetStepFailure {
    qint32 Item = 0;
    QString Field;
    qint32 RuntimeError = 0;
};
using FleetFieldFailure = std::function<void(const FleetStepFailure &)>;

// Whether an answer's item count is within the bounds (ListBounds in protocol/AnswerFields.h).
// An answer past them is malformed: the parsers then report one failure and read nothing.
bool FleetItemsFit(const QString &answer);

// The three answers: "&"-separated items, one fleet each (an empty answer has none). Star
// and fleet names keep their first FieldLimits::StarName and FieldLimits::FleetName
// characters.
OwnFleets ParseOwnFleets(const QString &answer, const FleetFieldFailure &onFailure = {});
ForeignFleets ParseForeignFleets(const QString &answer, const FleetFieldFailure &onFailure = {});
DriftingFleets ParseDriftingFleets(const QString &answer, const FleetFieldFailure &onFailure = {});

// Seconds since the fleet lists were loaded, which every timer of a fleet counts from (time
// left = RemainingTime − this). A load before midnight seen after it is a day earlier, not in
// the future; after the wall clock was set the machine's counter measures instead, so the
// fleets neither all arrive at once nor fall back by an hour or a day.
float FleetElapsedSeconds(const FleetsState &fleets, const Services &services);

// Sends "o4=1", "o5=1" and "o6=1" and replaces the three fleet lists in that order; sets
// FleetLoadTime at the end and after every answer with failed steps. The failed steps of one
// answer are shown in one report; an answer past the bounds leaves its list as it was. A load
// with a failed request (and no report) is tried again after the wait of FleetBackoff.
void LoadFleets(FleetsState &fleets, RequestChannel &channel);
