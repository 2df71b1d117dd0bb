#include "app/AlertSourcesOf.h"

#include "app/AppState.h"

AlertSources AlertSourcesOf(AppState &state) {
    return {state.settings(), state.services(), state.session(),
            state.player(),   state.fleets(),   state.catalogues()};
}
