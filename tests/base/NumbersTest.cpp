#include "base/Numbers.h"
#include "base/Cp1251.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Qt::Literals::StringLiterals;

struct ReadCase {
    const char16_t *text;
    double expected;
};

class LenientNumberReading : public ::testing::TestWithParam<ReadCase> {};

TEST_P(LenientNumberReading, takes_the_longest_leading_number) {
    const ReadCase c = GetParam();
    EXPECT_DOUBLE_EQ(ReadNumber(QString::fromUtf16(c.text)), c.expected)
        << QString::fromUtf16(c.text).toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Texts, LenientNumberReading,
    ::testing::Values(ReadCase{u"42", 42}, ReadCase{u"  42", 42}, ReadCase{u"4 2", 42},
                      ReadCase{u"\t1\n2", 12}, ReadCase{u"-17abc", -17}, ReadCase{u"+3", 3},
                      ReadCase{u"3.25x", 3.25}, ReadCase{u"1.2.3", 1.2}, ReadCase{u".5", 0.5},
                      ReadCase{u"1e3", 1000}, ReadCase{u"2E-2", 0.02}, ReadCase{u"5e", 5},
                      ReadCase{u"5e+", 5}, ReadCase{u"1d2", 100}, ReadCase{u"&HFF", 255},
                      ReadCase{u"&hff", 255}, ReadCase{u"&HFFFF", -1}, ReadCase{u"&H10000", 65536},
                      ReadCase{u"&O17", 15}, ReadCase{u"&H", 0}, ReadCase{u"&X12", 0},
                      ReadCase{u"abc", 0}, ReadCase{u"", 0}, ReadCase{u"-", 0}, ReadCase{u".", 0},
                      ReadCase{u"٣", 0}, ReadCase{u"1e400", 0}));

TEST(RoundHalfEven, rounds_halves_to_the_even_neighbour) {
    const std::pair<double, double> cases[] = {{2.5, 2}, {3.5, 4},   {-2.5, -2},
                                               {0.5, 0}, {1.5, 2},   {2.4, 2},
                                               {2.6, 3}, {-3.5, -4}, {1e10, 1e10}};
    for (const auto &[in, out] : cases)
        EXPECT_DOUBLE_EQ(RoundHalfEven(in), out) << in;
}

TEST(NumberConversions, fail_instead_of_wrapping) {
    EXPECT_EQ(ToByte(255.0), std::optional<quint8>(255));
    EXPECT_EQ(ToByte(255.5), std::nullopt); // rounds to 256
    EXPECT_EQ(ToByte(254.5), std::optional<quint8>(254));
    EXPECT_EQ(ToByte(256.0), std::nullopt);
    EXPECT_EQ(ToByte(-1.0), std::nullopt);
    EXPECT_EQ(ToByte(-0.4), std::optional<quint8>(0));
    EXPECT_EQ(ToInt32(2147483647.0), std::optional<qint32>(2147483647));
    EXPECT_EQ(ToInt32(2147483648.0), std::nullopt);
    EXPECT_EQ(ToInt32(-2147483648.0), std::optional<qint32>(-2147483647 - 1));
    EXPECT_EQ(ToInt32(-2147483649.0), std::nullopt);
    EXPECT_EQ(ToInt32(NAN), std::nullopt);
    EXPECT_EQ(ReadInt32(u" 3.5 "), std::optional<qint32>(4));
    EXPECT_EQ(ReadByte(u"300"), std::nullopt);
    EXPECT_EQ(ToInt16(32768.0), std::nullopt);
}

TEST(SingleText, is_short_and_reads_back_exactly) {
    const float values[] = {0.0f, 200.0f, 1296000.5f, 0.1f, 2678399.0f, -3.25f, 1e-7f};
    for (float v : values) {
        const QString t = SingleText(v);
        EXPECT_EQ(ReadSingle(t), v) << t.toStdString();
        EXPECT_LE(t.size(), 14) << t.toStdString();
    }
    EXPECT_EQ(SingleText(200.0f), u"200"_s);
    EXPECT_EQ(SingleText(0.0f), u"0"_s);
}

TEST(Cp1251, round_trips_cyrillic_and_marks_what_it_cannot_hold) {
    const QString text = u"Галвор ёЁ №1 abc"_s;
    const QByteArray bytes = EncodeCp1251(text);
    EXPECT_EQ(bytes.size(), text.size());
    EXPECT_EQ(quint8(bytes[0]), 0xC3); // Г
    EXPECT_EQ(DecodeCp1251(bytes), text);
    EXPECT_EQ(EncodeCp1251(u"a€b"_s), QByteArray("a\x88"
                                                 "b"));
    EXPECT_EQ(EncodeCp1251(u"a\u4E2Db"_s), QByteArray("a?b"));
    EXPECT_EQ(DecodeCp1251(QByteArray("\xE0\xFF")), u"ая"_s);
}
