#pragma once

#include "starmap/StarCatalogue.h"
#include "starmap/StarInfo.h"
#include "starmap/StarScans.h"

#include <functional>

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
    // The stars' past, kept by the history: every details answer received goes to ScanReceived
    // (the star asked about and what StarScanLine keeps of the answer); StarScans gives a star's
    // newest scans, newest first, at most `limit`. Null: no past is kept or shown.
    std::function<void(qint32 star, const QString &line)> ScanReceived;
    std::function<QList<StarScan>(qint32 star, int limit)> StarScans;
};
