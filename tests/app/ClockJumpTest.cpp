#include "alerts/AlertWatcher.h"
#include "app/AlertSourcesOf.h"
#include "app/AppState.h"
#include "app/ClientActions.h"
#include "app/Sections.h"
#include "base/MainFormApi.h"
#include "components/WindowCanvas.h"
#include "fleets/FleetTable.h"
#include "player/PlanetDetails.h"
#include "production/ProductionMonitor.h"
#include "protocol/CodeTables.h"
#include "support/FakeClock.h"
#include "support/FakeTransport.h"
#include "support/RecordingSurface.h"
#include "support/ScriptedPrompts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace {

// The overview's part: after every player summary it shows planet 1 and loads its details.
class OverviewForm : public MainFormApi {
public:
    explicit OverviewForm(AppState &state) : m_state(state) {}
    void SendEvent(int) override {}
    void SetTimerEnabled(bool) override {}
    bool TimerEnabled() const override { return true; }
    QObject *FormObject() override { return nullptr; }
    void RefreshPlanetViews() override {
        m_state.SelectedPlanet = 1;
        LoadPlanetDetails(m_state, m_state.Channel, 1, false);
    }

private:
    AppState &m_state;
};

// The client's refresh schedule, fleet table, production monitor and alerts on a machine
// whose wall clock is set or which sleeps, against a game whose own time runs on with the
// machine's counter: a fleet that arrives 1200 s into the run and a construction that ends at
// 900 s. The server ends its session when told to and opens a new one at each login.
class ClockJumpTest : public ::testing::Test {
public:
    static constexpr double FleetArrival = 1200;
    static constexpr double ConstructionEnd = 900;

    ClockJumpTest() : state(clock, prompts), server(InstallFakeTransport(state)) {
        clock.Boot = 50000.0;
        start = *clock.Boot;
        state.MainForm = &form;
        state.LoginHost = u"login.test"_s;
        state.UserName = u"demo"_s;
        state.Password = u"demo"_s;
        state.BuildingCatalogue.SetEntry(5, u"5#Шахта#"_s);
        state.AlertFleets = state.AlertQueues = true;
        auto surface = std::make_unique<RecordingSurface>();
        drawn = surface.get();
        state.DrawingSurface = std::move(surface);
        watcher.Raise = [this](const Alert &a) {
            alerts.push_back(a.Title + u" at "_s + QString::number(GameTime()));
        };
        server.Answer = [this](const QString &url) {
            return Answer(url);
        };
    }

    double GameTime() const { return clock.BootSeconds() - start; }

    QString Answer(const QString &url) {
        if (url.contains(u"?Log="_s)) {
            key = u"K"_s + QString::number(++logins);
            return u"er=0&hs="_s + key + u"&dm=s1"_s;
        }
        if (!url.contains(u"a="_s + key + u'&'))
            return u"er=3"_s;
        if (url.contains(u"o4=1"_s)) {
            const double left = FleetArrival - GameTime();
            if (left <= 0)
                return u"fl=12#0#0#58:1:Deneb:1280:855##0#0#Alpha#k12=3;"_s;
            return u"fl=12#0#2#57:3:Vega:980:455#58:1:Deneb:1280:855#%1#1500#Alpha#k12=3;"_s.arg(
                qint64(std::ceil(left)));
        }
        if (url.contains(u"o5=1"_s) || url.contains(u"o6=1"_s))
            return {}; // nobody else's fleets
        if (url.contains(u"o1=1"_s))
            return u"er=0&pm=1205:3:Terra;"_s;
        if (url.contains(u"sr="_s)) {
            QStringList parts(28, u"0"_s);
            parts[0] = u"1205"_s;
            parts[1] = u"3"_s;
            for (int queue : {13, 14, 15, 16})
                parts[queue].clear();
            const double left = ConstructionEnd - GameTime();
            if (left > 0)
                parts[13] = u"5="_s + QString::number(qint64(std::ceil(left)));
            return u"er=0&sr="_s + parts.join(u'#');
        }
        return u"er=0"_s;
    }

    // One second of the main window's timer.
    void Tick() {
        clock.Advance(1);
        RunRefreshSchedule(state, actions);
        watcher.Tick();
    }
    void Run(int seconds) {
        for (int i = 0; i < seconds; ++i)
            Tick();
    }

    // Requests of each kind so far: fleets, summary, planet details.
    std::vector<qsizetype> Requests() const {
        const QStringList sent = server.GameParameters();
        return {sent.filter(u"o4=1"_s).size(), sent.filter(u"o1=1"_s).size(),
                sent.filter(QRegularExpression(u"^sr="_s)).size()};
    }

    // What the fleet table shows as the fleet's time left, the green text of its row.
    QString FleetTimeLeft() {
        drawn->Clear();
        table.Resize(1000, 700);
        for (const RecordingSurface::Call &c : drawn->Texts())
            if (c.Colour == WinRgb(0, 255, 0))
                return c.Text;
        return u"not drawn"_s;
    }
    QString ConstructionTimeLeft() {
        const QString text = monitor.TableText();
        const qsizetype at = text.indexOf(u"(Время "_s);
        return at < 0 ? u"not shown"_s : text.mid(at + 7).section(u')', 0, 0);
    }
    static QString Left(double seconds) { return DurationText(float(seconds)); }

