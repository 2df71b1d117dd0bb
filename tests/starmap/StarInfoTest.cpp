#include "StarmapFakes.h"

#include "app/AppState.h"
#include "base/Cp1251.h"
#include "base/FieldLimits.h"
#include "starmap/StarInfo.h"
#include "support/FakeClock.h"
#include "support/FakeTransport.h"
#include "support/HostileText.h"
#include "support/ScriptedPrompts.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

class StarInfoCacheTest : public ::testing::Test {
protected:
    StarInfoCacheTest() : state(clock, prompts), transport(InstallFakeTransport(state)) {
        transport.Route(u"z=57"_s, u"p1=57:5:3:2:20:800::0:0&p2=57:1:7:1:-40:12:Ник:300:2"_s);
    }
    int fetches() const { return int(transport.GameParameters().size()); }

    FakeClock clock;
    ScriptedPrompts prompts;
    AppState state;
    FakeTransport &transport;
};

TEST_F(StarInfoCacheTest, a_fetch_fills_the_slots_and_clears_those_without_an_item) {
    state.StarInfoList.Append();
    StarInfoRecord &old = state.StarInfoList[1];
    old.Star = 57;
    old.PlanetNumber = {9, 9, 9, 9, 9};
    old.OwnerNick = {u"a"_s, u"b"_s, u"c"_s, u"d"_s, u"e"_s};
    transport.Reset();
    transport.Route(u"z=57"_s,
                    u"p1=57:1:2:3:4:5:A:6:7&p2=57:2:2:2:2:2:B:2:2&p3=57:3:3:3:3:3::3:3"_s);

    const StarInfoRecord d = GetStarInfo(state, state.Channel, 57, false, true);
    EXPECT_EQ(d.PlanetNumber, (std::array<qint32, 5>{1, 2, 3, 0, 0}));
    EXPECT_EQ(d.OwnerNick, (std::array<QString, 5>{u"A"_s, u"B"_s, u""_s, u""_s, u""_s}));
    EXPECT_EQ(d.FleetsInOrbit, (std::array<qint32, 5>{7, 2, 3, 0, 0}));
    EXPECT_EQ(d.Stamp, 15.0f * 86400.0f + 36000.0f);
    EXPECT_EQ(state.StarInfoList[1], d);
    EXPECT_EQ(transport.GameParameters(), QStringList{u"z=57"_s});
}

