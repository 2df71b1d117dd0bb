#pragma once

#include "base/Clock.h"
#include "base/RefreshBackoff.h"
#include "fleets/FleetData.h"

// The three fleet lists and when they were loaded (its time of day is the seconds since
// midnight; 0: never). Failed loads wait longer each time.
struct FleetsState {
    OwnFleets OwnFleetList;
    ForeignFleets ForeignFleetList;
    DriftingFleets DriftingFleetList;
    ClockStamp FleetLoadTime;
    RefreshBackoff FleetBackoff;
};
