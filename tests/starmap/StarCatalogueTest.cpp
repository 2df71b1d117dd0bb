#include "StarmapFakes.h"

#include "app/AppState.h"
#include "base/Cp1251.h"
#include "base/DataFile.h"
#include "base/RuntimeErrors.h"
#include "starmap/StarCatalogue.h"
#include "support/FakeClock.h"
#include "support/FileSupport.h"
#include "support/ScriptedPrompts.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <limits>
#include <random>
#include <sys/resource.h>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString LoadQuestion = u"Продолжить загрузку карты?"_s;
const QString SaveQuestion = u"Повторить сохранение карты?"_s;
const QString MapErrorTitle = u"Ошибка карты"_s;

StarRecord star(qint32 number, const QString &name, qint32 x, qint32 y, bool beacon = false) {
    StarRecord s;
    s.Number = number;
    s.Name = name;
    s.X = x;
    s.Y = y;
    s.Beacon = beacon;
    return s;
}

StarCatalogue catalogueOf(std::initializer_list<StarRecord> stars) {
    StarCatalogue c;
    for (const StarRecord &s : stars)
        c.Append(s);
    return c;
}

class MapFileTest : public ::testing::Test {
protected:
    MapFileTest() : state(clock, prompts) {
        state.DataFolder = dir.path() + u'/';
        state.frmLoadSave = &window;
    }

