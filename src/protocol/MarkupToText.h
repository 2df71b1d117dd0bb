#pragma once

#include <QString>
#include <QStringView>

#include <span>

// The plain text of a message body the server sends as an HTML fragment. A fixed, narrow tag
// stripper: it removes exactly the tags it knows (case-sensitive) and leaves every other tag,
// entity, line break and space as it is. A line break tag and the end of a paragraph, a block,
// a list item or a table row become a line feed.
//
// An opening with attributes that has no ">" after it runs to the end of the text: the rest
// of the text from that opening on is dropped, as if the tag were cut off there.
//
// The time grows linearly with the text, also for hostile text.
QString MarkupToText(const QString &text);

// The tags replaced as they are, in the order they are applied, and the openings removed with
// their attributes, highest priority first (for checks that do the same the slow way).
struct MarkupReplacement {
    QStringView from;
    QStringView to;
};
std::span<const MarkupReplacement> MarkupReplacements();
std::span<const QStringView> MarkupOpenings();
