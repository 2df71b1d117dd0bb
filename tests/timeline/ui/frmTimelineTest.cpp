#include "timeline/ui/frmTimeline.h"

#include "../TimelineClient.h"
#include "app/ui/DesktopLifecycle.h"
#include "base/SettingsStore.h"
#include "components/Component.h"
#include "components/QImageSurface.h"
#include "fleets/ui/us_FloteMenu.h"
#include "fleets/ui/us_FloteTableList.h"
#include "fleets/ui/us_FlotesShipsList.h"
#include "shell/ui/frmMain.h"
#include "support/FakeTransport.h"
#include "support/RecordingOps.h"
#include "support/WaitUntil.h"
#include "timeline/TimelineState.h"
#include "timeline/ui/TimelineNavigation.h"
#include "timeline/ui/TimelineStrip.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// The window on a client with two fleets under way and a planet building.
class TimelineWindowTest : public ::testing::Test, public TimelineClient {
protected:
    TimelineWindowTest() {
        state.BuildingCatalogue.SetEntry(5, u"5#Шахта#"_s);
        LoadPlanet(1, u"5=3600"_s);
        LoadFleets({Flying(7, u"Alpha"_s, 600), Flying(8, u"Beta"_s, 1800)});
        window.resize(900, 500);
        window.show();
    }

    QStringList Keys() const {
        QStringList keys;
        for (const TimelineRow &r : const_cast<frmTimeline &>(window).Model().Rows())
            keys << r.Event.Key;
        return keys;
    }

    void DoubleClick(int row) {
        QWidget *viewport = window.lstEvents->viewport();
        const QPointF at = window.lstEvents->visualRect(window.Model().index(row, 2)).center();
        for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease,
                                  QEvent::MouseButtonDblClick, QEvent::MouseButtonRelease}) {
            const Qt::MouseButtons held =
                type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
            QMouseEvent e(type, at, viewport->mapToGlobal(at), Qt::LeftButton, held,
                          Qt::NoModifier);
            QApplication::sendEvent(viewport, &e);
        }
    }

    TimelineState timeline;
    frmTimeline window{{state, state, state, state, state.services(), timeline}};
};

} // namespace

TEST_F(TimelineWindowTest, the_list_follows_each_tick_in_place_and_keeps_the_selection) {
    EXPECT_EQ(Keys(), (QStringList{u"F7"_s, u"F8"_s, u"Q0:1205:3:5"_s}));
    window.lstEvents->selectRow(1);
    int resets = 0;
    QObject::connect(&window.Model(), &QAbstractItemModel::modelReset, [&] { ++resets; });

    // A new fleet before the selected one, then a fleet load while a request still runs: the
    // list waits for the load to end.
    clock.Advance(10.0f);
    LoadFleets({Flying(9, u"Gamma"_s, 30), Flying(7, u"Alpha"_s, 590), Flying(8, u"Beta"_s, 1790)});
    window.sRePaintByTimer();
    ++state.BusyDepth;
    state.OwnFleetList = OwnFleets();
    window.sRePaintByTimer();
    EXPECT_EQ(Keys(), (QStringList{u"F9"_s, u"F7"_s, u"F8"_s, u"Q0:1205:3:5"_s}));
    --state.BusyDepth;

    const QModelIndexList selected = window.lstEvents->selectionModel()->selectedRows();
    ASSERT_EQ(selected.size(), 1);
    EXPECT_EQ(selected[0].data(TimelineModel::KeyRole).toString(), u"F8"_s);
    EXPECT_EQ(resets, 0);
    EXPECT_TRUE(window.lblStatus->text().startsWith(u"Событий: 4 (флоты: 3, планеты: 1)"_s));

    // Everything done: the list tells why it may be empty.
    state.OwnFleetList = OwnFleets();
    state.Planets = PlanetList(2);
    window.sRePaintByTimer();
    EXPECT_TRUE(Keys().isEmpty());
    EXPECT_TRUE(window.lblStatus->text().startsWith(u"Событий нет"_s));
}

