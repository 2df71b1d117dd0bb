#include "app/ui/ClosingPrompts.h"

#include "app/AppState.h"
#include "app/ui/DesktopLifecycle.h"
#include "base/Cp1251.h"
#include "base/SaveProblems.h"
#include "base/SettingsStore.h"
#include "shell/ui/frmMain.h"
#include "starmap/StarCatalogue.h"
#include "support/FakeClock.h"
#include "support/FileSupport.h"
#include "support/ScriptedPrompts.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::Literals::StringLiterals;

TEST(ClosingPromptsTest, boxes_show_as_always_until_the_close_saves_then_take_their_way_out) {
    ScriptedPrompts boxes;
    ClosingPrompts prompts(boxes);
    int openDuringBox = 0;
    boxes.DuringBox = [&] {
        openDuringBox = prompts.OpenBoxes();
    };
    boxes.Answers = {PromptAnswer::Yes};
    boxes.Inputs = {u"typed"_s};
    EXPECT_EQ(prompts.Ask(u"Q?"_s, u"T"_s, PromptButtons::YesNo, PromptIcon::Question),
              PromptAnswer::Yes);
    EXPECT_EQ(openDuringBox, 1); // the refresh schedule waits behind a box
    EXPECT_EQ(prompts.Input(u"P"_s, u"T"_s, QString()), u"typed"_s);
    prompts.ErrorReport(u"Title"_s, u"Body"_s);
    ASSERT_EQ(boxes.Boxes.size(), 1u);
    ASSERT_EQ(boxes.Reports.size(), 1u);

    prompts.SetClosing(true);
    const struct {
        PromptButtons Buttons;
        PromptAnswer WayOut;
    } cases[] = {{PromptButtons::Ok, PromptAnswer::Ok},
                 {PromptButtons::OkCancel, PromptAnswer::Cancel},
                 {PromptButtons::YesNo, PromptAnswer::No},
                 {PromptButtons::YesNoCancel, PromptAnswer::Cancel},
                 {PromptButtons::RetryCancel, PromptAnswer::Cancel},
                 {PromptButtons::OkSettings, PromptAnswer::Ok}};
    boxes.Answers = {PromptAnswer::Yes};
    for (const auto &c : cases)
        EXPECT_EQ(prompts.Ask(u"Q?"_s, u"T"_s, c.Buttons, PromptIcon::Question), c.WayOut);
    boxes.Inputs = {u"typed"_s};
    EXPECT_EQ(prompts.Input(u"P"_s, u"T"_s, QString()), std::nullopt);
    prompts.ErrorReport(u"Title"_s, u"Body"_s);
    prompts.Beep();
    EXPECT_EQ(boxes.Boxes.size(), 1u);
    EXPECT_EQ(boxes.Reports.size(), 1u);
    EXPECT_EQ(boxes.Beeps, 1);
}

// The player closes the window on a disk that takes no more: no box comes up (not the map's
// report nor its retry question), the map is told of once, the old file stays and the window
// closes.
TEST(ClosingPromptsTest, a_close_on_a_full_disk_shows_no_box_and_tells_the_file_once) {
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    StarCatalogue stars;
    for (qint32 i = 1; i <= 300; ++i) {
        StarRecord s;
        s.Number = i;
        s.Name = u"Звезда "_s + QString::number(i);
        stars.Append(s);
    }
    const QString mapFile = home.filePath(u"Maplist.txt"_s);
    const QByteArray map = EncodeCp1251(MapListText(stars));
    ASSERT_GT(map.size(), 4096);
    {
        QFile f(mapFile);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(map);
    }

    FakeClock clock;
    ScriptedPrompts boxes;
    ClosingPrompts prompts(boxes);
    MemorySettingsStore store;
    store.Values[u"GLVUSERNAME"_s] = u"demo"_s; // no first-run settings dialog
    AppState state(clock, prompts);
    state.Store = &store;
    state.DataFolder = home.path() + u'/';
    SaveProblems problems;
    state.SaveReport = &problems;
    RegisterBuiltInComponents(state);
    auto lifecycle = std::make_unique<DesktopLifecycle>();
    lifecycle->SetClosingPrompts(&prompts);
    Main(state, *lifecycle);
    frmMain *window = lifecycle->MainWindow();
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(state.StarList.Count(), 300);

    bool closed = false;
    {
        FileSizeLimit limit(4096);
        closed = window->close();
    }
    EXPECT_TRUE(closed);
    EXPECT_TRUE(boxes.Boxes.empty()) << boxes.Texts().join(u'\n').toStdString();
    EXPECT_TRUE(boxes.Reports.empty());
    EXPECT_EQ(problems.Told(), QStringList{SaveProblems::MessageText(
                                   mapFile, u"файл больше, чем разрешено записывать"_s)});
    QFile f(mapFile);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), map);
    // What stays open after the main window has its boxes again.
    EXPECT_FALSE(prompts.Closing());
}
