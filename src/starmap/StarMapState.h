#pragma once

#include "starmap/StarCatalogue.h"
#include "starmap/StarInfo.h"

class LoadSaveProgress;

// The star catalogue and the star details cache.
struct StarMapState {
    StarCatalogue StarList;
    // The start-up load of "Maplist.txt" was ended before its end; cleared when a refresh or an
    // import replaces the catalogue, so the close never writes a part over the whole file.
    bool MapListPartial = false;
    StarInfoCache StarInfoList;
    // The "Карта" progress window (set by the UI; null: no progress shown), and when one of its
    // bars was drawn last.
    LoadSaveProgress *frmLoadSave = nullptr;
    float LastProgressTime = 0;
};
