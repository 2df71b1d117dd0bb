#include "app/AppState.h"
#include "base/FieldLimits.h"
#include "base/MainFormApi.h"
#include "player/OverviewTexts.h"
#include "player/PlanetDetails.h"
#include "player/PlayerSummary.h"
#include "protocol/CodeTables.h"
#include "support/FakeClock.h"
#include "support/FakeTransport.h"
#include "support/ScriptedPrompts.h"

#include <QStringList>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Sees when the planet views are refreshed and what the list held at that moment.
class RefreshRecorder : public MainFormApi {
public:
    explicit RefreshRecorder(const AppState &state) : m_state(state) {}
    std::vector<qint32> PlanetCountsSeen;
    std::vector<float> SummaryTimesSeen;

    void SendEvent(int) override {}
    void SetTimerEnabled(bool enabled) override { m_timer = enabled; }
    bool TimerEnabled() const override { return m_timer; }
    QObject *FormObject() override { return nullptr; }
    void RefreshPlanetViews() override {
        PlanetCountsSeen.push_back(m_state.Planets.Count());
        SummaryTimesSeen.push_back(m_state.SummaryLoadTime);
    }

private:
    const AppState &m_state;
    bool m_timer = true;
};

// Parts 0 to 27 of a planet details answer, each telling its own index.
QStringList DetailParts() {
    QStringList parts;
    for (int k = 0; k <= 27; ++k)
        parts << QString::number(100 + k);
    parts[0] = u"1205"_s;
    parts[1] = u"3"_s;
    for (int k : {13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 25, 26})
        parts[k] = u"text"_s + QString::number(k);
    return parts;
}

class PlayerDataTest : public ::testing::Test {
protected:
    PlayerDataTest() : state(clock, prompts), server(InstallFakeTransport(state)), form(state) {
        state.MainForm = &form;
    }

    void AnswerSummary(const QString &fields) { server.Route(u"o1=1&o2=1"_s, u"er=0&"_s + fields); }
    void AnswerDetails(const QStringList &parts) {
        server.Route(u"[?&]sr="_s, u"er=0&sr="_s + parts.join(u'#'));
    }
    qsizetype DetailRequests() const {
        return server.GameParameters().filter(QRegularExpression(u"^sr="_s)).size();
    }

    FakeClock clock;
    ScriptedPrompts prompts;
    AppState state;
    FakeTransport &server;
    RefreshRecorder form;
};

TEST_F(PlayerDataTest, planets_follow_the_closing_semicolons_of_the_list) {
    struct Case {
        QString List;
        qint32 Planets;
        QStringList Selector;
    };
    const Case cases[] = {
        {u"1205:3:Terra;77:1:Luna;9:2:Mars;"_s,
         3,
         {u"Terra:3 (1205)"_s, u"Luna:1 (77)"_s, u"Mars:2 (9)"_s}},
        // Without the closing ";" the last entry has no record, so it is not offered either.
        {u"1205:3:Terra;77:1:Luna;9:2:Mars"_s, 2, {u"Terra:3 (1205)"_s, u"Luna:1 (77)"_s}},
        {QString(), 0, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.List.toStdString());
        server.Reset();
        AnswerSummary(u"pm="_s + c.List);
        LoadPlayerSummary(state, state.Channel);
        EXPECT_EQ(state.Planets.Count(), c.Planets);
        EXPECT_EQ(PlanetSelectorEntries(state.PlanetListText), c.Selector);
    }
}

TEST_F(PlayerDataTest, summary_sets_the_player_figures_then_refreshes_the_views) {
    state.PlayerRating = 99;
    state.BattleRating = 98;
    clock.Seconds = 5000;
    AnswerSummary(u"al=12&cr=3500&ic=70&nm=4&nk=Торвек&rs=1&pn=abc&sb=&pm=1205:3:Terra;"_s);

    LoadPlayerSummary(state, state.Channel);

    EXPECT_EQ(server.GameParameters(), QStringList{u"o1=1&o2=1"_s});
    EXPECT_EQ(state.AllianceNumber, 12);
    EXPECT_EQ(state.PlayerCr, 3500);
    EXPECT_EQ(state.PlayerIc, 70);
    EXPECT_EQ(state.NewMessageCount, 4);
    EXPECT_EQ(state.PlayerNick, u"Торвек"_s);
    EXPECT_EQ(state.PlayerRace, RaceName(1));
    EXPECT_EQ(state.PlayerRating, 0) << "non-numeric text reads as 0";
    EXPECT_EQ(state.BattleRating, 0) << "an empty field reads as 0";
    EXPECT_EQ(state.PlanetListText, u"1205:3:Terra;"_s);
    // The views see the rebuilt list; the summary counts as fresh only afterwards.
    EXPECT_EQ(form.PlanetCountsSeen, std::vector<qint32>{1});
    EXPECT_EQ(form.SummaryTimesSeen, std::vector<float>{0.0f});
    EXPECT_EQ(state.SummaryLoadTime, 5000.0f);
}

