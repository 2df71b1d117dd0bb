#pragma once

#include <QString>
#include <QtGlobal>

// Readers of the server's answers: "&"-separated items, each a name, "=" and a value.

// The value of the first item called `name` (letter case ignored); empty when there is none.
// An empty item ends the search. With startIndex above 0 only items at that 1-based position
// or later count. An item without "=" is its own value.
QString GetField(const QString &answer, const QString &name, qint32 startIndex = 0);

// The n-th part (1-based) of `text` split at every `delimiter`, or with countOnly the number
// of parts. Empty when n is out of range; an empty text has no parts.
QString SplitField(const QString &text, qint32 n, const QString &delimiter, bool countOnly);

// Whether a list of `count` entries read from a text of `textSize` characters can be real:
// at most `maxEntries`, and no more than the text holds when every entry needs at least
// `minEntrySize` characters, its separator included. Lists are sized from separator counts,
// so an answer past either bound is malformed instead of a huge allocation.
bool CountFits(qsizetype count, qsizetype textSize, qsizetype minEntrySize, qsizetype maxEntries);

// The bounds of each list, well above any real player's or galaxy's.
namespace ListBounds {
inline constexpr qsizetype MaxPlanets = 10'000;
inline constexpr qsizetype PlanetEntrySize = 3; // "star:planet:name;", every part may be empty
inline constexpr qsizetype MaxStars = 1'000'000;
inline constexpr qsizetype StarEntrySize = 5; // "flags:number:name:X-Y;"
inline constexpr qsizetype MaxFleets = 100'000;
inline constexpr qsizetype FleetItemSize = 2; // one character and the "&"
inline constexpr qsizetype MaxShipEntries = 10'000;
inline constexpr qsizetype ShipEntrySize = 2; // "=" and ";" once every "k" is gone
} // namespace ListBounds
