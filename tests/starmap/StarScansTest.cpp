#include "starmap/StarScans.h"

#include "base/FieldLimits.h"

#include <QDateTime>

#include <gtest/gtest.h>

#include <string>

using namespace Qt::Literals::StringLiterals;

namespace {

std::string U8(const QString &text) {
    return text.toStdString();
}

// Seconds since 1970 of a local time on 15 December 2026.
qint64 At(int hour, int minute, int day = 15) {
    return QDateTime(QDate(2026, 12, day), QTime(hour, minute)).toSecsSinceEpoch();
}

} // namespace

TEST(StarScanLine, keeps_the_first_five_items_and_no_more_than_the_bound) {
    const QString five = u"p1=57:1:1:1:1:1:A:1:0&p2=57:2:1:1:1:1::1:0&p3=57:3:1:1:1:1::1:0&"
                         u"p4=57:4:1:1:1:1::1:0&p5=57:5:1:1:1:1::1:0"_s;
    const std::pair<QString, QString> cases[] = {
        {u"p1=57:1:1:1:1:1:A:1:0"_s, u"p1=57:1:1:1:1:1:A:1:0"_s},
        {five, five},
        {five + u"&p6=57:6:1:1:1:1:B:1:0&p7=x"_s, five},
        {u"zz=мусор&p2=1:2"_s, u"zz=мусор&p2=1:2"_s},
    };
    for (const auto &[answer, kept] : cases)
        EXPECT_EQ(U8(StarScanLine(answer)), U8(kept));
    const QString huge = u"p1=57:1:1:1:1:1:"_s + QString(5000, u'Щ') + u":1:0"_s;
    EXPECT_EQ(StarScanLine(huge), huge.left(FieldLimits::StarScanLine));
}

TEST(StarScanChanges, compare_planets_by_number_and_their_owners) {
    struct Case {
        const char *What;
        QString Older;
        QString Newer;
        QStringList Changes;
    };
    const Case cases[] = {
        {"the same planets and owners",
         u"p1=57:1:1:1:1:1:Вася:1:0&p2=57:5:1:1:1:1::0:0"_s,
         u"p1=57:1:1:1:1:1:Вася:9:3&p2=57:5:1:1:1:1::0:0"_s,
         {}},
        {"an owner changed, another came, one left",
         u"p1=57:1:1:1:1:1:Вася:1:0&p2=57:2:1:1:1:1::1:0&p3=57:3:1:1:1:1:Петя:1:0"_s,
         u"p1=57:1:1:1:1:1:Петя:1:0&p2=57:2:1:1:1:1:Ира:1:0&p3=57:3:1:1:1:1::1:0"_s,
         {u"планета 1: Вася → Петя"_s, u"планета 2: нет → Ира"_s, u"планета 3: Петя → нет"_s}},
        {"planets added and lost",
         u"p1=57:1:1:1:1:1::1:0&p2=57:2:1:1:1:1::1:0"_s,
         u"p1=57:2:1:1:1:1::1:0&p2=57:3:1:1:1:1::1:0&p3=57:4:1:1:1:1::1:0"_s,
         {u"планеты: +2, −1"_s}},
        {"a planet that moved to another slot is the same planet",
         u"p1=57:2:1:1:1:1:Вася:1:0&p2=57:4:1:1:1:1::1:0"_s,
         u"p1=57:4:1:1:1:1::1:0&p2=57:2:1:1:1:1:Вася:1:0"_s,
         {}},
        {"only lost, and an owner change listed after the count",
         u"p1=57:1:1:1:1:1::1:0&p2=57:3:1:1:1:1:Вася:1:0"_s,
         u"p1=57:3:1:1:1:1:Ира:1:0"_s,
         {u"планеты: −1"_s, u"планета 3: Вася → Ира"_s}},
        {"a number twice counts by its first slot",
         u"p1=57:1:1:1:1:1:Вася:1:0"_s,
         u"p1=57:1:1:1:1:1:Вася:1:0&p2=57:1:1:1:1:1:Ира:1:0"_s,
         {}},
        {"an unreadable answer has no planets",
         u"p1=57:1:1:1:1:1:Вася:1:0"_s,
         u"zz=мусор"_s,
         {u"планеты: −1"_s}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.What);
        EXPECT_EQ(StarScanChanges(StarScanRecord(c.Older), StarScanRecord(c.Newer)), c.Changes);
    }
}

TEST(StarScanAge, says_how_long_ago_in_minutes_hours_days_then_by_date) {
    const qint64 now = At(10, 0);
    const std::pair<qint64, QString> cases[] = {
        {0, u"только что"_s},
        {59, u"только что"_s},
        {60, u"1 мин назад"_s},
        {3599, u"59 мин назад"_s},
        {3600, u"1 ч назад"_s},
        {3 * 3600 + 1800, u"3 ч назад"_s},
        {86399, u"23 ч назад"_s},
        {86400, u"1 дн. назад"_s},
        {29 * 86400 + 86399, u"29 дн. назад"_s},
    };
    for (const auto &[age, text] : cases)
        EXPECT_EQ(U8(StarScanAge(now - age, now)), U8(text)) << age;
    EXPECT_EQ(StarScanAge(At(10, 0, 14) - 29 * 86400, now), u"15.11.2026"_s);
    EXPECT_EQ(StarScanAge(At(12, 0), now), u"15.12.2026"_s); // after now: the clock went back
}

TEST(StarScanRows, list_owners_planets_and_the_changes_since_the_row_below) {
    const QList<StarScan> scans = {
        {At(12, 5), u"p1=57:1:1:1:1:1:Петя:1:0&p2=57:2:1:1:1:1:Петя:1:0&p3=57:5:1:2:1:1::0:0"_s},
        {At(11, 0), u"p1=57:1:1:1:1:1:Вася:1:0&p2=57:5:1:2:1:1::0:0"_s},
        {At(10, 0), u"p1=57:1:1:1:1:1:Вася:1:0&p2=57:5:1:2:1:1::0:0"_s},
        {At(9, 30), u"p1=57:0:0:0:0:0::0:0"_s},
    };
    const QList<StarScanRow> rows = StarScanRows(scans);
    const QList<StarScanRow> expected = {
        {u"15.12.2026 12:05"_s, u"Петя"_s, u"1, 2, 5"_s, u"планеты: +1; планета 1: Вася → Петя"_s},
        {u"15.12.2026 11:00"_s, u"Вася"_s, u"1, 5"_s, u"без изменений"_s},
        {u"15.12.2026 10:00"_s, u"Вася"_s, u"1, 5"_s, u"планеты: +2"_s},
        {u"15.12.2026 09:30"_s, u"—"_s, u"—"_s, u"—"_s},
    };
    ASSERT_EQ(rows.size(), expected.size());
    for (qsizetype i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(U8(rows[i].Time), U8(expected[i].Time));
        EXPECT_EQ(U8(rows[i].Owners), U8(expected[i].Owners));
        EXPECT_EQ(U8(rows[i].Planets), U8(expected[i].Planets));
        EXPECT_EQ(U8(rows[i].Changes), U8(expected[i].Changes));
    }
    EXPECT_TRUE(StarScanRows({}).isEmpty());
}
