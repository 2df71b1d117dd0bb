#include "EmulatorProcess.h"

#include "app/AppState.h"
#include "app/ClientActions.h"
#include "app/FleetNames.h"
#include "app/Sections.h"
#include "components/HttpTransport.h"
#include "components/Md5.h"
#include "components/WindowCanvas.h"
#include "fleets/FleetDetails.h"
#include "fleets/FleetPaneTexts.h"
#include "fleets/FleetTable.h"
#include "protocol/AnswerFields.h"
#include "protocol/CodeTables.h"
#include "protocol/Session.h"
#include "support/FakeClock.h"
#include "support/RecordingSurface.h"
#include "support/ScriptedPrompts.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Entering the fleet section as the main window does, over the client's real transport,
// with the fleet table drawn on a recording surface.
class FleetSectionEmulatorTest : public ::testing::Test {
protected:
    FleetSectionEmulatorTest() : state(clock, prompts) {
        auto transport = std::make_unique<HttpTransport>();
        transport->SetTimeoutSource([this] { return state.RequestTimeout; });
        state.WinInetTransport = std::move(transport);
        state.Factory.Register(ProgId::Md5, [] { return std::make_unique<Md5>(); });
        auto surface = std::make_unique<RecordingSurface>();
        recording = surface.get();
        state.DrawingSurface = std::move(surface);
        state.DataFolder = folder.path() + u'/';
        state.GameDomain = QString();
        state.UserName = u"demo"_s;
        state.Password = u"demo"_s;
        window.Resize(1000, 4000);
    }

    FakeClock clock;
    ScriptedPrompts prompts;
    QTemporaryDir folder;
    AppState state;
    ClientActions ops{state};
    RecordingSurface *recording = nullptr;
    WindowCanvas window;
    FleetTable table{state.fleets(), state.services(), state.components(), &window};
    EmulatorProcess emulator;
};

} // namespace

TEST_F(FleetSectionEmulatorTest, the_worlds_fleets_count_down_and_show_their_orders_and_hold) {
    ASSERT_TRUE(emulator.Start({u"--stars"_s, u"300"_s}))
        << "cannot start " << EmulatorProcess::BinaryPath().toStdString() << ": "
        << emulator.Errors().toStdString();
    state.LoginHost = emulator.Address();

    EnterSection(state, ops, 3);
    ASSERT_FALSE(state.OwnFleetList.IsEmpty());
    ASSERT_FALSE(state.ForeignFleetList.IsEmpty());
    ASSERT_FALSE(state.DriftingFleetList.IsEmpty());
    EXPECT_TRUE(prompts.Reports.empty());

    // A view tall enough for every fleet: each own fleet's number is drawn, once a second
    // the time left of a running timer is one second less.
    table.Resize(1000, 4000);
    const QStringList before = recording->TextStrings();
    for (const FleetRecord &f : state.OwnFleetList)
        EXPECT_TRUE(before.contains(QString::number(f.Number))) << f.Number;
    for (const QString &heading : {u"Свои флоты"_s, u"Чужие флоты"_s, u"Дрейфующие флоты"_s})
        EXPECT_TRUE(before.contains(heading)) << heading.toStdString();
    const FleetRecord *timed = nullptr;
    for (const FleetRecord &f : state.OwnFleetList)
        if (f.State != 0 && f.RemainingTime > 5)
            timed = &f;
    ASSERT_NE(timed, nullptr) << "a fleet with a running timer";
    const QString left = DurationText(float(timed->RemainingTime));
    const QString oneLess = DurationText(float(timed->RemainingTime - 1));
    EXPECT_TRUE(before.contains(left)) << left.toStdString();
    recording->Clear();
    clock.Advance(1);
    table.sRePaintByTimer();
    EXPECT_TRUE(recording->TextStrings().contains(oneLess)) << oneLess.toStdString();

    // The panes of the first fleet show what the server holds for it: the raw answer read
    // here with plain splits, not the client's reader.
    const qint32 number = state.OwnFleetList[1].Number;
    const QString raw =
        GetField(GameRequest(state.Channel, u"ft="_s + QString::number(number)), u"ft"_s);
    ASSERT_FALSE(raw.isEmpty());
    const FleetDetails details = LoadFleetDetails(state.Channel, number);
    const QStringList orders = FleetOrdersText(details).split(u"\r\n"_s, Qt::SkipEmptyParts);
    const QStringList rawOrders = raw.section(u'#', 1, 1).split(u';', Qt::SkipEmptyParts);
    ASSERT_EQ(orders.size(), rawOrders.size());
    for (int i = 0; i < orders.size(); ++i) {
        EXPECT_TRUE(orders.at(i).startsWith(QString::number(i + 1) + u". "_s));
        EXPECT_TRUE(orders.at(i).endsWith(u' ' + rawOrders.at(i).section(u'=', 1)))
            << orders.at(i).toStdString();
    }
    const QString hold = FleetHoldText(FleetNames(state), details);
    const qsizetype heading = hold.indexOf(u"$##^^Данные флота\r\n"_s);
    ASSERT_GE(heading, 0);
    EXPECT_EQ(hold.left(heading).count(u"\r\n"_s), raw.section(u'#', 2, 2).count(u';'));
    EXPECT_TRUE(hold.endsWith(u"Гелий - "_s + raw.section(u'#', 5, 5) + u"\r\nЩиты - "_s +
                              raw.section(u'#', 4, 4) + u"\r\nЖивучесть - "_s +
                              raw.section(u'#', 3, 3) + u"\r\n"_s))
        << hold.toStdString();
    EXPECT_FALSE(hold.contains(u" = 0. "_s)) << "every project named and counted";
}
