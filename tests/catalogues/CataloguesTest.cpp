#include "catalogues/Catalogues.h"
#include "app/AppState.h"
#include "base/Cp1251.h"
#include "base/FieldLimits.h"
#include "support/FakeClock.h"
#include "support/FakeTransport.h"
#include "support/HostileText.h"
#include "support/ScriptedPrompts.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

QByteArray ReadBytes(const QString &path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void WriteBytes(const QString &path, const QByteArray &bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// A server that names every component and building after its number.
class CataloguesTest : public ::testing::Test {
protected:
    CataloguesTest() : state(clock, prompts), server(InstallFakeTransport(state)) {
        ServeNames(server);
        state.DataFolder = folder.path() + u'/';
    }

    static void ServeNames(FakeTransport &t) {
        t.Answer = [](const QString &url) -> QString {
            static const QRegularExpression ask(u"[?&](ki|si)=(-?\\d+)$"_s);
            const QRegularExpressionMatch m = ask.match(url);
            if (!m.hasMatch())
                return QString();
            const QString kind = m.captured(1) == u"ki"_s ? u"Деталь "_s : u"Здание "_s;
            return u"er=0&"_s + m.captured(1) + u'=' + m.captured(2) + u'#' + kind + m.captured(2) +
                   u"#Описание "_s + m.captured(2) + u"#extra"_s;
        };
    }
    qsizetype Asked(const QString &parameters) const {
        return server.GameParameters().count(parameters);
    }

    QTemporaryDir folder;
    FakeClock clock;
    ScriptedPrompts prompts;
    AppState state;
    FakeTransport &server;
};

TEST_F(CataloguesTest, lookup_asks_once_and_keeps_the_answer) {
    const CatalogueInfo first = LookupComponent(state, state.Channel, 3);
    const CatalogueInfo again = LookupComponent(state, state.Channel, 3);

    EXPECT_EQ(first.Name, u"Деталь 3"_s);
    EXPECT_EQ(first.Description, u"Описание 3"_s);
    EXPECT_EQ(again.Name, first.Name);
    EXPECT_EQ(Asked(u"ki=3"_s), 1);
    EXPECT_EQ(state.ComponentCatalogue.Entry(3), u"3#Деталь 3#Описание 3#extra"_s)
        << "the entry is the answer value as received";
}

TEST_F(CataloguesTest, number_0_is_never_asked_and_numbers_beyond_150_always) {
    EXPECT_EQ(LookupComponent(state, state.Channel, 0).Name, QString());
    EXPECT_EQ(LookupBuilding(state, state.Channel, 0).Name, QString());
    EXPECT_TRUE(server.Calls.empty());

    EXPECT_EQ(LookupComponent(state, state.Channel, 151).Name, u"Деталь 151"_s);
    LookupComponent(state, state.Channel, 151);
    EXPECT_EQ(Asked(u"ki=151"_s), 2);
    LookupBuilding(state, state.Channel, -1);
    LookupBuilding(state, state.Channel, -1);
    EXPECT_EQ(Asked(u"si=-1"_s), 2);
}

TEST_F(CataloguesTest, entry_naming_another_number_is_replaced_by_the_answer) {
    state.ComponentCatalogue.SetEntry(3, u"4#Чужое#из другой строки"_s);
    state.ComponentCatalogue.SetEntry(5, u"5#Своё#верное"_s);

    EXPECT_EQ(LookupComponent(state, state.Channel, 3).Name, u"Деталь 3"_s);
    EXPECT_EQ(LookupComponent(state, state.Channel, 5).Name, u"Своё"_s);

    EXPECT_EQ(server.GameParameters(), QStringList{u"ki=3"_s});
    EXPECT_EQ(state.ComponentCatalogue.Entry(3), u"3#Деталь 3#Описание 3#extra"_s);
}

TEST_F(CataloguesTest, empty_answer_is_stored_empty_and_asked_again) {
    server.Route(u"ki=7$"_s, u"er=0&ki="_s);

    EXPECT_EQ(LookupComponent(state, state.Channel, 7).Name, QString());
    EXPECT_EQ(LookupComponent(state, state.Channel, 7).Description, QString());

    EXPECT_EQ(Asked(u"ki=7"_s), 2);
    EXPECT_EQ(state.ComponentCatalogue.Entry(7), QString());
}

TEST_F(CataloguesTest, components_and_buildings_are_separate_catalogues) {
    EXPECT_EQ(LookupBuilding(state, state.Channel, 3).Name, u"Здание 3"_s);
    EXPECT_EQ(LookupComponent(state, state.Channel, 3).Name, u"Деталь 3"_s);
    EXPECT_EQ(server.GameParameters(), (QStringList{u"si=3"_s, u"ki=3"_s}));
}

TEST_F(CataloguesTest, components_go_to_buildlist_and_buildings_to_cmplist) {
    LookupComponent(state, state.Channel, 3);
    LookupComponent(state, state.Channel, 150);
    LookupBuilding(state, state.Channel, 7);

    SaveCatalogues(state, state);

    const QByteArray components = ReadBytes(state.DataFolder + u"Buildlist.txt"_s);
    const QList<QByteArray> pieces = components.split('\n');
    ASSERT_EQ(components.count("\r\n"), 149) << "no line break after the last entry";
    EXPECT_FALSE(components.endsWith("\r\n"));
    ASSERT_EQ(pieces.size(), 150);
    EXPECT_EQ(pieces[2], EncodeCp1251(u"3#Деталь 3#Описание 3#extra\r"_s)) << "Windows-1251";
    EXPECT_EQ(pieces[149], EncodeCp1251(u"150#Деталь 150#Описание 150#extra"_s));
    for (int k : {0, 1, 3, 100, 148})
        EXPECT_EQ(pieces[k], "\r");

    const QByteArray buildings = ReadBytes(state.DataFolder + u"Cmplist.txt"_s);
    EXPECT_EQ(buildings.count("\r\n"), 149);
    EXPECT_EQ(buildings.split('\n')[6], EncodeCp1251(u"7#Здание 7#Описание 7#extra\r"_s));
    EXPECT_FALSE(buildings.contains("Деталь"));
}

TEST_F(CataloguesTest, next_start_restores_both_catalogues) {
    LookupComponent(state, state.Channel, 3);
    LookupComponent(state, state.Channel, 150);
    LookupBuilding(state, state.Channel, 7);
    SaveCatalogues(state, state);

    FakeClock clock2;
    ScriptedPrompts prompts2;
    AppState next(clock2, prompts2);
    FakeTransport &server2 = InstallFakeTransport(next);
    next.DataFolder = state.DataFolder;
    LoadCatalogues(next, next);

    EXPECT_EQ(LookupComponent(next, next.Channel, 3).Name, u"Деталь 3"_s);
    EXPECT_EQ(LookupComponent(next, next.Channel, 150).Description, u"Описание 150"_s);
    EXPECT_EQ(LookupBuilding(next, next.Channel, 7).Name, u"Здание 7"_s);
    EXPECT_TRUE(server2.Calls.empty());
}

TEST_F(CataloguesTest, first_start_creates_two_empty_files) {
    LoadCatalogues(state, state);

    for (const QString &name : {u"Buildlist.txt"_s, u"Cmplist.txt"_s}) {
        QFile f(state.DataFolder + name);
        EXPECT_TRUE(f.exists()) << name.toStdString();
        EXPECT_EQ(f.size(), 0);
    }
    EXPECT_EQ(LookupComponent(state, state.Channel, 9).Name, u"Деталь 9"_s);
}

TEST_F(CataloguesTest, load_takes_the_first_150_pieces) {
    QByteArrayList pieces;
    for (int k = 1; k <= 152; ++k)
        pieces << QByteArray::number(k) + "#N" + QByteArray::number(k);
    WriteBytes(state.DataFolder + u"Buildlist.txt"_s, pieces.join("\r\n"));
    WriteBytes(state.DataFolder + u"Cmplist.txt"_s, "\r\n2#" + EncodeCp1251(u"Шахта"_s));

    LoadCatalogues(state, state);

    EXPECT_EQ(state.ComponentCatalogue.Entry(1), u"1#N1"_s);
    EXPECT_EQ(state.ComponentCatalogue.Entry(150), u"150#N150"_s);
    EXPECT_EQ(state.BuildingCatalogue.Entry(1), QString());
    EXPECT_EQ(state.BuildingCatalogue.Entry(2), u"2#Шахта"_s);
    EXPECT_EQ(state.BuildingCatalogue.Entry(3), QString());
}

TEST(CatalogueTableTest, an_entry_is_kept_cut_and_clean_so_the_file_keeps_its_150_lines) {
    // The entry's own "#" parts stay; only the file's line breaks and other control
    // characters go, and the name and the description are cut to their bounds.
    QString hostile = EveryControlAndSeparator();
    hostile.remove(u'#');
    const QString name = hostile + QString(200, u'n');
    const QString description = hostile + QString(5000, u'd');
    CatalogueTable table;
    table.SetEntry(3, u"3#"_s + name + u'#' + description + u"#extra#"_s);
    table.SetEntry(4, u"4#Шахта"_s);

    const QString kept = table.Entry(3);
    EXPECT_EQ(kept, u"3#"_s + StoredField(name, FieldLimits::ItemName, {}) + u'#' +
                        StoredField(description, FieldLimits::ItemDescription, {}) + u"#extra#"_s);
    EXPECT_EQ(table.Entry(4), u"4#Шахта"_s);

    const QString file = table.FileText();
    EXPECT_EQ(file.count(u"\r\n"_s), CatalogueSlots - 1);
    CatalogueTable back;
    back.SetFileText(DecodeCp1251(EncodeCp1251(file)));
    EXPECT_EQ(back.Entry(3), kept);
    EXPECT_EQ(back.Entry(4), u"4#Шахта"_s);
    EXPECT_EQ(back.FileText(), file);

    // However long the entry, the number leads and the whole stays within its bound.
    table.SetEntry(5, u"5#"_s + QString(1 << 20, u'#'));
    EXPECT_TRUE(table.Entry(5).startsWith(u"5#"_s));
    EXPECT_EQ(table.Entry(5).size(), FieldLimits::CatalogueEntry);
}

} // namespace
