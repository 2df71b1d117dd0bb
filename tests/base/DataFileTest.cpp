#include "base/DataFile.h"
#include "base/AppFolder.h"
#include "base/RuntimeErrors.h"
#include "base/SaveProblems.h"
#include "base/Settings.h"
#include "support/FileSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace {

void chmodTo(const QString &path, mode_t mode) {
    ASSERT_TRUE(SetFileMode(path, mode)) << path.toStdString();
}

void writeWide(const QString &path, const QByteArray &bytes, mode_t mode = 0644) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    f.close();
    chmodTo(path, mode);
}

class DataFileTest : public ::testing::Test {
protected:
    QString Path(const QString &name) const { return dir.filePath(name); }
    QStringList Left() const { return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden); }

    QTemporaryDir dir;
    // A desktop session's umask: what a file gets when nobody chooses for it.
    ScopedUmask desktop{022};
};

} // namespace

TEST_F(DataFileTest, every_way_of_writing_a_data_file_leaves_it_for_its_owner_only) {
    writeWide(Path(u"old-replaced"_s), "old");
    writeWide(Path(u"old-appended"_s), "old");
    QByteArray read;
    ASSERT_EQ(ReadDataFile(Path(u"new-read"_s), read), 0);
    ASSERT_EQ(ReplaceDataFile(Path(u"new-replaced"_s), "new"), 0);
    ASSERT_EQ(ReplaceDataFile(Path(u"old-replaced"_s), "new"), 0);
    ASSERT_EQ(AppendDataFile(Path(u"new-appended"_s), "new"), 0);
    ASSERT_EQ(AppendDataFile(Path(u"old-appended"_s), "+new"), 0);
    for (const QString &name : {u"new-read"_s, u"new-replaced"_s, u"old-replaced"_s,
                                u"new-appended"_s, u"old-appended"_s})
        EXPECT_EQ(FileMode(Path(name)), 0600u) << name.toStdString();
    EXPECT_EQ(FileBytes(Path(u"old-appended"_s)), "old+new");
}

TEST_F(DataFileTest, an_export_gets_the_desktops_permissions_and_an_existing_one_keeps_its_own) {
    writeWide(Path(u"shared.csv"_s), "old", 0640);
    ASSERT_EQ(ReplaceExportFile(Path(u"new.csv"_s), "new"), 0);
    ASSERT_EQ(ReplaceExportFile(Path(u"shared.csv"_s), "new"), 0);
    EXPECT_EQ(FileMode(Path(u"new.csv"_s)), 0644u);
    EXPECT_EQ(FileMode(Path(u"shared.csv"_s)), 0640u);
    EXPECT_EQ(FileBytes(Path(u"shared.csv"_s)), "new");
}

TEST_F(DataFileTest, a_write_past_the_file_size_limit_keeps_the_old_file_whole_and_says_why) {
    const QByteArray old(3000, 'o');
    writeWide(Path(u"replaced"_s), old, 0600);
    writeWide(Path(u"appended"_s), old, 0600);
    QString replaceWhy;
    QString appendWhy;
    {
        FileSizeLimit limit(4096);
        EXPECT_NE(ReplaceDataFile(Path(u"replaced"_s), QByteArray(5000, 'n'), &replaceWhy), 0);
        // Part of it would fit: the part must not stay.
        EXPECT_NE(AppendDataFile(Path(u"appended"_s), QByteArray(2000, 'n'), &appendWhy), 0);
    }
    EXPECT_EQ(FileBytes(Path(u"replaced"_s)), old);
    EXPECT_EQ(FileBytes(Path(u"appended"_s)), old);
    EXPECT_EQ(replaceWhy, u"файл больше, чем разрешено записывать"_s);
    EXPECT_EQ(appendWhy, replaceWhy);
    // No temporary file is left behind.
    EXPECT_EQ(Left(), (QStringList{u"appended"_s, u"replaced"_s}));
}

TEST_F(DataFileTest, a_folder_that_cannot_be_written_keeps_the_old_file_and_says_why) {
    if (::geteuid() == 0)
        GTEST_SKIP() << "root writes into any folder; the client process test runs this case "
                        "as an unprivileged user";
    writeWide(Path(u"replaced"_s), "old", 0600);
    chmodTo(dir.path(), 0500);
    QString why;
    EXPECT_EQ(ReplaceDataFile(Path(u"replaced"_s), "new", &why), RuntimeError::PermissionDenied);
    chmodTo(dir.path(), 0700);
    EXPECT_EQ(FileBytes(Path(u"replaced"_s)), "old");
    EXPECT_EQ(why, u"нет прав на запись в папку или файл"_s);
}