TEST_F(TimelineWindowTest, a_double_click_or_enter_opens_the_event_of_its_row) {
    std::vector<QString> opened;
    window.OpenEvent = [&](const ComingEvent &e) {
        opened.push_back(e.Key);
    };
    DoubleClick(2);
    window.lstEvents->setCurrentIndex(window.Model().index(1, 0));
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(window.lstEvents, &enter);
    EXPECT_EQ(opened, (std::vector<QString>{u"Q0:1205:3:5"_s, u"F8"_s}));
}

TEST_F(TimelineWindowTest, the_strip_marks_each_event_of_the_day_and_tells_it_under_the_mouse) {
    TimelineStrip *strip = window.Strip;
    ASSERT_GT(strip->width(), 300);
    const int alpha = strip->XOf(600), beta = strip->XOf(1800);
    EXPECT_LT(alpha, beta);
    EXPECT_EQ(strip->TipAt(alpha), u"10:10:00  Флот «Alpha» — Прибытие: Денеб:4 (88)"_s);
    EXPECT_EQ(strip->TipAt(alpha + TimelineStrip::MarkReach), strip->TipAt(alpha));
    EXPECT_TRUE(strip->TipAt(strip->XOf(12 * 3600)).isEmpty());

    // A crowd of events in one minute: the tip names the first few and counts the rest.
    OwnFleets many;
    for (int i = 0; i < TimelineStrip::MaxTipEvents + 3; ++i)
        many.Append(Flying(100 + i, u"F%1"_s.arg(i), 7200 + i));
    state.OwnFleetList = many;
    state.Planets = PlanetList(2);
    window.sRePaintByTimer();
    const QStringList lines = strip->TipAt(strip->XOf(7200)).split(u'\n');
    ASSERT_EQ(lines.size(), TimelineStrip::MaxTipEvents + 1);
    EXPECT_EQ(lines.last(), u"и ещё 3"_s);
    // An event beyond the day has no mark.
    LoadFleets({Flying(7, u"Alpha"_s, 90000)});
    window.sRePaintByTimer();
    EXPECT_TRUE(strip->RowsNear(strip->XOf(86400)).isEmpty());
}

TEST_F(TimelineWindowTest, the_export_offers_the_last_folder_and_writes_a_file_like_any_other) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    EXPECT_TRUE(window.SuggestedExportPath().endsWith(u"/galvor-events.ics"_s));
    QStringList offered;
    window.ChooseExportFile = [&](const QString &suggested) {
        offered << suggested;
        return dir.filePath(u"mine.ics"_s);
    };
    window.cmdExport->click();
    QFile file(dir.filePath(u"mine.ics"_s));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    EXPECT_EQ(text.count("BEGIN:VEVENT"), 3);
    EXPECT_TRUE(text.startsWith("BEGIN:VCALENDAR\r\n"));
    // The next export is offered in the same folder.
    EXPECT_EQ(window.SuggestedExportPath(), dir.filePath(u"galvor-events.ics"_s));
    // The desktop's usual permissions: those of a file made there by hand.
    QFile plain(dir.filePath(u"plain.txt"_s));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    EXPECT_EQ(file.permissions(), plain.permissions());

    // A cancelled dialog writes nothing; a folder that is not there gets one message.
    window.ChooseExportFile = [](const QString &) {
        return QString();
    };
    window.cmdExport->click();
    EXPECT_TRUE(prompts.Boxes.empty());
    EXPECT_FALSE(window.ExportCalendar(dir.filePath(u"gone/x.ics"_s)));
    ASSERT_EQ(prompts.Boxes.size(), 1u);
    EXPECT_EQ(prompts.Boxes[0].Title, u"События"_s);
    EXPECT_TRUE(prompts.Boxes[0].Text.startsWith(u"Не удалось записать файл "_s));
    EXPECT_EQ(window.SuggestedExportPath(), dir.filePath(u"galvor-events.ics"_s));
}

