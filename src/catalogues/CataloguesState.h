#pragma once

#include "catalogues/Catalogues.h"
#include "catalogues/ProjectCache.h"

// The names the server gives by number, cached as they are asked for: ship projects,
// components and buildings.
struct CataloguesState {
    ::ProjectList ProjectList;
    CatalogueTable ComponentCatalogue;
    CatalogueTable BuildingCatalogue;
};
