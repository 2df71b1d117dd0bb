/*
 * Exercises the exchange of the star map and the planet details between the player's own state and
 * files, in both directions. Run() chains the two steps: GetExchangeData reads the source and,
 * only if that succeeds, PutExchangeData writes the target. The fixture holds three stars, one
 * entry of details, a fake clock and scripted prompts, so that the resulting state and the
 * messages shown can be compared exactly. Tests of refused input copy the state first and expect
 * it unchanged afterwards.
 */
#include "exchange/ImportExport.h"

#include "../starmap/StarmapFakes.h"
#include "app/AppState.h"
#include "exchange/MapArchive.h"
#include "exchange/MapText.h"
#include "starmap/StarInfo.h"
#include "support/FakeClock.h"
#include "support/ScriptedPrompts.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// The flags follow from the number, so that the sample stars differ: 57 is explored, a beacon and
// of kind 0; 58 is unexplored, no beacon and of kind 1; 60 is an unexplored beacon of kind 0.
StarRecord star(qint32 number, const QString &name, qint32 x, qint32 y, qint32 own = 0) {
    StarRecord s;
    s.Number = number;
    s.Name = name;
    s.X = x;
    s.Y = y;
    s.Explored = number % 2 == 1;
    s.Beacon = number % 3 == 0;
    s.StarKind = quint8(number % 3);
    s.OwnFlags = own;
    return s;
}

// Fills only the first planet slot and leaves the others at their defaults. The stamp sets the age
// of the entry, which decides whether an import replaces it.
StarInfoRecord details(qint32 starNumber, float stamp, const QString &nick) {
    StarInfoRecord e;
    e.Star = starNumber;
    e.Stamp = stamp;
    e.PlanetNumber[0] = 1;
    e.Picture[0] = 7;
    e.Atmosphere[0] = 2;
    e.Temperature[0] = 20;
    e.Resource[0] = 3;
    e.OwnerNick[0] = nick;
    e.OwnerRating[0] = 100;
    return e;
}

class ImportExportTest : public ::testing::Test {
protected:
    ImportExportTest() : state(clock, prompts) {
        state.frmLoadSave = &progress;
        state.MainForm = &form;
        state.StarList.Append(star(57, u"Vega"_s, 980, 455, 1));
        state.StarList.Append(star(58, u"Deneb"_s, 1020, 470));
        state.StarList.Append(star(60, u"Альтаир"_s, 1, 2));
        // Append() gives the index of the new entry, which is then filled in place.
        const qint32 i = state.StarInfoList.Append();
        state.StarInfoList[i] = details(57, Now(), u"Вася"_s);
    }

