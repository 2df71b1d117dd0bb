#include "app/MapSectionPartsOf.h"

#include "app/AppState.h"

MapSectionParts MapSectionPartsOf(AppState &state) {
    return {state.starMap(), state.fleets(),   state.player(),    state.settings(),
            state.Channel,   state.services(), state.components()};
}