namespace {

// The whole client's window with its sections and the timeline opened from its menu.
class TimelineClientTest : public ::testing::Test, public TimelineClient {
protected:
    TimelineClientTest() : lifecycle(std::make_unique<RecordingOps>(state)) {
        state.Store = &store;
        state.SummaryLoadTime = clock.Now();
        // The fleet table draws, and so knows how far it can scroll.
        state.Factory.Register(ProgId::Surface, [] { return std::make_unique<QImageSurface>(); });
        Main(state, lifecycle);
        InstallFakeTransport(state);
        main = lifecycle.MainWindow();
        main->RefreshPlanetViews();
        state.BuildingCatalogue.SetEntry(5, u"5#Шахта#"_s);
        OwnFleets fleets;
        for (int i = 1; i <= 60; ++i)
            fleets.Append(Flying(1000 + i, u"F%1"_s.arg(i), 100 * i));
        state.OwnFleetList = fleets;
        state.FleetLoadTime = clock.Now();
        for (qint32 planet : {1, 2}) {
            LoadPlanet(planet, u"5=3600"_s, u"12=7200"_s).BuildOptionsLoaded = true;
        }
    }

    const ComingEvent &EventOf(frmTimeline &events, const QString &key) {
        const int row = events.Model().RowOf(key);
        EXPECT_GE(row, 0) << key.toStdString();
        return events.Model().Rows()[size_t(qMax(row, 0))].Event;
    }

    MemorySettingsStore store;
    DesktopLifecycle lifecycle;
    frmMain *main = nullptr;
};

} // namespace

TEST_F(TimelineClientTest, the_menu_opens_one_timeline_and_its_events_open_their_sections) {
    main->MenuAction(u"mnuTimeline"_s)->trigger();
    auto *events = main->findChild<frmTimeline *>(u"frmTimeline"_s);
    ASSERT_NE(events, nullptr);
    EXPECT_TRUE(events->isVisible());
    main->MenuAction(u"mnuTimeline"_s)->trigger();
    EXPECT_EQ(main->findChildren<frmTimeline *>().size(), 1);
    // The main window's timer drives it.
    clock.Advance(5.0f);
    EXPECT_TRUE(WaitUntil([&] { return events->Model().Rows()[0].Event.SecondsLeft == 95.0; }));

    // A fleet: the fleet table scrolled to it, an open pane closed.
    auto *fleets = qobject_cast<us_FloteMenu *>(main->SectionControl(3));
    ASSERT_NE(fleets, nullptr);
    fleets->ShipsList->show();
    events->OpenEvent(EventOf(*events, u"F1040"_s));
    EXPECT_EQ(state.CurrentSection, 3);
    EXPECT_FALSE(fleets->ShipsList->isVisibleTo(fleets));
    const FleetTable &table = fleets->FloteTable->Table();
    EXPECT_EQ(table.VScroll().Value, qMin(40, table.VScroll().Max));
    EXPECT_GT(table.VScroll().Value, 1);

    // A planet's construction: that planet chosen, the build table; its research: the monitor.
    events->OpenEvent(EventOf(*events, u"Q0:1310:1:5"_s));
    EXPECT_EQ(state.CurrentSection, 6);
    EXPECT_EQ(main->cmbPlanetList->currentIndex(), 1);
    EXPECT_EQ(state.SelectedPlanet, 2);
    events->OpenEvent(EventOf(*events, u"Q1:1205:3:12"_s));
    EXPECT_EQ(state.CurrentSection, 8);
    EXPECT_EQ(state.SelectedPlanet, 1);

    // A fleet gone from the list since: its section, nothing scrolled.
    ComingEvent gone = EventOf(*events, u"F1040"_s);
    gone.FleetNumber = 99999;
    fleets->FloteTable->Table().SetScrollValue(1);
    OpenComingEvent(*main, state, state, gone);
    EXPECT_EQ(state.CurrentSection, 3);
    EXPECT_EQ(table.VScroll().Value, 1);
}
