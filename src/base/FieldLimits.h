#pragma once

#include <QString>
#include <QStringView>
#include <QtGlobal>

// The longest text the client keeps of each kind of field it reads from outside (server
// answers, its own files, imported maps). Real values are far shorter: the game's own pages
// take a nick or a name of a few dozen characters. A longer value is cut to its first
// characters where it is only shown and kept, and refused where a cut would change a key.
namespace FieldLimits {
inline constexpr qsizetype Nick = 64; // a player's nick: an owner, a sender, the own nick
inline constexpr qsizetype StarName = 64;
inline constexpr qsizetype PlanetName = 64;
inline constexpr qsizetype FleetName = 64;
inline constexpr qsizetype ItemName = 128; // a component, a building, a ship project
inline constexpr qsizetype ItemDescription = 4096;
inline constexpr qsizetype CatalogueEntry = 8192; // a whole entry, its unused parts included
inline constexpr qsizetype OrderParameter = 256;  // the text behind a fleet order's name
inline constexpr qsizetype MessageDate = 64;
inline constexpr qsizetype MessageSubject = 256;
inline constexpr qsizetype MessageBody = 64 * 1024;
inline constexpr qsizetype ServerReport = 1024; // a text of the server shown in a box
// A star details answer kept in the history: five slots of honest fields take about 820.
inline constexpr qsizetype StarScanLine = 1024;
// Keys: a longer one is refused, never cut.
inline constexpr qsizetype NumberText = 32; // a number sent back to the server as it stands
inline constexpr qsizetype SessionKey = 256;
inline constexpr qsizetype HostName = 253; // the longest name DNS allows
inline constexpr qsizetype ChatChannel = 200;
} // namespace FieldLimits

// The first `limit` characters of text; a character made of two UTF-16 units is not split.
QString CutField(QStringView text, qsizetype limit);
// The same for a string already held: itself, without a copy, when it fits.
QString CutField(const QString &text, qsizetype limit);

// Whether a field can go into a stored file as it is: no longer than `limit`, and no
// character of `separators` and no control character (below U+0020) in it.
bool IsStoredForm(QStringView text, qsizetype limit, QStringView separators);

// What a stored file keeps of a field: cut to `limit`, each separator and control character
// made a blank. A file's separators can then never split or shift its records, so a file
// written by the client reads back to what it held. A field already in that form is returned
// as it is.
QString StoredField(QStringView text, qsizetype limit, QStringView separators);
QString StoredField(const QString &text, qsizetype limit, QStringView separators);