TEST_F(PlayerDataTest, names_are_cut_to_their_bounds_and_overlong_numbers_refuse_the_list) {
    const QString huge = QString(100'000, u'N');
    AnswerSummary(u"nk="_s + huge + u"&pm=1205:3:"_s + huge + u";77:1:Luna:x;9;"_s);
    LoadPlayerSummary(state, state.Channel);
    EXPECT_EQ(state.PlayerNick, QString(FieldLimits::Nick, u'N'));
    EXPECT_EQ(state.PlanetListText,
              u"1205:3:"_s + QString(FieldLimits::PlanetName, u'N') + u";77:1:Luna:x;9;"_s);
    EXPECT_EQ(state.Planets.Count(), 3);

    // A star or planet number goes back to the server as it stands: too long, and the whole
    // list is refused as a failed load.
    const QString loaded = state.PlanetListText;
    const QStringList refused = {QString(40, u'1') + u":3:Terra;"_s, u"1:"_s + QString(40, u'3')};
    for (const QString &list : refused) {
        server.Reset();
        AnswerSummary(u"nk=Other&pm="_s + list);
        LoadPlayerSummary(state, state.Channel);
        EXPECT_EQ(state.PlanetListText, loaded);
        EXPECT_EQ(state.PlayerNick, QString(FieldLimits::Nick, u'N'));
    }
}

TEST_F(PlayerDataTest, empty_summary_answer_changes_nothing) {
    AnswerSummary(u"pm=1205:3:Terra;"_s);
    LoadPlayerSummary(state, state.Channel);
    const float loaded = state.SummaryLoadTime;
    clock.Advance(700);
    server.Reset(); // every request now fails

    LoadPlayerSummary(state, state.Channel);

    EXPECT_EQ(server.GameParameters(), QStringList{u"o1=1&o2=1"_s});
    EXPECT_EQ(state.SummaryLoadTime, loaded);
    EXPECT_EQ(state.Planets.Count(), 1);
    EXPECT_EQ(state.PlanetListText, u"1205:3:Terra;"_s);
    EXPECT_EQ(form.PlanetCountsSeen.size(), 1u);
}

TEST_F(PlayerDataTest, summary_unloads_every_planet) {
    AnswerSummary(u"pm=1205:3:Terra;77:1:Luna;"_s);
    AnswerDetails(DetailParts());
    LoadPlayerSummary(state, state.Channel);
    ASSERT_EQ(LoadPlanetDetails(state, state.Channel, 1, false).StarNumber, 1205);
    state.Planets[1].BuildOptionsLoaded = true;

    LoadPlayerSummary(state, state.Channel);

    EXPECT_EQ(state.Planets[1].StarNumber, 0);
    EXPECT_FALSE(state.Planets[1].BuildOptionsLoaded);
    LoadPlanetDetails(state, state.Channel, 1, false);
    EXPECT_EQ(DetailRequests(), 2) << "the summary's reset makes the details due again";
}

TEST_F(PlayerDataTest, details_fill_the_record_in_field_order) {
    AnswerSummary(u"pm=1205:3:Terra;"_s);
    AnswerDetails(DetailParts());
    LoadPlayerSummary(state, state.Channel);
    clock.Seconds = 4321;

    const PlanetRecord p = LoadPlanetDetails(state, state.Channel, 1, false);

    EXPECT_EQ(server.GameParameters().last(), u"sr=1205:3"_s);
    EXPECT_EQ(p.StarNumber, 1205);
    EXPECT_EQ(p.PlanetNumber, 3);
    EXPECT_EQ(p.PictureNumber, 102);
    EXPECT_EQ(p.SitesUsed, 103);
    EXPECT_EQ(p.SitesTotal, 104);
    const qint32 details[] = {p.Detail5, p.Detail6,  p.Detail7,  p.Detail8,
                              p.Detail9, p.Detail10, p.Detail11, p.Detail12};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(details[i], 105 + i);
    EXPECT_EQ(p.ConstructionQueue, u"text13"_s);
    EXPECT_EQ(p.ResearchQueue, u"text14"_s);
    EXPECT_EQ(p.ShipQueue, u"text15"_s);
    EXPECT_EQ(p.AssemblyQueue, u"text16"_s);
    EXPECT_EQ(p.Detail17, u"text17"_s);
    EXPECT_EQ(p.Detail18, u"text18"_s);
    EXPECT_EQ(p.ComponentStore, u"text19"_s);
    EXPECT_EQ(p.ShipStore, u"text20"_s);
    EXPECT_EQ(p.Detail21, u"text21"_s);
    EXPECT_EQ(p.Detail23, u"text23"_s);
    EXPECT_EQ(p.Detail24, 124);
    EXPECT_EQ(p.TradeShipStore, u"text25"_s);
    EXPECT_EQ(p.Detail26, u"text26"_s);
    EXPECT_EQ(p.Detail27, 127);
    EXPECT_EQ(p.LoadTime, 4321.0f);
    EXPECT_TRUE(prompts.Reports.empty());

    LoadPlanetDetails(state, state.Channel, 1, false);
    EXPECT_EQ(DetailRequests(), 1) << "loaded details are served from the list";
    LoadPlanetDetails(state, state.Channel, 1, true);
    EXPECT_EQ(DetailRequests(), 2) << "force asks again";
}

TEST_F(PlayerDataTest, empty_details_answer_leaves_the_planet_unloaded) {
    AnswerSummary(u"pm=1205:3:Terra;"_s);
    server.Route(u"[?&]sr="_s, u"er=0&sr="_s);
    LoadPlayerSummary(state, state.Channel);

    EXPECT_EQ(LoadPlanetDetails(state, state.Channel, 1, false).StarNumber, 0);
    LoadPlanetDetails(state, state.Channel, 1, false);

    EXPECT_EQ(DetailRequests(), 2);
    EXPECT_TRUE(prompts.Reports.empty());
}

TEST_F(PlayerDataTest, part_27_is_read_strictly) {
    struct Case {
        QString Part27;
        qint32 Value;
    };
    const Case cases[] = {{u"12.5"_s, 12}, {u" 7 "_s, 7}, {u"-3"_s, -3}, {u"13.5"_s, 14}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Part27.toStdString());
        QStringList parts = DetailParts();
        parts[27] = c.Part27;
        PlanetRecord p;
        EXPECT_EQ(FillPlanetDetails(p, parts), 0);
        EXPECT_EQ(p.Detail27, c.Value);
    }
}

