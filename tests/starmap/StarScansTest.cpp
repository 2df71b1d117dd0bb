#include "starmap/StarScans.h"

#include "app/AppState.h"
#include "base/FieldLimits.h"
#include "starmap/StarInfo.h"
#include "starmap/StarInfoText.h"
#include "support/FakeClock.h"
#include "support/FakeTransport.h"
#include "support/ScriptedPrompts.h"

#include <QDateTime>

#include <gtest/gtest.h>

#include <string>
#include <vector>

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

namespace {

// The star details cache and panel text with a kept past: answers received are recorded, the
// look-up answers from what a test puts in Past.
class StarPastTest : public ::testing::Test {
protected:
    StarPastTest() : transport(InstallFakeTransport(state)) {
        StarRecord vega;
        vega.Number = 57;
        vega.Name = u"Vega"_s;
        vega.X = 980;
        vega.Y = 455;
        vega.Explored = true;
        state.StarList.Append(vega);
        state.ScanReceived = [this](qint32 star, const QString &line) {
            Received.push_back({star, line});
        };
        state.StarScans = [this](qint32 star, int limit) {
            Asked.push_back({star, limit});
            return Past;
        };
    }
    qint64 Now() const { return clock.LocalDateTime().toSecsSinceEpoch(); }
    // The lines of the panel text between the star lines (name, coordinates) and the chosen
    // planet's details (from its atmosphere line on).
    QStringList PastLines() {
        const QStringList lines = StarInfoText(state, state.Channel, 1, 1).split(u"\r\n"_s);
        QStringList past;
        for (qsizetype i = 4; i < lines.size() && !lines[i].isEmpty(); ++i) {
            if (lines[i].contains(u"Атмосфера: "_s))
                break;
            past << lines[i];
        }
        return past;
    }

    FakeClock clock;
    ScriptedPrompts prompts;
    AppState state{clock, prompts};
    FakeTransport &transport;
    std::vector<std::pair<qint32, QString>> Received;
    std::vector<std::pair<qint32, int>> Asked;
    QList<StarScan> Past;
};

} // namespace

TEST_F(StarPastTest, every_answer_that_came_is_handed_on_and_a_failed_request_is_not) {
    const QString answer = u"p1=12:1:1:1:1:1:Вася:1:0&p2=12:2:1:1:1:1::1:0&p3=12:3:1:1:1:1::1:0&"
                           u"p4=12:4:1:1:1:1::1:0&p5=12:5:1:1:1:1::1:0&p6=12:6:1:1:1:1::1:0"_s;
    transport.Route(u"z=57"_s, answer);
    GetStarInfo(state, state.Channel, 57, true, true);
    GetStarInfo(state, state.Channel, 57, true, false); // fresh: from the cache
    transport.Reset();
    GetStarInfo(state, state.Channel, 57, true, true); // the request gave up
    ASSERT_EQ(Received.size(), 1u);
    // Filed under the star asked for, as the cache files it; the sixth item is not kept.
    EXPECT_EQ(Received[0].first, 57);
    EXPECT_EQ(U8(Received[0].second), U8(answer.section(u'&', 0, 4)));
}

TEST_F(StarPastTest, the_panel_says_when_the_star_was_scanned_and_what_changed) {
    const QString before = u"p1=57:1:1:1:1:1:Вася:1:0&p2=57:5:1:2:1:1::0:0"_s;
    const QString after = u"p1=57:1:1:1:1:1:Петя:1:0&p2=57:2:1:1:1:1::1:0&p3=57:5:1:2:1:1::0:0"_s;
    const QString plain = u"#%0#%0#%"_s;
    const QString yellow = u"#%3#%0#%"_s;
    struct Case {
        const char *What;
        QList<StarScan> Past;
        QStringList Lines;
    };
    const Case cases[] = {
        {"never scanned", {}, {}},
        {"scanned once", {{Now() - 3 * 3600, after}}, {plain + u"данные: 3 ч назад"_s}},
        {"nothing changed",
         {{Now() - 120, after}, {Now() - 2 * 86400, after}},
         {plain + u"данные: 2 мин назад"_s, plain + u"до этого: 2 дн. назад"_s,
          plain + u"без изменений"_s}},
        {"a planet came and one changed hands",
         {{Now(), after}, {Now() - 3600, before}},
         {plain + u"данные: только что"_s, plain + u"до этого: 1 ч назад"_s,
          yellow + u"планеты: +1"_s, yellow + u"планета 1: Вася → Петя"_s}},
        // A nick cannot open a line or a colour of its own.
        {"a nick with the panel's marks",
         {{Now(), u"p1=57:1:1:1:1:1:a#%4#%b:1:0"_s}, {Now(), before}},
         {plain + u"данные: только что"_s, plain + u"до этого: только что"_s,
          yellow + u"планеты: −1"_s, yellow + u"планета 1: Вася → a# %4# %b"_s}},
    };
    state.NoStarInfoUpdate = true; // the details stay as they are: only the past is read
    for (const Case &c : cases) {
        SCOPED_TRACE(c.What);
        Past = c.Past;
        Asked.clear();
        EXPECT_EQ(PastLines(), c.Lines);
        EXPECT_EQ(Asked, (std::vector<std::pair<qint32, int>>{{57, 2}}));
    }
}

TEST_F(StarPastTest, the_panel_reads_the_past_after_a_fetch_so_the_new_scan_counts) {
    transport.Route(u"z=57"_s, u"p1=57:1:1:1:1:1:Вася:1:0"_s);
    state.StarScans = [this](qint32, int) {
        QList<StarScan> scans;
        for (const auto &[star, line] : Received)
            scans.prepend({Now(), line});
        return scans;
    };
    EXPECT_EQ(PastLines(), QStringList{u"#%0#%0#%данные: только что"_s});
    EXPECT_EQ(Received.size(), 1u);
}
