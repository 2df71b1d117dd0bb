#include "protocol/CodeTables.h"
#include "protocol/UrlEncode.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

TEST(DurationTextTest, formats_days_hours_minutes_seconds) {
    const std::pair<float, QString> cases[] = {
        {-1.0f, u"-"_s},           {-0.001f, u"-"_s},           {0.0f, u"0:0:0"_s},
        {86400.0f, u"1д 0:0:0"_s}, {3725.0f, u"1:2:5"_s},       {90061.0f, u"1д 1:1:1"_s},
        {86399.0f, u"23:59:59"_s}, {10.5f, u"0:0:10"_s}, // halves go to the even neighbour
        {11.5f, u"0:0:12"_s},      {59.5f, u"0:0:60"_s}, // the remainder rounds past the minute
        {3599.5f, u"0:59:60"_s},   {864000.0f, u"10д 0:0:0"_s},
    };
    for (const auto &[seconds, expected] : cases)
        EXPECT_EQ(DurationText(seconds), expected) << seconds;
}

TEST(DurationTextTest, not_a_number_is_a_dash) {
    EXPECT_EQ(DurationText(std::numeric_limits<float>::quiet_NaN()), u"-"_s);
    EXPECT_EQ(DurationText(std::numeric_limits<float>::infinity()), u"-"_s);
}

TEST(CodeTablesTest, known_codes_and_defaults) {
    EXPECT_EQ(RaceName(1), u"Гуманоиды"_s);
    EXPECT_EQ(RaceName(6), u"Предтечи"_s);
    EXPECT_EQ(RaceName(0), QString());
    EXPECT_EQ(RaceName(7), QString());

    EXPECT_EQ(AtmosphereName(0), u"Вакуум"_s);
    EXPECT_EQ(AtmosphereName(3), u"Метановая"_s);
    EXPECT_EQ(AtmosphereName(4), u"Вакуум"_s);
    EXPECT_EQ(AtmosphereName(9), u"неизвестна"_s);
    EXPECT_EQ(AtmosphereName(-1), u"неизвестна"_s);

    EXPECT_EQ(FleetStateName(0), u"на орбите"_s);
    EXPECT_EQ(FleetStateName(12), u"Колонизация"_s);
    EXPECT_EQ(FleetStateName(19), u"омоложение"_s);
    EXPECT_EQ(FleetStateName(20), QString());
    EXPECT_EQ(FleetStateName(-1), QString());

    EXPECT_EQ(FleetOwnerName(0), u"Чужой флот"_s);
    EXPECT_EQ(FleetOwnerName(1), u"Свой флот"_s);
    EXPECT_EQ(FleetOwnerName(2), QString());

    EXPECT_EQ(FleetKindName(2), u"Транзтный флот"_s);
    EXPECT_EQ(FleetKindName(3), u"Торговый флот (1)"_s);
    EXPECT_EQ(FleetKindName(4), QString());

    EXPECT_EQ(OrderName(0), QString());
    EXPECT_EQ(OrderName(1), u"Полет"_s);
    EXPECT_EQ(OrderName(13), u"Скинирование"_s);
    EXPECT_EQ(OrderName(14), u"Патруль"_s);
    EXPECT_EQ(OrderName(25), u"Мобильный гипермаяк"_s);
    EXPECT_EQ(OrderName(26), QString());

    EXPECT_EQ(OrderParameterText(1, u"к звезде 12"_s), u"к звезде 12"_s);
    EXPECT_EQ(OrderParameterText(99, QString()), QString());
}

TEST(UrlEncodeTest, encodes_windows_1251_codes) {
    struct Case {
        QString Text;
        bool SpaceAsPlus;
        QString Expected;
    };
    const Case cases[] = {
        {u"a b"_s, false, u"a%20b"_s},   {u"a b"_s, true, u"a+b"_s},
        {u"-."_s, false, u"%2D%2E"_s},   {u"Az09"_s, false, u"Az09"_s},
        {u"Я"_s, false, u"%DF"_s},       {u"Привет"_s, true, u"%CF%F0%E8%E2%E5%F2"_s},
        {u"\r\n"_s, false, u"%0D%0A"_s}, {u"p&w#1=+"_s, true, u"p%26w%231%3D%2B"_s},
        {u"\u2713"_s, false, u"%3F"_s}, // not in the code page: "?"
        {QString(), false, QString()},
    };
    for (const Case &c : cases)
        EXPECT_EQ(UrlEncode(c.Text, c.SpaceAsPlus), c.Expected) << c.Text.toStdString();
}

} // namespace
