#include "EmulatorProcess.h"

#include "app/AppState.h"
#include "app/ClientActions.h"
#include "app/MapSectionPartsOf.h"
#include "app/Sections.h"
#include "base/MainFormApi.h"
#include "components/HttpTransport.h"
#include "components/Md5.h"
#include "components/QImageSurface.h"
#include "components/WindowCanvas.h"
#include "fleets/FleetData.h"
#include "player/PlayerSummary.h"
#include "protocol/AnswerFields.h"
#include "starmap/GalaxyMap.h"
#include "starmap/MapSection.h"
#include "starmap/StarInfo.h"
#include "starmap/StarInfoText.h"
#include "starmap/StarsList.h"
#include "support/FakeClock.h"
#include "support/ScriptedPrompts.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// The main window as the map refresh sees it: it hands a new catalogue to the map section.
class SectionForm : public MainFormApi {
public:
    explicit SectionForm(MapSection &section) : m_section(section) {}
    void SendEvent(int) override {}
    void SetTimerEnabled(bool) override {}
    bool TimerEnabled() const override { return true; }
    QObject *FormObject() override { return nullptr; }
    void sSetAllStars() override { m_section.sSetAllStars(); }

private:
    MapSection &m_section;
};

// Entering the map section as the main window does, over the client's real transport, with
// the map section's core views behind it.
class MapSectionEmulatorTest : public ::testing::Test {
protected:
    MapSectionEmulatorTest() : state(clock, prompts) {
        auto transport = std::make_unique<HttpTransport>();
        transport->SetTimeoutSource([this] { return state.RequestTimeout; });
        state.WinInetTransport = std::move(transport);
        state.Factory.Register(ProgId::Md5, [] { return std::make_unique<Md5>(); });
        state.DrawingSurface = std::make_unique<QImageSurface>();
        state.DataFolder = folder.path() + u'/';
        state.GameDomain = QString();
        state.UserName = u"demo"_s;
        state.Password = u"demo"_s;
        state.MapZoom = 300;
        state.MainForm = &form;
        mapWindow.Resize(780, 600);
        listWindow.Resize(220, 395);
        map.Resize(780, 600);
        list.Resize(220, 395);
    }
    ~MapSectionEmulatorTest() override { state.MainForm = nullptr; }

    void Start() {
        ASSERT_TRUE(emulator.Start({u"--log"_s, LogPath(), u"--stars"_s, u"200"_s}))
            << "cannot start " << EmulatorProcess::BinaryPath().toStdString() << ": "
            << emulator.Errors().toStdString();
        state.LoginHost = emulator.Address();
    }

    // The main window's entry into section 2.
    void EnterMap() {
        EnterSection(state, ops, 2);
        AfterMapEntered(state, ops);
        section.sSetAllStars();
    }

    QString LogPath() const { return folder.path() + u"/emulator.log"_s; }

    // How many logged requests carry the query item (such as "o3=1").
    int Requests(const QString &item) const {
        QFile f(LogPath());
        if (!f.open(QIODevice::ReadOnly))
            return -1;
        int n = 0;
        for (const QString &line : QString::fromUtf8(f.readAll()).split(u'\n')) {
            const QString query = line.section(u'?', 1);
            if (query.split(u'&').contains(item))
                ++n;
        }
        return n;
    }

    static bool HasLight(const QImage &image, QRect box) {
        for (int y = box.top(); y <= box.bottom(); ++y)
            for (int x = box.left(); x <= box.right(); ++x)
                if (qGray(image.pixel(x, y)) > 40)
                    return true;
        return false;
    }

    FakeClock clock;
    ScriptedPrompts prompts;
    QTemporaryDir folder;
    AppState state;
    ClientActions ops{state};
    WindowCanvas mapWindow;
    WindowCanvas listWindow;
    GalaxyMap map{MapSectionPartsOf(state), &mapWindow};
    StarsList list{state, state.components(), &listWindow};
    MapSection section{MapSectionPartsOf(state), map, list};
    SectionForm form{section};
    EmulatorProcess emulator;
};

} // namespace