    float Now() const { return StarInfoNow(clock); }
    QString Path(const QString &name) const { return dir.filePath(name); }
    // A file that cannot be opened gives the same empty result as an empty one.
    QByteArray Bytes(const QString &name) const {
        QFile f(Path(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    void WriteFile(const QString &name, const QByteArray &bytes) {
        QFile f(Path(name));
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
    }

    // Gives nothing when the source could not be read; the target is then never touched.
    std::optional<ImportSummary> Run(const ExchangeRequest &request) {
        const std::optional<MapExchangeData> data =
            GetExchangeData(state, state.services(), request);
        if (!data)
            return std::nullopt;
        return PutExchangeData(state, state.services(), request, *data);
    }

    // Sets only the target, leaving the request's defaults to choose the player's own map as the
    // source and a file as the target. Import() turns both round.
    static ExchangeRequest Export(const QString &path, bool compress) {
        ExchangeRequest r;
        r.TargetPath = path;
        r.Compress = compress;
        return r;
    }
    static ExchangeRequest Import(const QString &path) {
        ExchangeRequest r;
        r.FromFile = true;
        r.SourcePath = path;
        r.ToFile = false;
        return r;
    }

    // The clock and the prompts must be declared before the state, because members are built in
    // this order and the state's constructor takes both.
    FakeClock clock;
    ScriptedPrompts prompts;
    AppState state;
    RecordingProgressWindow progress;
    MapSectionForm form;
    QTemporaryDir dir;
};

} // namespace

TEST_F(ImportExportTest, export_writes_two_entries_compressed_or_stored_as_the_box_says) {
    for (const bool compress : {true, false}) {
        const QString name = compress ? u"z.mpc"_s : u"plain.mpc"_s;
        Run(Export(Path(name), compress));
        const QByteArray bytes = Bytes(name);
        // Byte 9 tells whether the entries are compressed, and the 32-bit number at byte 10 is the
        // count of entries: the stars, then the details.
        EXPECT_EQ(bytes[9], compress ? '\1' : '\0');
        EXPECT_EQ(DecodeNumber32(bytes, 10), 2u);
        EXPECT_EQ(ReadArchiveEntry(prompts, Path(name), 1), MapListText(state.StarList));
        EXPECT_EQ(ReadArchiveEntry(prompts, Path(name), 2), StarInfoListText(state.StarInfoList));
        if (!compress) {
            // In a stored archive the text can be seen as it is, with the entry's name directly
            // before its first line.
            const QByteArray firstEntry = "MapData" + MapListLine(state.StarList[1]).toLatin1();
            EXPECT_TRUE(bytes.contains(firstEntry));
        }
    }
    EXPECT_EQ(progress.Shown.first(), u"Загрузка данных карты:|"_s);
    // Each finished export says where it went.
    ASSERT_EQ(prompts.Boxes.size(), 2u);
    EXPECT_EQ(prompts.Boxes[0].Text, u"Карта записана в файл "_s + Path(u"z.mpc"_s));
    EXPECT_EQ(prompts.Boxes[0].Icon, PromptIcon::Information);
    EXPECT_EQ(prompts.Boxes[1].Text, u"Карта записана в файл "_s + Path(u"plain.mpc"_s));
}

TEST_F(ImportExportTest, a_failed_export_tells_only_its_failure) {
    // The folder does not exist, so the file cannot be created. A single box means that no message
    // of success follows the failure.
    Run(Export(Path(u"no-such-folder/map.mpc"_s), true));
    ASSERT_EQ(prompts.Boxes.size(), 1u);
    EXPECT_EQ(prompts.Boxes[0].Text, u"Нет доступа к файлу!"_s);
}

// Each row gives the typed text, the path it stands for and the path an export would use. Blanks
// around the name are dropped, "~" and ".." are resolved, and an export adds ".mpc" only to a name
// that has no extension and is no folder: "  karta " becomes /data/maps/karta.mpc, while
// "../up.txt" stays /data/up.txt.
TEST(ExchangePathTest, a_name_without_a_folder_goes_where_the_file_chooser_opens) {
    const QString folder = u"/data/maps"_s;
    const QString home = QDir::homePath();
    // An absolute path of the machine's own: one that is a folder, one that is not there.
    QTemporaryDir real;
    ASSERT_TRUE(real.isValid());
    // Lies in a folder that exists but is itself not there, so it counts as a file name and gets
    // the extension, unlike the folder itself.
    const QString absent = real.filePath(u"x"_s);
    const struct {
        QString typed, path, exportPath;
    } cases[] = {
        {u"map.mpc"_s, u"/data/maps/map.mpc"_s, u"/data/maps/map.mpc"_s},
        {u"  karta "_s, u"/data/maps/karta"_s, u"/data/maps/karta.mpc"_s},
        {u"sub/karta"_s, u"/data/maps/sub/karta"_s, u"/data/maps/sub/karta.mpc"_s},
        {u"../up.txt"_s, u"/data/up.txt"_s, u"/data/up.txt"_s},
        {absent, absent, absent + u".mpc"_s},
        {real.path(), real.path(), real.path()}, // an existing folder: nothing added
        {u"~/karta"_s, home + u"/karta"_s, home + u"/karta.mpc"_s},
        {u"new/"_s, u"/data/maps/new"_s, u"/data/maps/new"_s}, // a folder: nothing added
        {u"/"_s, u"/"_s, u"/"_s},
        {u" "_s, QString(), QString()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        EXPECT_EQ(ExchangeFilePath(c.typed, folder), c.path);
        EXPECT_EQ(ExportFilePath(c.typed, folder), c.exportPath);
    }
    // The chooser's folder: the last one used, else the home folder.
    EXPECT_EQ(ExchangeFolder(QString()), home);
    EXPECT_EQ(ExchangeFolder(folder), folder);
}

// With no path there is neither a file nor a message, not even one of failure.
TEST_F(ImportExportTest, an_empty_target_path_writes_nothing) {
    Run(Export(QString(), true));
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
    EXPECT_TRUE(prompts.Boxes.empty());
}

TEST_F(ImportExportTest, export_then_import_gives_the_same_map_and_shows_it_at_once) {
    const StarCatalogue before = state.StarList;
    const StarInfoCache detailsBefore = state.StarInfoList;
    Run(Export(Path(u"map.mpc"_s), true));
    // Only the stars are emptied. The import therefore adds all three again, while the details
    // entry is still there and fresh, and is counted as kept.
    state.StarList = StarCatalogue();
    const std::optional<ImportSummary> summary = Run(Import(Path(u"map.mpc"_s)));
    ASSERT_TRUE(summary);
    EXPECT_EQ(state.StarList, before);
    EXPECT_EQ(state.StarInfoList, detailsBefore); // fresh details stay as they were
    EXPECT_EQ(summary->Added, 3);
    EXPECT_EQ(summary->DetailsKept, 1);
    // The map window is told once, by the import; the export before it does not count.
    EXPECT_EQ(form.SetAllStars, 1);
    ASSERT_EQ(prompts.Boxes.size(), 2u); // the export's file, the import's summary
    EXPECT_TRUE(prompts.Boxes[1].Text.contains(u"добавлено: 3"_s));
}

// A map text carries stars only. Star 57 is in both maps but changed, 70 is new, and 58 and 60 are
// missing from the text, which gives one changed, one added and two removed.
TEST_F(ImportExportTest, a_map_text_replaces_the_stars_and_leaves_the_details) {
    WriteFile(u"map.txt"_s, "[TORVEK'S MAP]\r\n1000:57:Vega:980-455;0100:70:New:5-6;");
    const StarInfoCache detailsBefore = state.StarInfoList;
    const std::optional<ImportSummary> summary = Run(Import(Path(u"map.txt"_s)));
    ASSERT_TRUE(summary);
    ASSERT_EQ(state.StarList.Count(), 2);
    EXPECT_EQ(state.StarList[1].OwnFlags, 0);
    EXPECT_EQ(state.StarList[2].Name, u"New"_s);
    EXPECT_EQ(state.StarInfoList, detailsBefore);
    EXPECT_EQ(summary->Added, 1);
    EXPECT_EQ(summary->Changed, 1); // Vega lost its own mark
    EXPECT_EQ(summary->Removed, 2);
}

// Of the three entries present only the one of ten minutes ago is kept. The one of two hours ago
// is too old, and a stamp ahead of the clock counts as stale too. Star 4 has no entry yet and gets
// a new one, so three are refreshed: 2, 3 and 4.
TEST_F(ImportExportTest, imported_details_refill_stale_entries_and_keep_fresh_ones) {
    StarInfoCache cache;
    cache[cache.Append()] = details(1, Now() - 600, u"свежий"_s);      // ten minutes old
    cache[cache.Append()] = details(2, Now() - 7200, u"старый"_s);     // two hours old
    cache[cache.Append()] = details(3, Now() + 100, u"из будущего"_s); // a new month began
    // A line holds five planet slots of eight fields each, divided by ";", then two more numbers,
    // the last of which is the star. Only the first slot has a planet here.
    const QString slots = u"4:9:1:-30:2:Новый:5:0;0:0:0:0:0::0:0;0:0:0:0:0::0:0;0:0:0:0:0::0:0;"
                          u"0:0:0:0:0::0:0;"_s;
    const QString text = u"1;"_s.repeated(0) + slots + u"1;1\r\n"_s + slots + u"1;2\r\n"_s + slots +
                         u"1;3\r\n"_s + slots + u"1;4"_s; // the last line lacks CR LF
    ImportSummary summary;
    MergeStarInfoText(cache, text, Now(), &summary);
    ASSERT_EQ(cache.UpperBound(), 4);
    EXPECT_EQ(cache[1].OwnerNick[0], u"свежий"_s);
    EXPECT_EQ(cache[2].OwnerNick[0], u"Новый"_s);
    EXPECT_EQ(cache[2].Temperature[0], -30);
    // The refilled entry is stamped with the time of the import, not with a number from the text.
    EXPECT_EQ(cache[2].Stamp, Now());
    EXPECT_EQ(cache[3].OwnerNick[0], u"Новый"_s);
    EXPECT_EQ(cache[4].Star, 4);
    EXPECT_EQ(summary.DetailsKept, 1);
    EXPECT_EQ(summary.DetailsRefreshed, 3);
}

// All five slots of star 9 are empty, so its line must not leave an empty entry in the cache; nor
// must the blank line after it.
TEST_F(ImportExportTest, lines_that_say_nothing_about_any_slot_add_nothing) {
    StarInfoCache cache;
    MergeStarInfoText(cache,
                      u"0:0:0:0:0::0:0;0:0:0:0:0::0:0;0:0:0:0:0::0:0;0:0:0:0:0::0:0;"
                      u"0:0:0:0:0::0:0;1815040;9\r\n\r\n"_s,
                      Now());
    EXPECT_TRUE(cache.IsEmpty());
}

TEST_F(ImportExportTest, a_failed_import_changes_nothing) {
    const StarCatalogue before = state.StarList;
    const StarInfoCache detailsBefore = state.StarInfoList;
    // The first star line is complete and only the second is cut short, so an import that stored
    // lines as it read them would already have altered the map.
    MapExchangeData broken{u"True:False:1:0:57:Vega:980:455:1\r\nTrue:False:1\r\n"_s,
                           u"1:2:3:4:5:x:6:7;;;;;1;99\r\n"_s};
    WriteExchangeArchive(prompts, Path(u"broken.mpc"_s), broken, 1);
    QByteArray truncated = Bytes(u"broken.mpc"_s);
    // Losing the last three bytes leaves an archive that starts properly but ends too early.
    WriteFile(u"cut.mpc"_s, truncated.left(truncated.size() - 3));
    WriteFile(u"garbage.txt"_s, "[TORVEK'S MAP]\r\n1000:57:Vega;");
    // The four sources fail in different ways: bad lines, a cut archive, a star without
    // coordinates and a file that is not there. The boxes are cleared each time, so that every
    // failure has to show exactly one message.
    for (const QString &name :
         {u"broken.mpc"_s, u"cut.mpc"_s, u"garbage.txt"_s, u"missing.mpc"_s}) {
        prompts.Boxes.clear();
        EXPECT_FALSE(Run(Import(Path(name)))) << name.toStdString();
        EXPECT_EQ(state.StarList, before) << name.toStdString();
        EXPECT_EQ(state.StarInfoList, detailsBefore) << name.toStdString();
        EXPECT_EQ(prompts.Boxes.size(), 1u) << name.toStdString();
    }
    EXPECT_EQ(form.SetAllStars, 0);
}

// The same empty file is imported twice. Answering No leaves the stars as they were and gives no
// summary; answering Yes goes through and leaves an empty map.
TEST_F(ImportExportTest, an_empty_source_empties_the_own_map_only_when_the_player_agrees) {
    WriteFile(u"empty.mpc"_s, QByteArray());
    const StarCatalogue before = state.StarList;
    prompts.Answers = {PromptAnswer::No};
    EXPECT_FALSE(Run(Import(Path(u"empty.mpc"_s))));
    EXPECT_EQ(state.StarList, before);
    ASSERT_FALSE(prompts.Boxes.empty());
    EXPECT_EQ(prompts.Boxes.back().Default, PromptDefault::No) << "Enter must keep the map";
    prompts.Answers = {PromptAnswer::Yes};
    EXPECT_TRUE(Run(Import(Path(u"empty.mpc"_s))));
    EXPECT_TRUE(state.StarList.IsEmpty());
}

TEST_F(ImportExportTest, a_source_past_the_star_bound_is_refused_with_one_message) {
    // Two million valid star lines unpack from an archive of a few hundred kilobytes; one line
    // of details more than the bound is as many stars too many.
    const QString stars = u"False:False:0:0:7:S:1:1:0\r\n"_s.repeated(2'000'000);
    QString slots;
    // A line has 8 characters, the number and CR LF; with the usual six digits that makes 16, so
    // the string hardly has to grow while it is filled.
    slots.reserve(1'000'001 * 16);
    // The star numbers are all different, so these are details of 1,000,001 stars, one more than
    // allowed.
    for (qint32 i = 1; i <= 1'000'001; ++i)
        slots += u"1;;;;;1;"_s + QString::number(i) + u"\r\n"_s;
    ASSERT_TRUE(WriteExchangeArchive(prompts, Path(u"stars.mpc"_s), {stars, QString()}, 1));
    ASSERT_TRUE(WriteExchangeArchive(prompts, Path(u"details.mpc"_s),
                                     {u"False:False:0:0:1:S:1:1:0\r\n"_s, slots}, 1));
    // The archive stays under a mebibyte, so its size on disk gives no hint of the two million
    // lines in it; the bound has to be kept on what is unpacked.
    EXPECT_LT(Bytes(u"stars.mpc"_s).size(), 1 << 20);
    QByteArray text = "[TORVEK'S MAP]\r\n";
    // Counting from 0 up to and including 1,000,000 gives 1,000,001 stars, one past the bound.
    for (qint32 i = 0; i <= 1'000'000; ++i)
        text += "0000:1:S:1-1;";
    WriteFile(u"stars.txt"_s, text);

    const StarCatalogue before = state.StarList;
    const StarInfoCache detailsBefore = state.StarInfoList;
    struct Case {
        QString File;
        QString Message;
    };
    const Case cases[] = {
        {u"stars.mpc"_s, u"Ошибка: в источнике больше 1000000 звёзд; своя карта не изменена"_s},
        {u"details.mpc"_s,
         u"Ошибка: в источнике больше 1000000 строк сведений о планетах; своя карта не изменена"_s},
        {u"stars.txt"_s,
         u"Файл карты "_s + Path(u"stars.txt"_s) + u" не загружен: в нём больше 1000000 звёзд."_s},
    };
    // Each source passes the bound in its own way and has its own message: too many stars in an
    // archive, too many lines of details, or too many stars in a map text, where the file is
    // named.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.File.toStdString());
        prompts.Boxes.clear();
        EXPECT_FALSE(Run(Import(Path(c.File))));
        ASSERT_EQ(prompts.Boxes.size(), 1u);
        EXPECT_EQ(prompts.Boxes[0].Text, c.Message);
        EXPECT_EQ(state.StarList, before);
        EXPECT_EQ(state.StarInfoList, detailsBefore);
    }
    // None of the refused imports may have told the map window to show new stars.
    EXPECT_EQ(form.SetAllStars, 0);
}

// Imported details are another player's scans: they refill the cache but are no part of the
// history of what this player's client received.
TEST_F(ImportExportTest, an_import_that_refills_details_keeps_no_scans) {
    // The exported file now has details for 57 and 58. The cache is then replaced by one stale
    // entry for 58, so the import refills that one and adds 57, which makes two refreshed.
    state.StarInfoList[state.StarInfoList.Append()] = details(58, Now(), u"Петя"_s);
    Run(Export(Path(u"map.mpc"_s), true));
    state.StarInfoList = StarInfoCache();
    state.StarInfoList[state.StarInfoList.Append()] = details(58, Now() - 7200, u"старый"_s);
    int scans = 0;
    // Counts the calls that report a received scan; the import has to fill the cache without
    // making any.
    state.ScanReceived = [&scans](qint32, const QString &) {
        ++scans;
    };
    const std::optional<ImportSummary> summary = Run(Import(Path(u"map.mpc"_s)));
    ASSERT_TRUE(summary);
    EXPECT_EQ(summary->DetailsRefreshed, 2);
    EXPECT_EQ(state.StarInfoList[state.StarInfoList.Find(58)].OwnerNick[0], u"Петя"_s);
    EXPECT_EQ(scans, 0);
}
