#include "protocol/AnswerFields.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

struct FieldCase {
    QString Answer;
    QString Name;
    int StartIndex;
    QString Expected;
};

class GetFieldTest : public ::testing::TestWithParam<FieldCase> {};

TEST_P(GetFieldTest, reads_the_first_matching_item) {
    const FieldCase &c = GetParam();
    EXPECT_EQ(GetField(c.Answer, c.Name, c.StartIndex), c.Expected)
        << c.Answer.toStdString() << " / " << c.Name.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Answers, GetFieldTest,
    ::testing::Values(
        FieldCase{u"er=0&hs=abc"_s, u"HS"_s, 0, u"abc"_s},
        FieldCase{u"er=0&&hs=abc"_s, u"hs"_s, 0, QString()}, // an empty item ends the search
        FieldCase{u"&hs=abc"_s, u"hs"_s, 0, QString()}, FieldCase{u"a=1=2"_s, u"a"_s, 0, u"1=2"_s},
        FieldCase{u"x&y=3"_s, u"x"_s, 0, u"x"_s}, // an item without "=" is its own value
        FieldCase{u"x&y=3"_s, u"y"_s, 0, u"3"_s}, FieldCase{u"x&y=3"_s, u"z"_s, 0, QString()},
        FieldCase{QString(), u"er"_s, 0, QString()}, FieldCase{u"hs=1&hs=2"_s, u"hs"_s, 0, u"1"_s},
        FieldCase{u"hs=1&hs=2"_s, u"hs"_s, 2, u"2"_s}, // from item 2 on
        FieldCase{u"hs=1&hs=2"_s, u"hs"_s, 3, QString()},
        FieldCase{u"er=&hs=k"_s, u"er"_s, 0, QString()},
        FieldCase{u"Pm=a;b;&er=0"_s, u"pM"_s, 0, u"a;b;"_s},
        FieldCase{u"hsx=1&hs=2"_s, u"hs"_s, 0, u"2"_s}));

struct SplitCase {
    QString Text;
    int N;
    QString Delimiter;
    bool CountOnly;
    QString Expected;
};

class SplitFieldTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitFieldTest, gives_the_part_or_the_count) {
    const SplitCase &c = GetParam();
    EXPECT_EQ(SplitField(c.Text, c.N, c.Delimiter, c.CountOnly), c.Expected)
        << c.Text.toStdString() << " n=" << c.N << " count=" << c.CountOnly;
}

INSTANTIATE_TEST_SUITE_P(Texts, SplitFieldTest,
                         ::testing::Values(SplitCase{QString(), 1, u";"_s, true, QString()},
                                           SplitCase{QString(), 1, u";"_s, false, QString()},
                                           SplitCase{u"a;b;"_s, 1, u";"_s, true, u"3"_s},
                                           SplitCase{u"a;b;"_s, 3, u";"_s, true, u"3"_s},
                                           SplitCase{u"a;b;"_s, 4, u";"_s, true, QString()},
                                           SplitCase{u"a;b;"_s, 0, u";"_s, true, QString()},
                                           SplitCase{u"a;b;"_s, 3, u";"_s, false, QString()},
                                           SplitCase{u"a;b;"_s, 2, u";"_s, false, u"b"_s},
                                           SplitCase{u"a;b"_s, 3, u";"_s, false, QString()},
                                           SplitCase{u"abc"_s, 1, u";"_s, false, u"abc"_s},
                                           SplitCase{u"abc"_s, 1, u";"_s, true, u"1"_s},
                                           SplitCase{u"abc"_s, 2, u";"_s, false, QString()},
                                           SplitCase{u";"_s, 1, u";"_s, true, u"2"_s},
                                           SplitCase{u"x##^^y##^^z"_s, 2, u"##^^"_s, false, u"y"_s},
                                           SplitCase{u"x##^^y##^^z"_s, 1, u"##^^"_s, true, u"3"_s},
                                           SplitCase{u"x##^y"_s, 1, u"##^^"_s, false, u"x##^y"_s},
                                           SplitCase{u"1-2-3"_s, -1, u"-"_s, false, QString()}));

} // namespace
