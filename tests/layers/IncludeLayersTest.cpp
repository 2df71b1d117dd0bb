#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QTextStream>

#include <gtest/gtest.h>

#include <map>
#include <set>

using namespace Qt::Literals::StringLiterals;

namespace {

// The folders of src/ from the ground up, each with the folders it may include besides
// itself. The arrows point one way: a folder lower in the table never includes one above it.
// A ui/ folder belongs to the folder it sits in.
const std::vector<std::pair<QString, QStringList>> Layers = {
    {u"base"_s, {}},
    {u"resources"_s, {}},
    {u"components"_s, {u"base"_s}},
    {u"protocol"_s, {u"base"_s, u"components"_s}},
    {u"shell"_s, {u"base"_s, u"components"_s, u"protocol"_s}},
    {u"catalogues"_s, {u"base"_s, u"components"_s, u"protocol"_s}},
    {u"player"_s, {u"base"_s, u"components"_s, u"protocol"_s, u"shell"_s, u"catalogues"_s}},
    {u"production"_s,
     {u"base"_s, u"components"_s, u"protocol"_s, u"shell"_s, u"catalogues"_s, u"player"_s}},
    {u"fleets"_s, {u"base"_s, u"components"_s, u"protocol"_s, u"shell"_s, u"catalogues"_s}},
    {u"starmap"_s,
     {u"base"_s, u"components"_s, u"protocol"_s, u"shell"_s, u"catalogues"_s, u"player"_s,
      u"fleets"_s}},
    {u"exchange"_s, {u"base"_s, u"components"_s, u"protocol"_s, u"shell"_s, u"starmap"_s}},
    {u"messages"_s, {u"base"_s, u"components"_s, u"protocol"_s, u"shell"_s}},
    {u"chat"_s, {u"base"_s, u"components"_s, u"protocol"_s, u"shell"_s}},
    {u"history"_s,
     {u"base"_s, u"components"_s, u"protocol"_s, u"shell"_s, u"player"_s, u"starmap"_s}},
    {u"timeline"_s,
     {u"base"_s, u"components"_s, u"protocol"_s, u"shell"_s, u"catalogues"_s, u"player"_s,
      u"fleets"_s}},
    {u"alerts"_s,
     {u"base"_s, u"components"_s, u"protocol"_s, u"shell"_s, u"catalogues"_s, u"player"_s,
      u"fleets"_s, u"timeline"_s}},
    {u"app"_s, {u"*"_s}},
};

const QString SourceRoot = QStringLiteral(GALVOR_SOURCE_DIR "/src");

struct Include {
    QString File; // relative to src/
    int Line = 0;
    QString Target; // as written
};

// Every quoted include of every source under src/.
std::vector<Include> ReadIncludes() {
    static const QRegularExpression quoted(uR"re(^\s*#\s*include\s*"([^"]+)")re"_s);
    std::vector<Include> out;
    QDirIterator it(SourceRoot, {u"*.h"_s, u"*.cpp"_s}, QDir::Files, QDirIterator::Subdirectories);
    const QDir root(SourceRoot);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
            continue;
        QTextStream in(&file);
        int line = 0;
        while (!in.atEnd()) {
            const QString text = in.readLine();
            ++line;
            const QRegularExpressionMatch m = quoted.match(text);
            if (m.hasMatch())
                out.push_back({root.relativeFilePath(path), line, m.captured(1)});
        }
    }
    return out;
}

QString FolderOf(const QString &path) {
    return path.section(u'/', 0, 0);
}

} // namespace

TEST(IncludeLayersTest, the_table_names_every_folder_of_src_and_only_lower_ones) {
    std::set<QString> seen;
    for (const auto &[folder, allowed] : Layers) {
        for (const QString &lower : allowed) {
            if (lower == u"*"_s)
                continue;
            EXPECT_TRUE(seen.count(lower))
                << folder.toStdString() << " may include " << lower.toStdString()
                << ", which is not below it in the table";
        }
        seen.insert(folder);
    }
    const QStringList folders = QDir(SourceRoot).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    ASSERT_FALSE(folders.isEmpty()) << SourceRoot.toStdString();
    for (const QString &folder : folders)
        EXPECT_TRUE(seen.count(folder)) << "src/" << folder.toStdString() << " has no layer";
}

TEST(IncludeLayersTest, no_source_includes_a_folder_above_its_own) {
    std::map<QString, std::set<QString>> mayInclude;
    for (const auto &[folder, allowed] : Layers)
        mayInclude[folder] = std::set<QString>(allowed.begin(), allowed.end());
    const std::vector<Include> includes = ReadIncludes();
    ASSERT_GT(includes.size(), 100u)
        << "the sources were not found under " << SourceRoot.toStdString();
    for (const Include &inc : includes) {
        if (!inc.Target.contains(u'/'))
            continue; // a generated file beside the source (a .moc)
        const QString from = FolderOf(inc.File);
        const QString to = FolderOf(inc.Target);
        if (from == to)
            continue;
        const auto rule = mayInclude.find(from);
        if (rule == mayInclude.end())
            continue; // reported by the table test
        if (rule->second.count(u"*"_s) || rule->second.count(to))
            continue;
        ADD_FAILURE() << "src/" << inc.File.toStdString() << ":" << inc.Line << " includes \""
                      << inc.Target.toStdString() << "\": " << from.toStdString()
                      << " may not include " << to.toStdString();
    }
}

TEST(IncludeLayersTest, the_core_of_a_folder_includes_no_widgets) {
    for (const Include &inc : ReadIncludes()) {
        const bool fromUi = inc.File.contains(u"/ui/"_s);
        const bool toUi = inc.Target.contains(u"/ui/"_s);
        // main.cpp is the program itself, on top of both libraries.
        if (!fromUi && toUi && inc.File != u"app/main.cpp"_s)
            ADD_FAILURE() << "src/" << inc.File.toStdString() << ":" << inc.Line
                          << " includes the widget header \"" << inc.Target.toStdString() << "\"";
    }
}
