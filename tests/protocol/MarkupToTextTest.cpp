#include "protocol/MarkupToText.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

struct MarkupCase {
    QString text;
    QString expected;
};

TEST(MarkupToTextTest, converts_the_game_s_markup_exactly) {
    const MarkupCase cases[] = {
        {u""_s, u""_s},
        // A line break tag and the end of a paragraph, block, list item or row: a line feed.
        {u"a<br>b<br/>c<br />d"_s, u"a\nb\nc\nd"_s},
        {u"<p>Срочно!</p><div>Флот</div><li>1</li>"_s, u"Срочно!\nФлот\n1\n"_s},
        {u"<b>Attack</b> on <i>planet</i>"_s, u"Attack on planet"_s},
        {u"<a href=\"/i/star?n=5\">Fleet</a>:<hr style=\"height:1px\">text"_s, u"Fleettext"_s},
        {u"<table border=1><tr><th>Ships</th><td align=right>5</td></tr></table>"_s,
         u" Ships. 5\n"_s},
        {u"<font color=red>Alarm</font>"_s, u"Alarm"_s},
        // Capitals, entities and unknown tags stay.
        {u"<BR><TD>&nbsp;<P>x"_s, u"<BR><TD>&nbsp;<P>x"_s},
        {u"<table><tr><td>1</td></tr></table>"_s, u"<table>1\n"_s},
        // A closing link tag elsewhere loses only itself; a rule without the link stays.
        {u"<a>x</a>: y<hr style=\"height:1px\">"_s, u"x: y<hr style=\"height:1px\">"_s},
        // A link opening needs the quote right after "=".
        {u"<a href=x>y</a>"_s, u"<a href=x>y"_s},
        {u"<font>z"_s, u"z"_s},
        {u"<u>a</u><li>b<dd>c"_s, u"abc"_s},
        // A fixed row does not look again at what its own removals join.
        {u"<<b>b>"_s, u"<b>"_s},
        // Line breaks and spaces are kept as they are.
        {u"a\r\n  b"_s, u"a\r\n  b"_s},
    };
    for (const MarkupCase &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(MarkupToText(c.text), c.expected);
    }
}

TEST(MarkupToTextTest, openings_go_by_kind_not_by_position) {
    const MarkupCase cases[] = {
        // The font opening is not the first in the text, yet the link goes first: the link's
        // removal runs to the first ">" after it, which is the font tag's.
        {u"<font x>a<a href=\"u\"<font y>b"_s, u"ab"_s},
        // Removing a font opening joins a link opening together; that link goes next, before
        // the font opening behind it, so its ">" is the first after the join.
        {u"<a hr<font x>ef=\"t\">L<font y>M"_s, u"LM"_s},
        {u"<t<font>able a>b"_s, u"b"_s},
        // A table opening formed by a cell removal is removed too.
        {u"<ta<td x>ble y>z"_s, u"z"_s},
    };
    for (const MarkupCase &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(MarkupToText(c.text), c.expected);
    }
}

TEST(MarkupToTextTest, an_opening_without_its_close_drops_the_rest_of_the_text) {
    const MarkupCase cases[] = {
        {u"keep<font color=red never closed"_s, u"keep"_s},
        {u"a<table border=1><tr>b<td x"_s, u"ab"_s},
        // The rest goes with the unclosed link, and with it the font opening behind it.
        {u"x<font y>z<a href=\"u"_s, u"xz"_s},
    };
    for (const MarkupCase &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(MarkupToText(c.text), c.expected);
    }
}

// The same conversion written the slow way it is defined: openings by kind, the first one
// of the chosen kind removed through the next ">", over and over.
QString slowOpenings(QString text) {
    const QString kinds[] = {u"<a href=\""_s, u"<table "_s, u"<td "_s, u"<font"_s};
    for (;;) {
        qsizetype p = -1;
        for (const QString &k : kinds) {
            p = text.indexOf(k);
            if (p >= 0)
                break;
        }
        if (p < 0)
            return text;
        const qsizetype q = text.indexOf(u'>', p);
        text = q < 0 ? text.left(p) : text.left(p) + text.mid(q + 1);
    }
}

TEST(MarkupToTextTest, agrees_with_the_repeated_removal_on_mixed_fragments) {
    // Fragments that join into openings in many ways once others are removed.
    const QString pieces[] = {
        u"<a hr"_s, u"ef=\""_s, u"<ta"_s, u"ble "_s, u"<t"_s,     u"d "_s,     u"<fo"_s,
        u"nt"_s,    u">"_s,     u"x"_s,   u"<"_s,    u"<font>"_s, u"<td y>"_s, u"<a href=\"q\">"_s};
    constexpr int count = int(std::size(pieces));
    quint32 seed = 12345;
    for (int round = 0; round < 3000; ++round) {
        QString text;
        const int length = 1 + round % 12;
        for (int i = 0; i < length; ++i) {
            seed = seed * 1103515245u + 12345u;
            text += pieces[(seed >> 16) % count];
        }
        SCOPED_TRACE(text.toStdString());
        ASSERT_EQ(MarkupToText(text), slowOpenings(text));
    }
}

} // namespace
