#pragma once

#include "starmap/StarCatalogue.h"

#include <QStringView>

struct PlayerState;
struct RequestChannel;
struct StarMapState;

// The stars of the server's star list (the "pl" value of the "o3=1" answer): one entry per
// ";" (text after the last one is not an entry). A malformed entry ends the reading there:
// the stars before it are filled, it is partly filled, the rest stays blank. More entries
// than the bounds allow (ListBounds) is malformed before anything is allocated. Names are
// kept as StoredStarName has them.
struct StarListParse {
    StarCatalogue Stars;
    bool Malformed = false;
};
StarListParse ParseStarListValue(QStringView value);

enum class MapRefreshResult {
    Refreshed, // the catalogue was replaced, marked and handed to the map section
    Unchanged, // no answer, no "pl", or no complete entry: everything stays as it was
    Malformed, // a malformed answer: everything stays as it was, too
};

// Rebuilds StarList from the server ("o3=1"), marks the own stars and tells the map section.
// Only a whole valid answer replaces the catalogue; otherwise the status line tells why the
// map was not refreshed.
MapRefreshResult RefreshStarMap(StarMapState &map, const PlayerState &player,
                                RequestChannel &channel);

// Sets bit 0 of OwnFlags at every star (all those with the number, not only the first) that
// holds one of the player's planets (PlanetListText). Never clears a bit.
void MarkOwnStars(StarMapState &map, const PlayerState &player);
void MarkOwnStars(StarCatalogue &stars, QStringView planetListText);
