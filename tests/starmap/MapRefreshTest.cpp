#include "StarmapFakes.h"

#include "app/AppState.h"
#include "starmap/MapRefresh.h"
#include "support/FakeClock.h"
#include "support/FakeTransport.h"
#include "support/ScriptedPrompts.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

StarRecord starOf(bool explored, bool beacon, quint8 kind, qint32 marker, qint32 number,
                  const QString &name, qint32 x, qint32 y) {
    StarRecord s;
    s.Explored = explored;
    s.Beacon = beacon;
    s.StarKind = kind;
    s.Marker = marker;
    s.Number = number;
    s.Name = name;
    s.X = x;
    s.Y = y;
    return s;
}

TEST(StarListValue, reads_each_terminated_entry) {
    struct Case {
        QString value;
        std::vector<StarRecord> stars;
    };
    const Case cases[] = {
        {u"1000:57:Vega:980-455;0100:58:Deneb:1020-470;"_s,
         {starOf(true, false, 0, 0, 57, u"Vega"_s, 980, 455),
          starOf(false, true, 0, 0, 58, u"Deneb"_s, 1020, 470)}},
        // The unterminated rest is not an entry.
        {u"1000:57:Vega:980-455;0100:58:Deneb:1020-470"_s,
         {starOf(true, false, 0, 0, 57, u"Vega"_s, 980, 455)}},
        {u"0101:1:A:1-2;"_s, {starOf(false, true, 0, 1, 1, u"A"_s, 1, 2)}},
        // Two flag characters: the "2" is not a 1, the missing ones read 0.
        {u"12:2:B:3-4;"_s, {starOf(true, false, 0, 0, 2, u"B"_s, 3, 4)}},
        {u"0020:3:Red:5-6;"_s, {starOf(false, false, 2, 0, 3, u"Red"_s, 5, 6)}},
        {u"x9a7:4:Имя звезды:7-8-9;"_s, {starOf(false, false, 0, 7, 4, u"Имя звезды"_s, 7, 8)}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.value.toStdString());
        const StarListParse parsed = ParseStarListValue(c.value);
        EXPECT_FALSE(parsed.Malformed);
        ASSERT_EQ(parsed.Stars.Count(), qint32(c.stars.size()));
        for (qint32 i = 1; i <= parsed.Stars.Count(); ++i)
            EXPECT_EQ(parsed.Stars[i], c.stars[size_t(i - 1)]);
    }
}

TEST(StarListValue, a_malformed_entry_ends_the_reading_there) {
    const QString cases[] = {u"1000:1:A:1-2;1100:2:B;1000:3:C:5-6;"_s,
                             u"1000:1:A:1-2;1100:2:B:7;1000:3:C:5-6;"_s,
                             u"1000:1:A:1-2;1100:2:B:9999999999-1;1000:3:C:5-6;"_s};
    for (const QString &value : cases) {
        SCOPED_TRACE(value.toStdString());
        const StarListParse parsed = ParseStarListValue(value);
        EXPECT_TRUE(parsed.Malformed);
        ASSERT_EQ(parsed.Stars.Count(), 3);
        EXPECT_EQ(parsed.Stars[1].Name, u"A"_s);
        // Partly filled up to the failing part.
        EXPECT_TRUE(parsed.Stars[2].Explored);
        EXPECT_EQ(parsed.Stars[2].Number, 2);
        EXPECT_EQ(parsed.Stars[2].Name, u"B"_s);
        EXPECT_EQ(parsed.Stars[2].Y, 0);
        EXPECT_EQ(parsed.Stars[3], StarRecord());
    }
}

class MapRefreshTest : public ::testing::Test {
protected:
    MapRefreshTest() : state(clock, prompts), server(InstallFakeTransport(state)) {
        state.MainForm = &form;
        StarRecord old;
        old.Number = 99;
        old.Name = u"Old"_s;
        state.StarList.Append(old);
    }

    FakeClock clock;
    ScriptedPrompts prompts;
    MapSectionForm form;
    AppState state;
    FakeTransport &server;
};

