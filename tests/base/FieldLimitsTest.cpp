#include "base/FieldLimits.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

TEST(FieldLimitsTest, a_cut_keeps_the_first_characters_and_never_splits_a_pair) {
    struct Case {
        QString Text;
        qsizetype Limit;
        QString Kept;
    };
    const QString pair = u"\U0001F680"_s; // two UTF-16 units
    const Case cases[] = {
        {u"Torvek"_s, 64, u"Torvek"_s},      {u"Torvek"_s, 3, u"Tor"_s}, {u"abc"_s, 0, QString()},
        {u"ab"_s + pair, 3, u"ab"_s}, // the pair would be cut in half: it goes whole
        {u"ab"_s + pair, 4, u"ab"_s + pair},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Text.toStdString() + " " + std::to_string(c.Limit));
        EXPECT_EQ(CutField(c.Text, c.Limit), c.Kept);
        EXPECT_EQ(CutField(QStringView(c.Text), c.Limit), c.Kept);
    }
    // A text that fits is the same string, not a copy.
    const QString nick = u"Torvek"_s;
    EXPECT_EQ(CutField(nick, 64).constData(), nick.constData());
}

TEST(FieldLimitsTest, a_stored_field_holds_no_separator_and_no_control_character) {
    struct Case {
        QString Text;
        qsizetype Limit;
        QString Separators;
        QString Stored;
    };
    const Case cases[] = {
        {u"a;b:c"_s, 64, u";:"_s, u"a b c"_s},
        {u"a;b:c"_s, 64, u":"_s, u"a;b c"_s},
        {QString::fromUtf16(u"\0x\r\ny\tz\x1F", 8), 64, QString(), u" x  y z "_s},
        // Cut first, then cleaned: the field never grows.
        {u"abc;def"_s, 4, u";"_s, u"abc "_s},
        {u"Вега"_s, 64, u":"_s, u"Вега"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Text.toStdString());
        const QString stored = StoredField(c.Text, c.Limit, c.Separators);
        EXPECT_EQ(stored, c.Stored);
        EXPECT_EQ(StoredField(QStringView(c.Text), c.Limit, c.Separators), c.Stored);
        EXPECT_TRUE(IsStoredForm(stored, c.Limit, c.Separators));
        EXPECT_EQ(StoredField(stored, c.Limit, c.Separators), stored) << "cleaning twice";
    }
    EXPECT_FALSE(IsStoredForm(u"a;b"_s, 64, u";"_s));
    EXPECT_FALSE(IsStoredForm(u"abcde"_s, 4, QString()));
    const QString clean = u"Vega"_s;
    EXPECT_EQ(StoredField(clean, 64, u":"_s).constData(), clean.constData());
}

} // namespace
