#pragma once

#include "components/DrawingSurface.h"

#include <QString>
#include <QtGlobal>

struct RequestChannel;
struct StarMapState;

// The star panel's colour for a colour code (the planet rows and the atmosphere line use the
// planet's atmosphere code): 0 light blue, 1 green, 2 lilac, 3 yellow, 4 red, others black.
WinColor PanelColour(qint32 code);

// The panel text of the star at StarList position `index` with the details of planet slot
// `slot` (1 to 5): a header line "index:picture:slot", a line of planet rows ("1" when fleets
// are in orbit, else "0", the row, "#%", colour code, "#%" each) and the detail lines
// ("#%" colour "#%" 0 "#%" text), each ended by CR LF. May fetch the star's details unless
// the channel's settings have NoStarInfoUpdate. Empty for an index or a slot outside the lists.
// With the map's StarScans, the star lines are followed by the star's past: "данные: …" (the
// last scan), "до этого: …" (the one before) and what changed between them.
QString StarInfoText(StarMapState &map, RequestChannel &channel, qint32 index, qint32 slot);
