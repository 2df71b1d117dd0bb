#include "base/Cp1251.h"
#include "base/FieldLimits.h"
#include "starmap/MapRefresh.h"
#include "starmap/StarCatalogue.h"
#include "support/HostileText.h"

#include <QStringList>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Every place a star name comes from keeps it as StoredStarName has it: the server's star
// list, "Maplist.txt", and the catalogue written back.
TEST(StarNameBounds, a_name_from_the_server_or_the_file_keeps_its_first_64_characters) {
    const QString huge = QString(1'000'000, u'V');
    const QString list = u"1000:57:"_s + huge + u":980-455;"_s;
    const StarListParse parsed = ParseStarListValue(list);
    ASSERT_FALSE(parsed.Malformed);
    ASSERT_EQ(parsed.Stars.Count(), 1);
    EXPECT_EQ(parsed.Stars[1].Name, QString(FieldLimits::StarName, u'V'));
    EXPECT_EQ(parsed.Stars[1].X, 980);

    const QString file = u"True:False:0:0:57:"_s + huge + u"\u0000x:980:455:1\r\n"_s;
    const StarCatalogue loaded = ParseMapList(file);
    ASSERT_EQ(loaded.Count(), 1);
    EXPECT_EQ(loaded[1].Name, QString(FieldLimits::StarName, u'V'));
    EXPECT_EQ(loaded[1].OwnFlags, 1);
}

TEST(StarNameBounds, a_catalogue_written_reads_back_to_its_cleaned_records) {
    // Each name holds every separator and control character; the stars behind must keep
    // their own lines and fields.
    const QString hostile = EveryControlAndSeparator() + QString(100, u'x');
    StarCatalogue stars;
    for (qint32 i = 1; i <= 3; ++i) {
        StarRecord s;
        s.Explored = i == 2;
        s.Number = 100 + i;
        s.Name = hostile.mid(i);
        s.X = i;
        s.Y = -i;
        s.OwnFlags = i % 2;
        stars.Append(s);
    }
    StarRecord plain;
    plain.Number = 2218650;
    plain.Name = u"Вега"_s;
    stars.Append(plain);

    StarCatalogue cleaned = stars;
    for (qint32 i = 1; i <= cleaned.UpperBound(); ++i) {
        cleaned.SetName(i, StoredStarName(cleaned.Name(i)));
        EXPECT_TRUE(IsStoredForm(cleaned.Name(i), FieldLimits::StarName, u":"_s))
            << cleaned.Name(i).toString().toStdString();
    }
    EXPECT_EQ(cleaned[4].Name, u"Вега"_s);

    const QString written = MapListText(stars);
    EXPECT_EQ(MapListLineCount(written), 4);
    for (const QString &line : written.split(u"\r\n"_s).mid(0, 4))
        EXPECT_EQ(line.count(u':'), 8) << line.toStdString();
    int failures = 0;
    const StarCatalogue back = ParseMapList(DecodeCp1251(EncodeCp1251(written)), [&](qint32) {
        ++failures;
        return true;
    });
    EXPECT_EQ(failures, 0);
    EXPECT_EQ(back, cleaned);
    EXPECT_EQ(MapListText(back), written);
}

} // namespace