    // Every countdown as the game's own time has it.
    void ExpectTrueCountdowns() {
        EXPECT_EQ(FleetTimeLeft(), Left(FleetArrival - GameTime()));
        // The map draws the fleet at the share of its way the elapsed time gives.
        const FleetRecord &f = state.OwnFleetList[1];
        EXPECT_FLOAT_EQ(FleetElapsedSeconds(state, state.services()) +
                            float(f.FlightTime - f.RemainingTime),
                        float(GameTime() - (FleetArrival - 1500)));
        EXPECT_EQ(ConstructionTimeLeft(), Left(ConstructionEnd - GameTime()));
    }

    FakeClock clock;
    ScriptedPrompts prompts;
    AppState state;
    FakeTransport &server;
    OverviewForm form{state};
    ClientActions actions{state};
    AlertWatcher watcher{AlertSourcesOf(state)};
    RecordingSurface *drawn = nullptr;
    WindowCanvas window;
    FleetTable table{state.fleets(), state.services(), state.components(), &window};
    ProductionMonitor monitor{state, state, state.Channel};
    double start = 0;
    QString key = u"KEY"_s;
    int logins = 0;
    QStringList alerts;
};

using Counts = std::vector<qsizetype>;

TEST_F(ClockJumpTest, a_clock_set_forward_and_back_refreshes_once_and_keeps_every_countdown) {
    Run(100);
    ASSERT_EQ(Requests(), (Counts{1, 1, 1}));
    ExpectTrueCountdowns();

    for (const float jump : {3.0f * 3600, -3600.0f}) {
        SCOPED_TRACE(jump);
        const Counts before = Requests();
        clock.Jump(jump);
        // Before any new data: the times measured before the jump still count right, also to
        // the alerts, whose tick may come before the schedule's.
        ExpectTrueCountdowns();
        watcher.Tick();
        Tick();
        EXPECT_EQ(Requests(), (Counts{before[0] + 1, before[1] + 1, before[2] + 1}))
            << "one prompt refresh of each kind";
        ExpectTrueCountdowns();
        Run(30);
        EXPECT_EQ(Requests(), (Counts{before[0] + 1, before[1] + 1, before[2] + 1}))
            << "and no more";
        ExpectTrueCountdowns();
    }
    EXPECT_TRUE(alerts.isEmpty()) << alerts.join(u", "_s).toStdString();

    // Then the game's own times: the construction ends at 900 s, the fleet arrives at 1200 s,
    // each told once, when it happened.
    while (GameTime() < 1300)
        Tick();
    EXPECT_EQ(alerts, (QStringList{u"Строительство завершено at 900"_s, u"Флот прибыл at 1200"_s}))
        << alerts.join(u", "_s).toStdString();
    EXPECT_TRUE(prompts.Boxes.empty());
    EXPECT_TRUE(prompts.Reports.empty());
    EXPECT_EQ(logins, 0);
}

// Asleep for three hours: the server ended the session meanwhile. The first refresh shows the
// server's message and asks once whether to log in again; the rest follows without a box,
// with "no" too (the next request logs in by itself).
void SleepThroughAnEndedSession(ClockJumpTest &t, PromptAnswer answer) {
    t.Run(100);
    const Counts before = t.Requests();
    t.prompts.Answers = {answer};
    t.key = u"ended"_s;
    t.clock.Sleep(3 * 3600);
    // The counters measure the sleep: the fleet and the construction are over by now.
    EXPECT_EQ(t.FleetTimeLeft(), u"-"_s);
    EXPECT_EQ(t.ConstructionTimeLeft(), u"-"_s);
    t.Run(10);
    ASSERT_EQ(t.prompts.Boxes.size(), 2u);
    EXPECT_EQ(t.prompts.Boxes[0].Text, u"Не активность более 60 мин"_s);
    EXPECT_EQ(t.prompts.Boxes[1].Text, u"Повторить логин?"_s);
    EXPECT_EQ(t.logins, 1);
    // The refused fleet request, then again: at once after "yes", after the backoff's first
    // wait of 5 s after "no".
    EXPECT_EQ(t.Requests(), (Counts{before[0] + 2, before[1] + 1, before[2] + 1}));
    EXPECT_EQ(t.state.OwnFleetList[1].State, 0) << "the new load shows it arrived";
    EXPECT_EQ(t.ConstructionTimeLeft(), u"not shown"_s);
    EXPECT_TRUE(t.prompts.Reports.empty());
    // What ended during the sleep did happen: each told once.
    t.Run(200);
    EXPECT_EQ(t.alerts.filter(u"Флот прибыл"_s).size(), 1);
    EXPECT_EQ(t.alerts.filter(u"Строительство завершено"_s).size(), 1);
    EXPECT_EQ(t.alerts.size(), 2);
}

TEST_F(ClockJumpTest, after_a_long_sleep_the_ended_session_costs_one_question_answered_yes) {
    SleepThroughAnEndedSession(*this, PromptAnswer::Yes);
}

TEST_F(ClockJumpTest, after_a_long_sleep_the_ended_session_costs_one_question_answered_no) {
    SleepThroughAnEndedSession(*this, PromptAnswer::No);
}

} // namespace
