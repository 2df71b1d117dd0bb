#include "app/FleetNames.h"

#include "app/AppState.h"

FleetNameLookups FleetNames(AppState &state) {
    FleetNameLookups names;
    names.Project = [&state](qint32 number) {
        return LookupProject(state, state.Channel, number);
    };
    names.Component = [&state](qint32 number) {
        return LookupComponent(state, state.Channel, number);
    };
    return names;
}