    QString mapPath() const { return state.DataFolder + u"Maplist.txt"_s; }
    void writeMap(const QByteArray &bytes) {
        QFile f(mapPath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QByteArray readMap() const {
        QFile f(mapPath());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }

    QTemporaryDir dir;
    FakeClock clock;
    ScriptedPrompts prompts;
    RecordingProgressWindow window;
    AppState state;
};

TEST_F(MapFileTest, save_then_load_gives_back_the_records) {
    StarRecord vega = star(57, u"Vega"_s, 980, 455);
    vega.Explored = true;
    vega.StarKind = 1;
    vega.OwnFlags = 1;
    StarRecord other = star(-3, u"Звезда Ё"_s, -120, 2147483647, true);
    other.Marker = 4;
    other.StarKind = 255;
    state.StarList = catalogueOf({vega, other});

    SaveMapList(state, state.settings(), state.services());
    // The file is Windows-1251 with CR LF after every line, the last one included.
    EXPECT_EQ(readMap(), "True:False:1:0:57:Vega:980:455:1\r\n" +
                             EncodeCp1251(u"False:True:255:4:-3:Звезда Ё:-120:2147483647:0\r\n"));
    EXPECT_EQ(window.Shown, QStringList{u"Сохранение карты:|Сохранение данных карты:"_s});

    state.StarList = StarCatalogue();
    LoadMapList(state, state.settings(), state.services());
    EXPECT_EQ(state.StarList, catalogueOf({vega, other}));
    EXPECT_TRUE(prompts.Reports.empty());
    EXPECT_EQ(window.Shown.last(), u"Загрузка карты:|Загрузка данных карты:"_s);
    EXPECT_EQ(window.Closes, 0); // the star details step closes it
    EXPECT_FALSE(window.MapStars.Fills.empty());
}

TEST_F(MapFileTest, a_missing_or_empty_file_is_an_empty_map_without_the_window) {
    state.StarList = catalogueOf({star(1, u"Old"_s, 1, 1)});
    LoadMapList(state, state.settings(), state.services());
    EXPECT_TRUE(state.StarList.IsEmpty());
    EXPECT_EQ(state.StarList.UpperBound(), 0);
    EXPECT_EQ(state.StarList[0], StarRecord());
    EXPECT_EQ(readMap(), QByteArray()); // the missing file was created empty
    LoadMapList(state, state.settings(), state.services());
    EXPECT_TRUE(state.StarList.IsEmpty());
    EXPECT_TRUE(window.Shown.isEmpty());
    EXPECT_TRUE(prompts.Boxes.empty());
}

TEST_F(MapFileTest, saving_no_stars_writes_an_empty_file) {
    writeMap("True:False:1:0:57:Vega:980:455:1\r\n");
    SaveMapList(state, state.settings(), state.services());
    EXPECT_EQ(readMap(), QByteArray());
}

TEST_F(MapFileTest, a_last_line_without_cr_lf_is_not_loaded) {
    writeMap("True:False:0:0:1:A:1:2:0\r\nTrue:False:0:0:2:B:3:4:0");
    LoadMapList(state, state.settings(), state.services());
    ASSERT_EQ(state.StarList.Count(), 1);
    EXPECT_EQ(state.StarList[1].Name, u"A"_s);
}

TEST_F(MapFileTest, an_eight_field_line_asks_once_and_loads_the_star_without_its_flags) {
    writeMap("True:True:0:1:7:Short:5:6\r\nFalse:False:0:0:8:Next:7:8:1\r\n");
    prompts.Answers = {PromptAnswer::Yes};
    LoadMapList(state, state.settings(), state.services());

    ASSERT_EQ(prompts.Reports.size(), 1u);
    EXPECT_EQ(prompts.Reports[0].TitleLine, u"Ошибка загрузки карты [5]"_s);
    // An empty line after "Ошибочная строка:", then the runtime part.
    EXPECT_TRUE(prompts.Reports[0].Body.contains(u"Ошибочная строка:\r\n\r\nОшибка рантайм: 9"_s));
    ASSERT_EQ(prompts.Boxes.size(), 1u);
    EXPECT_EQ(prompts.Boxes[0].Text, LoadQuestion);
    EXPECT_EQ(prompts.Boxes[0].Title, MapErrorTitle);
    EXPECT_EQ(prompts.Boxes[0].Buttons, PromptButtons::YesNo);

    ASSERT_EQ(state.StarList.Count(), 2);
    StarRecord expected = star(7, u"Short"_s, 5, 6, true);
    expected.Explored = true;
    expected.Marker = 1;
    EXPECT_EQ(state.StarList[1], expected);
    EXPECT_EQ(state.StarList[2].Name, u"Next"_s);
    EXPECT_EQ(state.StarList[2].OwnFlags, 1);
}

TEST_F(MapFileTest, a_kind_of_300_fails_that_field_only) {
    writeMap("True:False:300:0:9:Big:10:20:0\r\n");
    prompts.Answers = {PromptAnswer::Yes};
    LoadMapList(state, state.settings(), state.services());
    ASSERT_EQ(prompts.Reports.size(), 1u);
    EXPECT_TRUE(prompts.Reports[0].Body.contains(u"Ошибка рантайм: 6"_s));
    ASSERT_EQ(state.StarList.Count(), 1);
    EXPECT_EQ(state.StarList[1].StarKind, 0);
    EXPECT_EQ(state.StarList[1].Number, 9);
    EXPECT_EQ(state.StarList[1].Y, 20);
}

TEST_F(MapFileTest, no_ends_the_load_and_leaves_the_rest_blank) {
    writeMap("True:False:0:0:1:A:1:2:0\r\nmaybe:False:0:0:2:B:3:4:0\r\n"
             "True:False:0:0:3:C:5:6:0\r\n");
    prompts.Answers = {PromptAnswer::No};
    LoadMapList(state, state.settings(), state.services());
    EXPECT_EQ(prompts.Reports.size(), 1u);
    ASSERT_EQ(state.StarList.Count(), 3);
    EXPECT_EQ(state.StarList[1].Name, u"A"_s);
    EXPECT_EQ(state.StarList[2], StarRecord()); // stopped at its first field
    EXPECT_EQ(state.StarList[3], StarRecord());
}

TEST_F(MapFileTest, a_load_ended_half_way_never_cuts_the_file_at_close) {
    const QByteArray file = "True:False:0:0:1:A:1:2:0\r\nmaybe:False:0:0:2:B:3:4:0\r\n"
                            "True:False:0:0:3:C:5:6:0\r\n";
    writeMap(file);
    prompts.Answers = {PromptAnswer::No};
    LoadMapList(state, state.settings(), state.services());
    SaveMapList(state, state.settings(), state.services());
    EXPECT_EQ(readMap(), file);

    // A catalogue that replaced the partial one is saved as usual.
    state.StarList = catalogueOf({star(7, u"New"_s, 1, 1)});
    state.MapListPartial = false;
    SaveMapList(state, state.settings(), state.services());
    EXPECT_EQ(readMap(), QByteArray("False:False:0:0:7:New:1:1:0\r\n"));
}

TEST(MapListText, reads_flags_and_numbers_leniently) {
    struct Case {
        const char16_t *line;
        bool explored;
        qint32 number;
        qint32 x;
        int failures;
    };
    const Case cases[] = {
        {u"true:0:0:0:1:N:0:0:0", true, 1, 0, 0},
        {u"FALSE:0:0:0:1:N:0:0:0", false, 1, 0, 0},
        {u"-1:0:0:0:1:N:0:0:0", true, 1, 0, 0},
        {u" 2 :0:0:0:1:N:0:0:0", true, 1, 0, 0},
        {u"yes:0:0:0:1:N:0:0:0", false, 1, 0, 1},
        {u":0:0:0:1:N:0:0:0", false, 1, 0, 1},
        {u"0:0:0:0: 12 :N:2.5:0:0", false, 12, 2, 0},
        {u"0:0:0:0:abc:N:3.5:0:0", false, 0, 4, 0},
        {u"0:0:0:0:&H10:N:-7:0:0", false, 16, -7, 0},
        {u"0:0:0:0:2147483648:N:1e3:0:0", false, 0, 1000, 1},
    };
    for (const Case &c : cases) {
        int failures = 0;
        const QString text = QString::fromUtf16(c.line) + u"\r\n"_s;
        const StarCatalogue stars =
            ParseMapList(text, [&failures](qint32) { return ++failures, true; });
        SCOPED_TRACE(QString::fromUtf16(c.line).toStdString());
        ASSERT_EQ(stars.Count(), 1);
        EXPECT_EQ(stars[1].Explored, c.explored);
        EXPECT_EQ(stars[1].Number, c.number);
        EXPECT_EQ(stars[1].X, c.x);
        EXPECT_EQ(failures, c.failures);
    }
}

TEST(MapListText, shows_progress_once_per_percent) {
    QString text;
    for (int i = 0; i < 400; ++i)
        text += u"0:0:0:0:1:N:0:0:0\r\n"_s;
    std::vector<int> percents;
    ParseMapList(text, {}, [&percents](quint8 p) { percents.push_back(p); });
    ASSERT_EQ(percents.size(), 101u);
    EXPECT_EQ(percents.front(), 0); // 100 / 400 × 1 = 0.25
    EXPECT_EQ(percents.back(), 100);
}

TEST_F(MapFileTest, a_failed_save_keeps_the_old_file_and_offers_the_retry) {
    writeMap("True:False:0:0:1:Old:1:2:0\r\n");
    StarCatalogue big;
    for (int i = 1; i <= 200; ++i)
        big.Append(star(i, u"Star"_s + QString::number(i), i, i));
    state.StarList = big;

    FileSizeLimit limit(512);
    QByteArray seenDuringReport;
    prompts.DuringReport = [&] {
        seenDuringReport = readMap();
        limit.Lift(); // the user makes room, then answers Yes
    };
    prompts.Answers = {PromptAnswer::Yes};
    SaveMapList(state, state.settings(), state.services());

    EXPECT_EQ(seenDuringReport, "True:False:0:0:1:Old:1:2:0\r\n");
    ASSERT_EQ(prompts.Reports.size(), 1u);
    EXPECT_EQ(prompts.Reports[0].TitleLine, u"Ошибка сохранения карты [6]"_s);
    EXPECT_TRUE(prompts.Reports[0].Body.startsWith(u"Произошла ошибка сохранения карты. \r\n"_s));
    ASSERT_EQ(prompts.Boxes.size(), 1u);
    EXPECT_EQ(prompts.Boxes[0].Text, SaveQuestion);
    EXPECT_EQ(prompts.Boxes[0].Title, MapErrorTitle);
    EXPECT_EQ(ParseMapList(DecodeCp1251(readMap())), big);
    // No temporary file is left behind.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{u"Maplist.txt"_s});
}

TEST_F(MapFileTest, no_after_a_failed_save_keeps_the_old_file) {
    writeMap("True:False:0:0:1:Old:1:2:0\r\n");
    StarCatalogue big;
    for (int i = 1; i <= 200; ++i)
        big.Append(star(i, u"Star"_s, i, i));
    state.StarList = big;
    {
        FileSizeLimit limit(512);
        prompts.Answers = {PromptAnswer::No};
        SaveMapList(state, state.settings(), state.services());
    }
    EXPECT_EQ(prompts.Reports.size(), 1u);
    EXPECT_EQ(readMap(), "True:False:0:0:1:Old:1:2:0\r\n");
}

TEST(StarLookups, nearest_beacon_keeps_its_best_distance_rounded) {
    // From (0, 0): the first beacon lies 10.44 away (best becomes 10), the second 10.20; it
    // is nearer, but not nearer than 10.
    const StarCatalogue stars = catalogueOf(
        {star(1, u"Near"_s, 1, 1), star(2, u"A"_s, 10, 3, true), star(3, u"B"_s, 10, 2, true)});
    EXPECT_EQ(NearestBeacon(stars, 0, 0), 2);
    const StarCatalogue swapped =
        catalogueOf({star(3, u"B"_s, 10, 2, true), star(2, u"A"_s, 10, 3, true)});
    EXPECT_EQ(NearestBeacon(swapped, 0, 0), 1);
    EXPECT_EQ(NearestBeacon(catalogueOf({star(1, u"Far"_s, 200000, 0, true)}), 0, 0), 0);
    EXPECT_EQ(NearestBeacon(StarCatalogue(), 0, 0), 0);
}

TEST(StarLookups, distance_and_number) {
    const StarCatalogue stars =
        catalogueOf({star(5, u"A"_s, 3, 4), star(8, u"B"_s, 10, 2), star(5, u"C"_s, 0, 0)});
    EXPECT_EQ(StarDistance(stars, 0, 0, 1), 5);
    EXPECT_EQ(StarDistance(stars, 0, 0, 2), 10); // 10.198
    EXPECT_EQ(StarDistance(stars, 0, 0, 9), 0);
    EXPECT_EQ(StarDistance(catalogueOf({star(1, u"Edge"_s, -2147483647 - 1, 0)}), 2147483647, 0, 1),
              2147483647);
    EXPECT_EQ(FindStarByNumber(stars, 5), 1);
    EXPECT_EQ(FindStarByNumber(stars, 8), 2);
    EXPECT_EQ(FindStarByNumber(stars, 6), 0);
    EXPECT_EQ(FindStarByNumber(StarCatalogue(), 0), 0); // the blank record is not a star
}

// The catalogue is copied as the map section copies it: a copy shares the stars until one
// side changes, and a change of one never shows in the other.
TEST(StarCatalogue, a_copy_shares_the_stars_until_one_side_changes) {
    StarCatalogue list = catalogueOf({star(1, u"Vega"_s, 10, 20), star(2, u"Deneb"_s, 30, 40)});
    const StarCatalogue map = list;
    EXPECT_EQ(map.Name(1).data(), list.Name(1).data()); // one buffer of names for both
    list.SetName(1, u"Вега"_s);
    list.SetOwnFlags(2, 1);
    EXPECT_EQ(map[1], star(1, u"Vega"_s, 10, 20));
    EXPECT_EQ(map.OwnFlags(2), 0);
    EXPECT_EQ(list.Name(1), u"Вега"_s);
    EXPECT_FALSE(map == list);
    StarRecord deneb = star(2, u"Deneb"_s, 30, 40);
    deneb.OwnFlags = 1;
    EXPECT_EQ(list[2], deneb);
}

TEST(StarCatalogue, names_replaced_again_and_again_keep_their_buffer_small) {
    StarCatalogue stars(3);
    for (int round = 0; round < 20000; ++round)
        stars.SetName(1 + round % 3, u"Звезда номер %1"_s.arg(round));
    EXPECT_EQ(stars.Name(1), u"Звезда номер 19998"_s);
    EXPECT_EQ(stars.Name(2), u"Звезда номер 19999"_s);
    EXPECT_EQ(stars.Name(3), u"Звезда номер 19997"_s);
    EXPECT_EQ(stars.Name(0), u""_s);
    EXPECT_LT(stars.MemoryBytes(), 64u * 1024);
}

// ForEachIn gives the stars that pass the test in catalogue order, however the box narrows
// them down through the grid: boxes inside, across and beyond the stars, unbounded ones, on
// a catalogue with stars on one point and at the ends of the numbers.
TEST(StarCatalogue, stars_in_a_box_come_in_catalogue_order_as_a_test_of_every_star_gives) {
    std::mt19937 rng(3);
    StarCatalogue stars;
    for (int i = 0; i < 20000; ++i) {
        StarRecord s;
        s.X = int(rng() % 2001) - 1000;
        s.Y = int(rng() % 1001) - 500;
        if (i % 7 == 0)
            s.X = s.Y = 0;
        stars.Append(s);
    }
    const auto check = [&](const MapBox &box) {
        SCOPED_TRACE(std::to_string(box.Left) + " " + std::to_string(box.Top) + " " +
                     std::to_string(box.Right) + " " + std::to_string(box.Bottom));
        const auto inside = [&](qint32 x, qint32 y) {
            return x >= box.Left && x <= box.Right && y >= box.Top && y <= box.Bottom;
        };
        std::vector<qint32> expected, found;
        for (qint32 i = 1; i <= stars.UpperBound(); ++i)
            if (inside(stars.X(i), stars.Y(i)))
                expected.push_back(i);
        stars.ForEachIn(box, inside, [&](qint32 i) {
            found.push_back(i);
            return true;
        });
        EXPECT_EQ(found, expected);
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (const MapBox &box :
         {MapBox{-10, -10, 10, 10}, MapBox{0, 0, 0, 0}, MapBox{-1000, -500, -990, -490},
          MapBox{995, 495, 5000, 5000}, MapBox{-5000, -5000, 5000, 5000},
          MapBox{-200.5, -3.25, 321.75, 47.5}, MapBox{2000, 0, 3000, 10}, MapBox{10, 10, -10, -10},
          MapBox{nan, -10, 10, 10}}) {
        check(box);
    }
    // Stopping ends the visits.
    int visits = 0;
    stars.ForEachIn(
        MapBox{-5000, -5000, 5000, 5000}, [](qint32, qint32) { return true; },
        [&](qint32) { return ++visits < 3; });
    EXPECT_EQ(visits, 3);
    // Stars at the ends of the numbers.
    StarRecord far;
    far.X = std::numeric_limits<qint32>::min();
    far.Y = std::numeric_limits<qint32>::max();
    stars.Append(far);
    check(MapBox{-10, -10, 10, 10});
    check(MapBox{-2147483648.0, 2147483000.0, -2147483000.0, 2147483647.0});
}

} // namespace

TEST_F(MapFileTest, an_empty_data_folder_never_means_the_current_directory) {
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    state.DataFolder.clear();
    state.StarList = catalogueOf({star(1, u"Sol"_s, 10, 20)});
    SaveMapList(state, state.settings(), state.services());
    LoadMapList(state, state.settings(), state.services());
    QByteArray bytes;
    const qint32 read = ReadDataFile(u"Maplist.txt"_s, bytes);
    const qint32 written = ReplaceDataFile(u"Maplist.txt"_s, "x");
    const QStringList left = QDir(dir.path()).entryList(QDir::Files);
    QDir::setCurrent(before);

    EXPECT_EQ(read, RuntimeError::PathNotFound);
    EXPECT_EQ(written, RuntimeError::PathNotFound);
    EXPECT_TRUE(left.isEmpty()) << left.join(u' ').toStdString();
    EXPECT_EQ(state.StarList.Count(), 1); // nothing was loaded over it
    EXPECT_TRUE(prompts.Boxes.empty());
    EXPECT_TRUE(prompts.Reports.empty());
}