TEST_F(PlayerDataTest, failed_details_show_report_kind_4_and_give_an_empty_record) {
    struct Case {
        const char *Name;
        std::function<void(QStringList &)> Spoil;
        qint32 RuntimeError;
        bool StoresKept; // the fields before the failing part keep their new values
    };
    const Case cases[] = {
        {"empty part 27", [](QStringList &p) { p[27].clear(); }, 13, true},
        {"non-numeric part 27", [](QStringList &p) { p[27] = u"12x"_s; }, 13, true},
        {"only 27 parts", [](QStringList &p) { p.removeLast(); }, 9, true},
        {"planet number above 255", [](QStringList &p) { p[1] = u"256"_s; }, 6, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        server.Reset();
        prompts.Reports.clear();
        QStringList parts = DetailParts();
        c.Spoil(parts);
        AnswerSummary(u"pm=1:1:A;1205:3:Terra;"_s);
        AnswerDetails(parts);
        LoadPlayerSummary(state, state.Channel);

        const PlanetRecord shown = LoadPlanetDetails(state, state.Channel, 2, false);

        EXPECT_EQ(shown.StarNumber, 0) << "the overview shows nothing for the planet";
        ASSERT_EQ(prompts.Reports.size(), 1u);
        EXPECT_EQ(prompts.Reports[0].TitleLine, u"Ошибка инициализации информации о планете [4]"_s);
        EXPECT_TRUE(prompts.Reports[0].Body.contains(u"Номер планеты:\r\n2\r\nОшибка рантайм: "_s +
                                                     QString::number(c.RuntimeError) + u"\r\n"_s));
        const PlanetRecord *stored = &state.Planets[2];
        EXPECT_EQ(stored->StarNumber, 1205);
        EXPECT_EQ(stored->ComponentStore, c.StoresKept ? u"text19"_s : QString());
        EXPECT_EQ(stored->LoadTime, 0.0f);
        EXPECT_EQ(form.TimerEnabled(), true) << "the report turns the timer on again";

        // The record now looks loaded, so it is not asked again until the next summary.
        const qsizetype asked = DetailRequests();
        LoadPlanetDetails(state, state.Channel, 2, false);
        EXPECT_EQ(DetailRequests(), asked);
    }
}

TEST_F(PlayerDataTest, planet_outside_the_list_is_reported_without_a_request) {
    AnswerSummary(u"pm=1205:3:Terra;"_s);
    LoadPlayerSummary(state, state.Channel);

    EXPECT_EQ(LoadPlanetDetails(state, state.Channel, 2, false).StarNumber, 0);

    EXPECT_EQ(DetailRequests(), 0);
    ASSERT_EQ(prompts.Reports.size(), 1u);
    EXPECT_TRUE(prompts.Reports[0].Body.contains(u"Номер планеты:\r\n2\r\nОшибка рантайм: 9"_s));
}

TEST_F(PlayerDataTest, answer_for_a_planet_replaced_during_the_request_is_dropped) {
    AnswerSummary(u"pm=1205:3:Terra;"_s);
    LoadPlayerSummary(state, state.Channel);
    // While "sr=" runs, the player asks for a new summary that lists another planet first.
    server.Reset();
    server.Route(u"o1=1&o2=1"_s, u"er=0&pm=77:1:Luna;1205:3:Terra;"_s);
    server.Route(u"[?&]sr="_s, [this](const QString &) -> QString {
        LoadPlayerSummary(state, state.Channel);
        return u"er=0&sr="_s + DetailParts().join(u'#');
    });

    const PlanetRecord shown = LoadPlanetDetails(state, state.Channel, 1, false);

    EXPECT_EQ(shown.StarNumber, 0);
    EXPECT_EQ(state.Planets.Count(), 2);
    EXPECT_EQ(state.Planets[1].StarNumber, 0) << "Terra's details must not land on Luna";
    EXPECT_TRUE(prompts.Reports.empty());
}

} // namespace
