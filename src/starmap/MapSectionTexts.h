#pragma once

#include <QString>
#include <QtGlobal>

struct FleetsState;
struct Services;
struct StarInfoRecord;
struct StarMapState;
struct StarRecord;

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

// The tooltip of a star, plain lines joined by "\n": "Name (Number)", "Координаты: X-Y"; then,
// when the details cache holds the star (details not null), its owners and a line per planet
// ("Планета 2 — Torvek", "Планета 3 — астероид", "Маяк — не заселен" …), or that it holds
// nothing of it.
QString StarHoverText(const StarRecord &star, const StarInfoRecord *details);

// The tooltip of the fleets a right click lists (sFloteData as HitFleets gives it): the
// right click's text of each fleet on a line of its own, at most MaxHoverFleets of them and
// then "…".
inline constexpr int MaxHoverFleets = 6;
QString FleetsHoverText(const FleetsState &fleets, const Services &services,
                        const QString &sFloteData);
