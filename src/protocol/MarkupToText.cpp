#include "protocol/MarkupToText.h"

#include <QStringView>

#include <array>

using namespace Qt::Literals::StringLiterals;

namespace {

// Where the text had a line break: a lone line feed, which the message archive keeps inside a
// record (its records end with CR LF).
constexpr QStringView LineBreak = u"\n";

// Applied one after another, each to the whole text: a later row never sees what an earlier
// one removed, and what a removal joins together is not looked at again by the same row.
// A line break tag and the end of a paragraph, a block, a list item or a table row become a
// line break: the words on either side would otherwise be glued together.
constexpr std::array<MarkupReplacement, 27> FixedReplacements = {{
    {u"<br>", LineBreak},
    {u"<br/>", LineBreak},
    {u"<br />", LineBreak},
    {u"<p>", u""},
    {u"</p>", LineBreak},
    {u"<div>", u""},
    {u"</div>", LineBreak},
    {u"</li>", LineBreak},
    {u"</u>", u""},
    {u"</b>", u""},
    {u"<i>", u""},
    {u"</i>", u""},
    {u"<u>", u""},
    {u"<b>", u""},
    {u"<li>", u""},
    {u"</font>", u""},
    {u"</a>:<hr style=\"height:1px\">", u""},
    {u"<a>", u""},
    {u"</a>", u""},
    {u"<dd>", u""},
    {u"<tr>", u""},
    {u"<td>", u""},
    {u"</tr>", LineBreak},
    {u"</td>", u""},
    {u"<th>", u" "},
    {u"</th>", u". "},
    {u"</table>", u""},
}};

// Openings with attributes, highest priority first: every opening of a kind goes before the
// first one of the next kind is looked at.
constexpr std::array<QStringView, 4> Openings = {
    QStringView(u"<a href=\""),
    QStringView(u"<table "),
    QStringView(u"<td "),
    QStringView(u"<font"),
};

// Removes, in one pass, every opening of kinds 0..kind with its attributes through the first
// ">" after it, as repeating "take the first opening of the highest kind present, remove it"
// would.
//
// Why one pass per kind is enough: every opening begins with its only "<", so two openings
// never overlap. The text kept so far holds no opening of kinds 0..kind, and the text still
// to read holds none of kinds 0..kind-1 (the passes before removed them); a removal can only
// form a new opening across the seam between the two, and that opening is completed, and so
// found, before any later one. Each character is kept once and each removal takes characters
// that are never looked at again, so a pass is linear. The kept text never outgrows what has
// been read, so it is written over the text itself.
void RemoveOpenings(QString &text, size_t kind) {
    QChar *buffer = text.data();
    const QStringView all(text);
    const qsizetype size = text.size();
    qsizetype kept = 0;
    for (qsizetype i = 0; i < size;) {
        buffer[kept++] = buffer[i++];
        for (size_t k = 0; k <= kind; ++k) {
            const QStringView opening = Openings[k];
            if (kept < opening.size() || buffer[kept - 1] != opening.back() ||
                QStringView(buffer + kept - opening.size(), opening.size()) != opening)
                continue;
            kept -= opening.size();
            // The opening holds no ">", so the first one at or after it is in the unread text.
            const qsizetype close = all.indexOf(u'>', i);
            i = close < 0 ? size : close + 1;
            break;
        }
    }
    text.truncate(kept);
}

} // namespace

QString MarkupToText(const QString &text) {
    QString result = text;
    for (const MarkupReplacement &r : FixedReplacements)
        result.replace(r.from.toString(), r.to.toString());
    for (size_t kind = 0; kind < Openings.size(); ++kind) {
        if (result.contains(Openings[kind]))
            RemoveOpenings(result, kind);
    }
    return result;
}

std::span<const MarkupReplacement> MarkupReplacements() {
    return FixedReplacements;
}

std::span<const QStringView> MarkupOpenings() {
    return Openings;
}
