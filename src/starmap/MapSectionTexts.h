#pragma once

#include <QString>
#include <QtGlobal>

struct FleetsState;
struct Services;
struct StarMapState;

// The text of the fleets under a right click: sFloteData holds "index:kind:" pieces (kind 1
// own, 2 foreign, 3 drifting). Own and foreign fleets get a line each:
//   Name (Number) time-left state: [LocName:Planet (Star) ]X-Y - [TgtName:Planet (Star) ]X-Y
// a drifting fleet "Name (Number) X-Y[ - TargetX-TargetY]" with no line break after it, so
// whatever follows continues on its line. Unknown kinds and indexes add nothing.
QString DescribeFleets(const FleetsState &fleets, const Services &services,
                       const QString &sFloteData);

// The pop-up text of a click on the map at the map point (x, y): for the right button the
// nearest beacon and its distance (cut to whole units), then the distance to the selected
// star (rounded) when one of the catalogue's stars is selected; then the fleets under the pointer.
// Empty: no pop-up.
QString MapClickText(const StarMapState &map, const FleetsState &fleets, const Services &services,
                     qint16 button, const QString &sFloteData, qint32 x, qint32 y,
                     qint32 selectedStar);
