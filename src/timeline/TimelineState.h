#pragma once

#include "timeline/CalendarExport.h"

#include <QString>

// What the timeline keeps while the client runs, also while its window is closed: the UIDs
// given to exported events and the folder the last export went to (empty: none yet).
struct TimelineState {
    CalendarExport Calendar;
    QString ExportFolder;
};