TEST_F(MapRefreshTest, replaces_the_catalogue_marks_own_stars_and_tells_the_map) {
    server.Route(u"o3=1"_s, u"er=0&pl=1000:57:Vega:980-455;0100:58:Deneb:1020-470;"
                            u"0000:57:Twin:1-1;&x=1"_s);
    state.PlanetListText = u"57:1:Home;123:2:Lost;"_s;
    EXPECT_EQ(RefreshStarMap(state, state.player(), state.Channel), MapRefreshResult::Refreshed);
    EXPECT_EQ(server.GameParameters(), QStringList{u"o3=1"_s});
    ASSERT_EQ(state.StarList.Count(), 3);
    EXPECT_EQ(state.StarList[1].OwnFlags, 1);
    EXPECT_EQ(state.StarList[2].OwnFlags, 0);
    EXPECT_EQ(state.StarList[3].OwnFlags, 1); // the second star with that number as well
    EXPECT_EQ(form.SetAllStars, 1);
}

TEST_F(MapRefreshTest, no_star_list_leaves_everything_as_it_was) {
    for (const QString &answer : {QString(), u"er=0&x=1"_s, u"er=0&pl=1000:57:Vega:980-455"_s}) {
        server = FakeTransport();
        server.Answer = [answer](const QString &) {
            return answer;
        };
        EXPECT_EQ(RefreshStarMap(state, state.player(), state.Channel),
                  MapRefreshResult::Unchanged);
        ASSERT_EQ(state.StarList.Count(), 1);
        EXPECT_EQ(state.StarList[1].Name, u"Old"_s);
    }
    EXPECT_EQ(form.SetAllStars, 0);
    EXPECT_TRUE(prompts.Boxes.empty());
}

TEST_F(MapRefreshTest, a_malformed_answer_leaves_the_catalogue_and_the_map_as_they_were) {
    state.PlanetListText = u"57:1:Home;"_s;
    const QString answers[] = {
        u"er=0&pl=1000:57:Vega:980-455;1000:58:Bad;"_s,
        u"er=0&pl=0:1:a:1-1;;"_s,
        // A million separators cannot be a million stars: no entry has room.
        u"er=0&pl="_s + QString(1'000'000, u';'),
    };
    for (const QString &answer : answers) {
        SCOPED_TRACE(answer.left(60).toStdString());
        server.Reset();
        server.Route(u"o3=1"_s, answer);
        EXPECT_EQ(RefreshStarMap(state, state.player(), state.Channel),
                  MapRefreshResult::Malformed);
        ASSERT_EQ(state.StarList.Count(), 1);
        EXPECT_EQ(state.StarList[1].Name, u"Old"_s);
        EXPECT_EQ(state.StarList[1].OwnFlags, 0);
    }
    EXPECT_EQ(form.SetAllStars, 0);
}

TEST(StarListValue, more_entries_than_the_text_can_hold_are_malformed_before_any_star) {
    const struct {
        QString value;
        bool malformed;
        qint32 stars;
    } cases[] = {
        {u":::-;"_s, false, 1}, // the shortest complete entry
        {u"::-;"_s, true, 1},   // room for one entry, which is then malformed
        {QString(5, u';'), true, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.value.toStdString());
        const StarListParse parsed = ParseStarListValue(c.value);
        EXPECT_EQ(parsed.Malformed, c.malformed);
        EXPECT_EQ(parsed.Stars.Count(), c.stars);
    }
}

TEST(MarkOwnStars, marks_only_terminated_entries_and_never_clears) {
    StarCatalogue stars;
    for (qint32 number : {10, 20, 30, 10}) {
        StarRecord s;
        s.Number = number;
        stars.Append(s);
    }
    stars.SetOwnFlags(2, 1); // a planet lost since: the mark stays
    MarkOwnStars(stars, u"10:1:A;77:3:Nowhere;:5:NoNumber;30:2:B"_s);
    const StarCatalogue once = stars;
    EXPECT_EQ(stars[1].OwnFlags, 1);
    EXPECT_EQ(stars[2].OwnFlags, 1);
    EXPECT_EQ(stars[3].OwnFlags, 0); // "30" is the unterminated rest
    EXPECT_EQ(stars[4].OwnFlags, 1);
    MarkOwnStars(stars, u"10:1:A;77:3:Nowhere;:5:NoNumber;30:2:B"_s);
    EXPECT_EQ(stars, once);
    MarkOwnStars(stars, QString());
    EXPECT_EQ(stars, once);
}

} // namespace