TEST_F(MapSectionEmulatorTest,
       entering_the_map_on_a_new_day_fetches_the_map_and_fleets_and_shows_the_stars) {
    Start();
    ASSERT_TRUE(state.StarList.IsEmpty());
    state.MapUpdateStamp = 0; // never refreshed: the daily map is due

    EnterMap();

    EXPECT_EQ(Requests(u"o3=1"_s), 1);
    EXPECT_EQ(Requests(u"o4=1"_s), 1);
    EXPECT_EQ(Requests(u"o5=1"_s), 1);
    EXPECT_EQ(Requests(u"o6=1"_s), 1);
    EXPECT_TRUE(prompts.Boxes.empty());
    EXPECT_TRUE(prompts.Reports.empty());

    ASSERT_EQ(state.StarList.Count(), 200);
    EXPECT_EQ(map.Stars(), state.StarList);
    EXPECT_EQ(list.Stars(), state.StarList);
    EXPECT_FALSE(state.OwnFleetList.IsEmpty());

    // Star 1 chosen: the map centres on it and draws it, the list shows it in its top row.
    section.sItemSelect(1);
    EXPECT_EQ(map.ListIndex(), 1);
    EXPECT_EQ(list.VScroll().Value, 1);
    EXPECT_TRUE(HasLight(mapWindow.Image, QRect(380, 290, 21, 21)));
    EXPECT_TRUE(HasLight(listWindow.Image, QRect(0, 0, 200, 14)));

    // Later the same day the map is not fetched again.
    clock.Advance(10);
    EnterMap();
    EXPECT_EQ(Requests(u"o3=1"_s), 1);
    EXPECT_EQ(Requests(u"o4=1"_s), 1);
    EXPECT_EQ(map.Stars().Count(), 200);
}

namespace {

// The index of the first explored star of the catalogue, 0 when there is none.
qint32 FirstExplored(const StarCatalogue &stars) {
    for (qint32 i = 1; i <= stars.UpperBound(); ++i) {
        if (stars[i].Explored)
            return i;
    }
    return 0;
}

} // namespace

TEST_F(MapSectionEmulatorTest, a_chosen_star_fetches_its_details_once_an_hour_and_keeps_them) {
    Start();
    EnterMap();
    QString panel;
    section.PanelTextFor = [this](qint32 index, qint32 slot) {
        return StarInfoText(state, state.Channel, index, slot);
    };
    section.SetPanelText = [&panel](const QString &text) {
        panel = text;
    };
    const qint32 star = FirstExplored(state.StarList);
    ASSERT_GT(star, 0);
    const QString request = u"z="_s + QString::number(state.StarList[star].Number);

    section.sItemSelect(star);
    clock.Advance(3599);
    section.sItemSelect(star);
    EXPECT_EQ(Requests(request), 1);
    // The planet rows line is filled and the chosen planet's details follow the star lines.
    const QStringList lines = panel.split(u"\r\n"_s);
    ASSERT_GT(lines.size(), 6);
    EXPECT_TRUE(lines.at(1).startsWith(u'0') || lines.at(1).startsWith(u'1'));
    EXPECT_TRUE(panel.contains(u"Атмосфера: "_s));

    // The details survive a restart in the file.
    SaveStarInfoList(state, state.settings(), state.services());
    ScriptedPrompts otherPrompts;
    AppState restarted(clock, otherPrompts);
    restarted.DataFolder = state.DataFolder;
    LoadStarInfoList(restarted, restarted.settings(), restarted.services());
    EXPECT_EQ(restarted.StarInfoList, state.StarInfoList);

    clock.Advance(1);
    section.sItemSelect(star);
    EXPECT_EQ(Requests(request), 2);
}

TEST_F(MapSectionEmulatorTest, a_probe_is_reported_and_then_flies_among_the_fleets) {
    Start();
    EnterMap();
    LoadPlayerSummary(state, state.Channel);
    section.PlanetSelectorIndex = [] {
        return 0;
    };
    const qint32 home = SplitField(state.PlanetListText, 1, u":"_s, false).toInt();
    const qint32 target = state.StarList[1].Number == home ? 2 : 1;
    section.SetMapIndex(target);
    section.sSendCurSpyer();
    ASSERT_FALSE(prompts.Boxes.empty());
    EXPECT_EQ(prompts.Boxes.back().Title, u"Отправка зонда"_s);
    EXPECT_TRUE(prompts.Boxes.back().Text.startsWith(u"Растояние: "_s))
        << prompts.Boxes.back().Text.toStdString();

    LoadFleets(state, state.Channel);
    bool flying = false;
    for (const FleetRecord &f : state.OwnFleetList)
        flying |= f.TargetStar == state.StarList[target].Number && f.State == 2;
    EXPECT_TRUE(flying);
}
