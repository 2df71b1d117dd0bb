#include "exchange/MapText.h"

#include "base/Cp1251.h"
#include "support/ScriptedPrompts.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

class MapTextTest : public ::testing::Test {
protected:
    QString File(const QString &text) {
        const QString path = dir.filePath(u"map%1.txt"_s.arg(++files));
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(EncodeCp1251(text));
        return path;
    }

    QTemporaryDir dir;
    ScriptedPrompts prompts;
    int files = 0;
};

} // namespace

TEST_F(MapTextTest, only_the_exact_upper_case_marker_makes_map_text) {
    EXPECT_FALSE(IsNotMapText(prompts, File(u"[TORVEK'S MAP]\r\n1000:57:Vega:980-455;"_s)));
    EXPECT_TRUE(IsNotMapText(prompts, File(u"[torvek's map]\r\n1000:57:Vega:980-455;"_s)));
    EXPECT_TRUE(IsNotMapText(prompts, File(u"[TORVEK'S MAP] \r\n"_s)));
    EXPECT_TRUE(prompts.Boxes.empty());
    EXPECT_TRUE(IsNotMapText(prompts, dir.filePath(u"missing.txt"_s)));
    EXPECT_EQ(prompts.Texts(), QStringList{u"Нет доступа к файлу!"_s});
}

TEST_F(MapTextTest, the_body_becomes_star_lines_with_own_flags_0) {
    struct Case {
        QString body;
        QString lines;
    } cases[] = {
        {u"1000:57:Vega:980-455;0100:58:Deneb:1020-470;"_s,
         u"True:False:0:0:57:Vega:980:455:0\r\nFalse:True:0:0:58:Deneb:1020:470:0\r\n"_s},
        // The unterminated last entry is no entry.
        {u"1000:57:Vega:980-455;0100:58:Deneb:1020-470"_s,
         u"True:False:0:0:57:Vega:980:455:0\r\n"_s},
        {u"12:5:Короткие флаги:1-2;"_s, u"True:False:0:0:5:Короткие флаги:1:2:0\r\n"_s},
        {u"0021:7:Red:3-4;"_s, u"False:False:2:1:7:Red:3:4:0\r\n"_s},
        {QString(), QString()},
    };
    for (const Case &c : cases) {
        prompts.Boxes.clear();
        EXPECT_EQ(ConvertMapText(prompts, File(MapTextMarker + u"\r\n"_s + c.body)), c.lines)
            << c.body.toStdString();
        EXPECT_TRUE(prompts.Boxes.empty());
    }
}

TEST_F(MapTextTest, empty_entries_are_skipped_after_one_message) {
    EXPECT_EQ(ConvertMapText(prompts, File(MapTextMarker + u"\r\n;;1000:57:Vega:980-455;;;"_s)),
              u"True:False:0:0:57:Vega:980:455:0\r\n"_s);
    EXPECT_EQ(prompts.Texts(), QStringList{u"Сбой информации"_s});
}

TEST_F(MapTextTest, a_wrong_marker_or_an_unreadable_entry_gives_nothing) {
    EXPECT_EQ(ConvertMapText(prompts, File(u"MAP\r\n1000:57:Vega:980-455;"_s)), std::nullopt);
    EXPECT_EQ(prompts.Texts(), QStringList{u"Неверный формат файла"_s});
    prompts.Boxes.clear();
    const QString broken[] = {u"1000:57:Vega;"_s, u"1000:57:Vega:980;"_s,
                              u"1000:99999999999:Vega:1-2;"_s};
    for (const QString &body : broken) {
        prompts.Boxes.clear();
        EXPECT_EQ(ConvertMapText(prompts, File(MapTextMarker + u"\r\n"_s + body)), std::nullopt)
            << body.toStdString();
        ASSERT_EQ(prompts.Boxes.size(), 1u);
        EXPECT_TRUE(prompts.Boxes[0].Text.contains(u"повреждён"_s));
    }
}

TEST_F(MapTextTest, a_line_break_inside_a_name_cannot_split_the_star_line) {
    EXPECT_EQ(MapTextBodyToStarLines(u"1000:57:Ve\r\nga:980-455;"_s),
              u"True:False:0:0:57:Ve  ga:980:455:0\r\n"_s);
}
