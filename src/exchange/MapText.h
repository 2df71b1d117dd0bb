#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <optional>

class UserPrompts;

// The map exchange text: the line "[TORVEK'S MAP]", CR LF, then star entries in the form of
// the server's star list (flags ":" number ":" name ":" X "-" Y, each ended by ";"), on one
// line. The client only reads it.
inline const QString MapTextMarker = QStringLiteral("[TORVEK'S MAP]");

// Whether the file's text before its first CR LF is anything but the marker; a file that
// cannot be read (its message shown) is not map text either.
bool IsNotMapText(UserPrompts &prompts, const QString &path);
bool IsMapText(const QByteArray &bytes);

// The star lines ("Maplist.txt" lines, OwnFlags 0) of a map text's body. Empty entries are
// skipped (`emptyEntries` counts them); names are kept as StoredStarName has them (a line
// break inside one becomes a blank); nothing when an entry cannot be read.
std::optional<QString> MapTextBodyToStarLines(QStringView body, int *emptyEntries = nullptr);

// The star lines of a map text file. "Неверный формат файла" for a file without the marker,
// one "Сбой информации" however many empty entries there are, and a message naming the file
// when an entry cannot be read or it holds more stars than the server's star list may
// (ListBounds::MaxStars); nothing then, nor when the file cannot be read.
std::optional<QString> ConvertMapText(UserPrompts &prompts, const QString &path);
// The same on the file's bytes already read.
std::optional<QString> ConvertMapText(UserPrompts &prompts, const QString &path,
                                      const QByteArray &bytes);
