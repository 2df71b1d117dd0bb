#pragma once

#include "starmap/MapSectionParts.h"

class AppState;

// The parts of the client the map section uses. The state must outlive them.
MapSectionParts MapSectionPartsOf(AppState &state);
