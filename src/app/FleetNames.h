#pragma once

#include "fleets/FleetPaneTexts.h"

class AppState;

// The fleet panes' names from this state's catalogue caches, asking through its channel what
// they do not hold yet. The state must outlive the lookups.
FleetNameLookups FleetNames(AppState &state);
