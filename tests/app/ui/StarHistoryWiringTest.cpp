#include "app/AppState.h"
#include "history/HistoryStore.h"
#include "history/ui/frmStarHistory.h"
#include "shell/ui/frmMain.h"
#include "starmap/ui/us_HTTGalaxy.h"
#include "starmap/ui/us_MapMenu.h"
#include "support/ClientWindow.h"
#include "support/FakeTransport.h"

#include <QAction>
#include <QTableWidget>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// The client as the composition makes it, with a data folder: the star details it receives
// go to the history database there, the panel and the map menu's window read them back.
class StarHistoryWiringTest : public ::testing::Test, protected ClientWindow {
protected:
    StarHistoryWiringTest() {
        store.Values[u"GLVUSERNAME"_s] = u"demo"_s;
        state.DataFolder = home.path() + u'/';
        Start();
        transport = &InstallFakeTransport(state);
        StarRecord vega;
        vega.Number = 57;
        vega.Name = u"Vega"_s;
        vega.Explored = true;
        state.StarList.Append(vega);
        map = qobject_cast<us_MapMenu *>(window->SectionControl(2));
        if (map)
            map->sSetAllStars();
    }
    // The panel text's lines that begin with one of the texts.
    QStringList PanelLines(const QString &start) const {
        QStringList found;
        for (const QString &line : map->Panel->Text().split(u"\r\n"_s)) {
            const QString text = line.section(u"#%"_s, 3);
            if (text.startsWith(start))
                found << text;
        }
        return found;
    }

    QTemporaryDir home;
    FakeTransport *transport = nullptr;
    us_MapMenu *map = nullptr;
};

} // namespace

TEST_F(StarHistoryWiringTest, a_received_star_is_kept_shown_in_the_panel_and_listed_in_its_window) {
    ASSERT_NE(map, nullptr);
    transport->Route(u"z=57"_s, u"p1=57:1:1:1:1:1:Вася:1:0"_s);
    map->sItemSelect(1);
    EXPECT_EQ(PanelLines(u"данные: "_s), QStringList{u"данные: только что"_s});

    clock.Advance(120);
    transport->Reset();
    transport->Route(u"z=57"_s, u"p1=57:1:1:1:1:1:Петя:1:0"_s);
    map->sRefreshInfoAboutStar();
    EXPECT_EQ(PanelLines(u"до этого: "_s), QStringList{u"до этого: 2 мин назад"_s});
    EXPECT_EQ(PanelLines(u"планета 1: "_s), QStringList{u"планета 1: Вася → Петя"_s});

    QAction *entry = window->MenuAction(u"mnuStarHistory"_s);
    ASSERT_NE(entry, nullptr);
    entry->trigger();
    auto *scans = window->findChild<frmStarHistory *>();
    ASSERT_NE(scans, nullptr);
    EXPECT_TRUE(scans->isVisible());
    ASSERT_EQ(scans->lstScans->rowCount(), 2);
    EXPECT_EQ(scans->lstScans->item(0, 1)->text(), u"Петя"_s);
    // Asked again, the same window is brought up, read anew.
    clock.Advance(60);
    map->sRefreshInfoAboutStar();
    entry->trigger();
    EXPECT_EQ(window->findChildren<frmStarHistory *>().size(), 1);
    EXPECT_EQ(scans->lstScans->rowCount(), 3);

    // The rows are in the folder's database, for the next run.
    HistoryStore file(home.filePath(u"history.sqlite"_s));
    EXPECT_EQ(file.StarScans(57, 10).size(), 3);
}
