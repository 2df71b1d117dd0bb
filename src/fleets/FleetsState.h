#pragma once

#include "base/RefreshBackoff.h"
#include "fleets/FleetData.h"

// The three fleet lists and when they were loaded (seconds since midnight; 0: never). Failed
// loads wait longer each time.
struct FleetsState {
    OwnFleets OwnFleetList;
    ForeignFleets ForeignFleetList;
    DriftingFleets DriftingFleetList;
    float FleetLoadTime = 0;
    RefreshBackoff FleetBackoff;
};