TEST_F(StarInfoCacheTest, freshness_decides_whether_a_panel_fetches) {
    struct Case {
        const char *what;
        int fetchDay;
        float fetchAt;
        int nowDay;
        float nowAt;
        bool fetches;
    };
    const Case cases[] = {
        {"3599 seconds later", 15, 36000, 15, 39599, false},
        {"3600 seconds later", 15, 36000, 15, 39600, true},
        {"across midnight within the hour", 15, 86000, 16, 100, false},
        {"23:59:30 on the 31st, 00:00:10 on the 1st", 31, 86370, 1, 10, true},
        {"a month later at the same time", 15, 36000, 15, 36000, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        state.StarInfoList = StarInfoCache();
        clock.Day = c.fetchDay;
        clock.Seconds = c.fetchAt;
        GetStarInfo(state, state.Channel, 57, true, false);
        transport.Calls.clear();
        clock.Day = c.nowDay;
        clock.Seconds = c.nowAt;
        GetStarInfo(state, state.Channel, 57, true, false);
        EXPECT_EQ(fetches(), c.fetches ? 1 : 0);
        EXPECT_EQ(state.StarInfoList.UpperBound(), 1);
    }
}

TEST_F(StarInfoCacheTest, without_may_fetch_only_the_cache_answers) {
    EXPECT_EQ(GetStarInfo(state, state.Channel, 57, false, false), StarInfoRecord());
    EXPECT_TRUE(state.StarInfoList.IsEmpty());
    EXPECT_EQ(fetches(), 0);

    // An old entry is shown as it is; the forced refresh still fetches.
    state.StarInfoList.Append();
    state.StarInfoList[1].Star = 57;
    state.StarInfoList[1].Stamp = 1;
    EXPECT_EQ(GetStarInfo(state, state.Channel, 57, false, false).PlanetNumber[0], 0);
    EXPECT_EQ(fetches(), 0);
    EXPECT_EQ(GetStarInfo(state, state.Channel, 57, true, true).PlanetNumber[0], 5);
    EXPECT_EQ(fetches(), 1);
}

TEST_F(StarInfoCacheTest, an_empty_answer_keeps_the_slots_and_pauses_for_an_hour) {
    GetStarInfo(state, state.Channel, 57, true, false);
    transport.Reset(); // every request now gives up
    clock.Advance(3600);
    const StarInfoRecord d = GetStarInfo(state, state.Channel, 57, true, false);
    EXPECT_EQ(d.PlanetNumber[1], 1);
    EXPECT_EQ(d.OwnerNick[1], u"Ник"_s);
    EXPECT_EQ(d.Stamp, StarInfoNow(clock));
    clock.Advance(3599);
    GetStarInfo(state, state.Channel, 57, true, false);
    EXPECT_EQ(fetches(), 1);

    // A new star whose first fetch fails is still filed, blank, under its number.
    const StarInfoRecord blank = GetStarInfo(state, state.Channel, 99, true, false);
    EXPECT_EQ(blank.Star, 99);
    EXPECT_EQ(state.StarInfoList.UpperBound(), 2);
}

TEST_F(StarInfoCacheTest, an_answer_about_another_star_stays_filed_under_the_star_asked_for) {
    transport.Reset();
    transport.Route(u"z=57"_s, u"p1=58:1:1:1:1:1::1:1"_s);
    GetStarInfo(state, state.Channel, 57, true, true);
    GetStarInfo(state, state.Channel, 57, true, true);
    ASSERT_EQ(state.StarInfoList.UpperBound(), 1);
    EXPECT_EQ(state.StarInfoList[1].Star, 57);
    EXPECT_EQ(state.StarInfoList[1].PlanetNumber[0], 1);
}

TEST(StarInfoAnswer, odd_items_keep_what_does_not_convert) {
    StarInfoRecord e;
    e.PlanetNumber = {4, 4, 4, 4, 4};
    e.Temperature = {8, 8, 8, 8, 8};
    // Slot 1: too few fields; slot 2: a number that is not one; six items: the last ignored.
    const QString answer =
        u"p1=57:1:2&p2=57:x:3:1:99999999999:0:N:0:0&p3=&p4=57:4&p5=57:5:1:1:1:1::1:1&p6=1:9"_s;
    EXPECT_EQ(ApplyStarInfoAnswer(answer, e), 57);
    EXPECT_EQ(e.PlanetNumber, (std::array<qint32, 5>{1, 0, 4, 4, 5}));
    EXPECT_EQ(e.Picture[0], 2);
    EXPECT_EQ(e.Temperature, (std::array<qint32, 5>{8, 8, 8, 8, 1}));
    EXPECT_EQ(e.OwnerNick[1], u"N"_s);
}

TEST(StarInfoAnswer, a_nick_keeps_its_first_64_characters_and_none_of_the_files_separators) {
    StarInfoRecord e;
    const QString huge = QString(1'000'000, u'N');
    const QString answer =
        u"p1=57:1:2:1:20:9:"_s + huge + u":7:1&p2=57:2:2:1:20:9:a;b\u0000c\rd\ne:7:1"_s;
    ApplyStarInfoAnswer(answer, e);
    EXPECT_EQ(e.OwnerNick[0], QString(FieldLimits::Nick, u'N'));
    EXPECT_EQ(e.OwnerNick[1], u"a b c d e"_s);
    EXPECT_EQ(e.OwnerRating, (std::array<qint32, 5>{7, 7, 0, 0, 0}));
}

class StarInfoFileTest : public ::testing::Test {
protected:
    StarInfoFileTest() : state(clock, prompts) {
        state.DataFolder = dir.path() + u'/';
        state.frmLoadSave = &window;
    }
    QString path() const { return state.DataFolder + u"StarInfoList.txt"_s; }
    void write(const QByteArray &bytes) {
        QFile f(path());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    QTemporaryDir dir;
    FakeClock clock;
    ScriptedPrompts prompts;
    RecordingProgressWindow window;
    AppState state;
};

TEST_F(StarInfoFileTest, save_then_load_gives_back_the_entries) {
    state.StarInfoList.Append();
    StarInfoRecord &e = state.StarInfoList[1];
    e.Star = 57;
    e.PlanetNumber[0] = 5;
    e.Picture[0] = 3;
    e.Atmosphere[0] = 1;
    e.Temperature[0] = 20;
    e.Resource[0] = 800;
    e.Stamp = 1815040.5f;
    state.StarInfoList.Append();
    state.StarInfoList[2].Star = -4;
    state.StarInfoList[2].OwnerNick[4] = u"Ёжик"_s;
    state.StarInfoList[2].Temperature[4] = -273;

    SaveStarInfoList(state, state.settings(), state.services());
    QFile f(path());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    EXPECT_TRUE(bytes.startsWith("5:3:1:20:800::0:0;0:0:0:0:0::0:0;0:0:0:0:0::0:0;0:0:0:0:0::0:0;"
                                 "0:0:0:0:0::0:0;1815040.5;57\r\n"));
    EXPECT_TRUE(bytes.endsWith(EncodeCp1251(u"0:0:0:-273:0:Ёжик:0:0;0;-4\r\n")));
    EXPECT_EQ(window.Closes, 1);

    const StarInfoCache saved = state.StarInfoList;
    state.StarInfoList = StarInfoCache();
    LoadStarInfoList(state, state.settings(), state.services());
    EXPECT_EQ(state.StarInfoList, saved);
    EXPECT_EQ(window.Closes, 2);
    EXPECT_FALSE(window.MapInfo.Fills.empty());
}

TEST_F(StarInfoFileTest, a_file_written_reads_back_to_the_cleaned_entries) {
    // Every nick holds every separator and control character, and runs past its bound; the
    // entry behind them must stay filed under its own star.
    const QString hostile = EveryControlAndSeparator() + QString(100, u'x');
    StarInfoCache cache;
    StarInfoRecord &first = cache[cache.Append()];
    first.Star = 107;
    for (int k = 0; k < StarInfoRecord::SlotCount; ++k) {
        first.PlanetNumber[k] = k + 1;
        first.OwnerNick[k] = hostile.mid(k);
        first.OwnerRating[k] = 10 * k;
    }
    first.Stamp = 1815040;
    StarInfoRecord &second = cache[cache.Append()];
    second.Star = 2218650;
    second.OwnerNick[0] = u"Вега"_s;
    state.StarInfoList = cache;

    StarInfoCache cleaned = cache;
    for (QString &nick : cleaned[1].OwnerNick) {
        nick = StoredNick(nick);
        EXPECT_EQ(nick.size(), FieldLimits::Nick);
        EXPECT_TRUE(IsStoredForm(nick, FieldLimits::Nick, u";:"_s)) << nick.toStdString();
    }
    EXPECT_EQ(cleaned[1].OwnerNick[0].left(4), u"Ник "_s);

    SaveStarInfoList(state, state.settings(), state.services());
    QFile f(path());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = f.readAll().split('\n');
    ASSERT_EQ(lines.size(), 3); // two lines and the empty rest after the last CR LF
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(lines[i].count(';'), 6) << lines[i].toStdString();
        EXPECT_EQ(lines[i].count(':'), 5 * 7);
        EXPECT_EQ(lines[i].count('\r'), 1);
    }
    state.StarInfoList = StarInfoCache();
    LoadStarInfoList(state, state.settings(), state.services());
    EXPECT_EQ(state.StarInfoList, cleaned);
    EXPECT_EQ(state.StarInfoList.Find(107), 1);
    EXPECT_EQ(state.StarInfoList.Find(2218650), 2);
}

TEST_F(StarInfoFileTest, lines_are_read_leniently) {
    write("5:3:1:20:800::0:0;;;;;1815040,5;57\r\n"
          "1:x:2.5:3.5:&H10:N:1:1;0;0;0;0\r\n"
          ";;;;;1e999;5\r\n"
          "unterminated;1;2");
    LoadStarInfoList(state, state.settings(), state.services());
    ASSERT_EQ(state.StarInfoList.UpperBound(), 3);
    EXPECT_EQ(state.StarInfoList[1].Stamp, 1815040.0f);
    // Beyond a Single's range: never fetched, so it is written back as a number.
    EXPECT_EQ(state.StarInfoList[3].Stamp, 0.0f);
    EXPECT_EQ(state.StarInfoList[3].Star, 5);
    EXPECT_EQ(state.StarInfoList[1].Star, 57);
    EXPECT_EQ(state.StarInfoList[1].Temperature[0], 20);
    const StarInfoRecord &odd = state.StarInfoList[2];
    EXPECT_EQ(odd.Picture[0], 0);
    EXPECT_EQ(odd.Atmosphere[0], 2); // halves to even
    EXPECT_EQ(odd.Temperature[0], 4);
    EXPECT_EQ(odd.Resource[0], 16);
    EXPECT_EQ(odd.Star, 0);
}

TEST_F(StarInfoFileTest, an_empty_file_gives_the_blank_cache_and_closes_the_window) {
    state.StarInfoList.Append();
    write("");
    LoadStarInfoList(state, state.settings(), state.services());
    EXPECT_TRUE(state.StarInfoList.IsEmpty());
    EXPECT_EQ(state.StarInfoList.UpperBound(), 0);
    EXPECT_EQ(window.Closes, 1);
}

} // namespace
