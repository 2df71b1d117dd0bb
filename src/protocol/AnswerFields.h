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