TEST_F(DataFileTest, each_file_that_cannot_be_saved_is_told_once_with_its_name_and_why) {
    SaveProblems problems;
    QStringList shown;
    problems.Show = [&shown](const QString &message) {
        shown << message;
    };
    ClientSettings settings;
    settings.DataFolder = dir.path() + u'/';
    settings.SaveReport = &problems;
    writeWide(Path(u"Maplist.txt"_s), QByteArray(3000, 'm'), 0600);
    {
        FileSizeLimit limit(4096);
        for (int close = 0; close < 3; ++close)
            EXPECT_NE(SaveDataFile(settings, u"Maplist.txt"_s, QByteArray(5000, 'n')), 0);
        // A log line at every request: one message all the same.
        for (int request = 0; request < 50; ++request)
            EXPECT_NE(AppendToDataFile(settings, u"GlvLog.txt"_s, QByteArray(4097, 'l')), 0);
        EXPECT_EQ(SaveDataFile(settings, u"Cmplist.txt"_s, "fits"), 0);
    }
    ASSERT_EQ(problems.Told().size(), 2);
    EXPECT_EQ(problems.Told(), shown);
    const QString why = u"файл больше, чем разрешено записывать"_s;
    EXPECT_EQ(problems.Told()[0], SaveProblems::MessageText(Path(u"Maplist.txt"_s), why));
    EXPECT_EQ(problems.Told()[1], SaveProblems::MessageText(Path(u"GlvLog.txt"_s), why));
    EXPECT_TRUE(problems.Told()[0].contains(Path(u"Maplist.txt"_s)));
    EXPECT_TRUE(problems.Told()[0].contains(why));

    // Without a data folder nothing is written, and nothing told.
    settings.DataFolder.clear();
    EXPECT_NE(SaveDataFile(settings, u"Maplist.txt"_s, "x"), 0);
    EXPECT_EQ(problems.Told().size(), 2);
}

TEST_F(DataFileTest, a_data_folder_the_client_makes_is_owner_only_the_folders_above_it_as_usual) {
    const QByteArray oldHome = qgetenv("GALVOR_HOME");
    qputenv("GALVOR_HOME", QFile::encodeName(Path(u"parent/home"_s)));
    const QString folder = AppFolder();
    if (oldHome.isNull())
        qunsetenv("GALVOR_HOME");
    else
        qputenv("GALVOR_HOME", oldHome);
    EXPECT_EQ(folder, Path(u"parent/home/"_s));
    EXPECT_EQ(FileMode(Path(u"parent/home"_s)), 0700u);
    EXPECT_EQ(FileMode(Path(u"parent"_s)), 0755u);
}

TEST_F(DataFileTest, an_older_wide_folder_and_the_clients_files_are_narrowed_but_nothing_else) {
    const QString home = Path(u"home"_s);
    ASSERT_TRUE(QDir().mkdir(home));
    chmodTo(home, 0755);
    const QDir h(home);
    writeWide(h.filePath(u"MessageList.txt"_s), "secret", 0644);
    writeWide(h.filePath(u"history.sqlite-wal"_s), "wal", 0664);
    writeWide(h.filePath(u"run.sh"_s), "#!", 0755);
    ASSERT_TRUE(h.mkdir(u"pictures"_s));
    chmodTo(h.filePath(u"pictures"_s), 0755);
    writeWide(Path(u"elsewhere.txt"_s), "not the client's", 0644);
    ASSERT_TRUE(QFile::link(Path(u"elsewhere.txt"_s), h.filePath(u"link.txt"_s)));

    MakeOwnerOnly(home + u'/');

    EXPECT_EQ(FileMode(home), 0700u);
    EXPECT_EQ(FileMode(h.filePath(u"MessageList.txt"_s)), 0600u);
    EXPECT_EQ(FileMode(h.filePath(u"history.sqlite-wal"_s)), 0600u);
    EXPECT_EQ(FileMode(h.filePath(u"run.sh"_s)), 0755u) << "not the client's";
    EXPECT_EQ(FileMode(h.filePath(u"pictures"_s)), 0755u);
    EXPECT_EQ(FileMode(Path(u"elsewhere.txt"_s)), 0644u);
    EXPECT_EQ(FileBytes(h.filePath(u"MessageList.txt"_s)), "secret");
}

TEST_F(DataFileTest, a_shared_folder_such_as_tmp_is_left_as_it_is) {
    const QString shared = Path(u"shared"_s);
    ASSERT_TRUE(QDir().mkdir(shared));
    chmodTo(shared, 01777);
    writeWide(QDir(shared).filePath(u"Maplist.txt"_s), "map", 0644);
    MakeOwnerOnly(shared + u'/');
    EXPECT_EQ(FileMode(shared), 01777u);
    EXPECT_EQ(FileMode(QDir(shared).filePath(u"Maplist.txt"_s)), 0644u);
}
