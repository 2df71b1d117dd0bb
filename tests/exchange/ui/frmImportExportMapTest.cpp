#include "exchange/ui/frmImportExportMap.h"

#include "app/AppState.h"
#include "exchange/ExchangeState.h"
#include "exchange/ImportExport.h"
#include "exchange/MapArchive.h"
#include "support/FakeClock.h"
#include "support/ScriptedPrompts.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// A map of one own star, Vega.
struct ImportExportDialogTest : testing::Test {
    ImportExportDialogTest() {
        vega.Number = 57;
        vega.Name = u"Vega"_s;
        vega.OwnFlags = 1;
        state.StarList.Append(vega);
    }

    FakeClock clock;
    ScriptedPrompts prompts;
    AppState state{clock, prompts};
    StarRecord vega;
    QTemporaryDir dir;
};

} // namespace

TEST_F(ImportExportDialogTest, starts_from_the_own_map_into_a_compressed_file_and_runs_both_ways) {
    ExchangeState exchange;
    frmImportExportMap dialog(state, state.services(), exchange, nullptr);
    EXPECT_EQ(dialog.windowTitle(), u"Импортирование и экспортирование карт"_s);
    EXPECT_TRUE(dialog.optGetDATA[1]->isChecked());
    EXPECT_TRUE(dialog.optPutData[0]->isChecked());
    EXPECT_TRUE(dialog.optFileType->isChecked());
    EXPECT_FALSE(dialog.optPutData[2]->isEnabled());

    const QString path = dir.filePath(u"map.mpc"_s);
    dialog.txtPutFile->setText(path);
    dialog.cbRun->click();
    EXPECT_EQ(ReadArchiveEntry(prompts, path, 1), MapListText(state.StarList));

    state.StarList = StarCatalogue();
    dialog.optGetDATA[0]->setChecked(true);
    dialog.txtGetFile->setText(path);
    dialog.optPutData[1]->setChecked(true);
    const ExchangeRequest request = dialog.Request();
    EXPECT_TRUE(request.FromFile);
    EXPECT_FALSE(request.ToFile);
    dialog.cbRun->click();
    ASSERT_EQ(state.StarList.Count(), 1);
    EXPECT_EQ(state.StarList[1], vega);
    EXPECT_TRUE(dialog.cbRun->isEnabled());
}

TEST_F(ImportExportDialogTest, bare_file_names_go_to_the_choosers_folder_both_ways) {
    ExchangeState exchange{dir.path()}; // the folder the chooser was last in
    frmImportExportMap dialog(state, state.services(), exchange, nullptr);
    EXPECT_EQ(dialog.Folder(), dir.path());
    EXPECT_TRUE(dialog.txtPutFile->placeholderText().contains(dir.path()));

    // No folder, no extension: the archive goes to the folder, named with ".mpc".
    dialog.txtPutFile->setText(u"karta"_s);
    dialog.cbRun->click();
    const QString written = dir.filePath(u"karta.mpc"_s);
    EXPECT_EQ(ReadArchiveEntry(prompts, written, 1), MapListText(state.StarList));
    ASSERT_FALSE(prompts.Boxes.empty());
    EXPECT_EQ(prompts.Boxes.back().Text, u"Карта записана в файл "_s + written);

    // The import reads a bare name from the same folder.
    prompts.Boxes.clear();
    state.StarList = StarCatalogue();
    dialog.optGetDATA[0]->setChecked(true);
    dialog.txtGetFile->setText(u" karta.mpc "_s);
    dialog.optPutData[1]->setChecked(true);
    EXPECT_EQ(dialog.Request().SourcePath, written);
    dialog.cbRun->click();
    ASSERT_EQ(state.StarList.Count(), 1);
    EXPECT_EQ(state.StarList[1], vega);
}
