#include "app/FleetNames.h"

#include "app/AppState.h"

FleetNameLookups FleetNames(AppState &state) {
    FleetNameLookups names;
    names.Project = [&state](qint32 number) {
        return LookupProject(state, number);
    };
    names.Component = [&state](qint32 number) {
        return LookupComponent(state, number);
    };
    return names;
}
