#include "starmap/StarPanel.h"
#include "app/AppState.h"
#include "base/WheelSteps.h"
#include "components/WindowCanvas.h"
#include "protocol/CodeTables.h"
#include "starmap/StarInfo.h"
#include "starmap/StarInfoText.h"
#include "starmap/StarScans.h"
#include "support/FakeClock.h"
#include "support/FakeTransport.h"
#include "support/RecordingSurface.h"
#include "support/ScriptedPrompts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace {

std::string U8(const QString &text) {
    return text.toStdString();
}

const QString P = u"#%0#%0#%"_s;

class StarInfoTextTest : public ::testing::Test {
protected:
    StarInfoTextTest() : transport(InstallFakeTransport(state)) {
        StarRecord vega;
        vega.Number = 57;
        vega.Name = u"Vega"_s;
        vega.X = 980;
        vega.Y = 455;
        state.StarList.Append(vega);
    }
    // Caches the details of star 57 from a "z=" answer.
    void Details(const QString &answer) {
        transport.Route(u"z=57"_s, answer);
        GetStarInfo(state, state.Channel, 57, true, true);
        transport.Calls.clear();
    }

    FakeClock clock;
    ScriptedPrompts prompts;
    AppState state{clock, prompts};
    FakeTransport &transport;
};

TEST_F(StarInfoTextTest, an_unexplored_star_without_details_shows_its_name_and_coordinates) {
    state.NoStarInfoUpdate = true;
    EXPECT_EQ(U8(StarInfoText(state, state.Channel, 1, 1)),
              U8(u"1::1\r\n\r\n"_s + P + u"Vega (57)\r\n"_s + P + u"Координаты: 980-455\r\n"_s + P +
                 u"Не изучена\r\n"_s));
    EXPECT_TRUE(transport.Calls.empty());
    EXPECT_TRUE(StarInfoText(state, state.Channel, 2, 1).isEmpty());
    EXPECT_TRUE(StarInfoText(state, state.Channel, 1, 6).isEmpty());
}

TEST_F(StarInfoTextTest, the_rows_and_details_follow_each_kind_of_planet) {
    state.StarList.SetExplored(1, true);
    state.StarList.SetStarKind(1, 1);
    Details(u"p1=57:1:9:0:-100:300:Старик:5:0&p2=57:2:4:1:20:15:Ник Ник:1200:3&"
            "p3=57:5:3:2:20:800::0:0"_s);
    const QString rows = u"01 - Астероид#%0#%12 - Планета Ник Ник#%1#%05 - Маяк #%2#%\r\n"_s;
    const QString star =
        P + u"Vega (57)\r\n"_s + P + u"радиационое\r\n"_s + P + u"Координаты: 980-455\r\n"_s;
    struct Case {
        qint32 slot;
        QString text;
    };
    const Case cases[] = {
        {1, u"1:9:1\r\n"_s + rows + star + u"#%0#%0#%Атмосфера: "_s + AtmosphereName(0) +
                u"\r\n"_s + P + u"Бывший владелец: Старик\r\n"_s + P +
                u"Температура: от -125°C до -75\r\n"_s + P + u"Сырье: 300\r\n"_s},
        {2, u"1:4:2\r\n"_s + rows + star + u"#%1#%0#%Атмосфера: "_s + AtmosphereName(1) +
                u"\r\n"_s + P + u"Ник владельца: Ник Ник\r\n"_s + P + u"Раса: "_s + RaceName(1) +
                u"\r\n"_s + P + u"Рейтинг владельца: 1200\r\n"_s + P +
                u"Флотов на орбите: 3\r\n"_s + P + u"Температура: от -5°C до 45\r\n"_s + P +
                u"Площадки: 15\r\n"_s},
        {3, u"1:3:3\r\n"_s + rows + star + u"#%2#%0#%Атмосфера: "_s + AtmosphereName(2) +
                u"\r\n"_s + P + u"Планета не заселена\r\n"_s + P +
                u"Температура: от -5°C до 45\r\n"_s + P + u"Топливо: 800\r\n"_s},
        // An empty slot: the header names no picture, and no details follow.
        {4, u"1::4\r\n"_s + rows + star},
    };
    for (const Case &c : cases)
        EXPECT_EQ(U8(StarInfoText(state, state.Channel, 1, c.slot)), U8(c.text)) << c.slot;
    EXPECT_TRUE(transport.Calls.empty()); // fresh details are not fetched again
}

// The star details cache and panel text with a kept past: answers received are recorded, the
// look-up answers from what a test puts in Past.
class StarPastTest : public StarInfoTextTest {
protected:
    StarPastTest() {
        state.StarList.SetExplored(1, true);
        state.ScanReceived = [this](qint32 star, const QString &line) {
            Received.push_back({star, line});
        };
        state.StarScans = [this](qint32 star, int limit) {
            Asked.push_back({star, limit});
            return Past;
        };
    }
    qint64 Now() const { return clock.LocalDateTime().toSecsSinceEpoch(); }
    // The lines of the panel text between the star lines (name, coordinates) and the chosen
    // planet's details (from its atmosphere line on).
    QStringList PastLines() {
        const QStringList lines = StarInfoText(state, state.Channel, 1, 1).split(u"\r\n"_s);
        QStringList past;
        for (qsizetype i = 4; i < lines.size() && !lines[i].isEmpty(); ++i) {
            if (lines[i].contains(u"Атмосфера: "_s))
                break;
            past << lines[i];
        }
        return past;
    }

    std::vector<std::pair<qint32, QString>> Received;
    std::vector<std::pair<qint32, int>> Asked;
    QList<StarScan> Past;
};

TEST_F(StarPastTest, every_answer_that_came_is_handed_on_and_a_failed_request_is_not) {
    const QString answer = u"p1=12:1:1:1:1:1:Вася:1:0&p2=12:2:1:1:1:1::1:0&p3=12:3:1:1:1:1::1:0&"
                           u"p4=12:4:1:1:1:1::1:0&p5=12:5:1:1:1:1::1:0&p6=12:6:1:1:1:1::1:0"_s;
    transport.Route(u"z=57"_s, answer);
    GetStarInfo(state, state.Channel, 57, true, true);
    GetStarInfo(state, state.Channel, 57, true, false); // fresh: from the cache
    transport.Reset();
    GetStarInfo(state, state.Channel, 57, true, true); // the request gave up
    ASSERT_EQ(Received.size(), 1u);
    // Filed under the star asked for, as the cache files it; the sixth item is not kept.
    EXPECT_EQ(Received[0].first, 57);
    EXPECT_EQ(U8(Received[0].second), U8(answer.section(u'&', 0, 4)));
}

TEST_F(StarPastTest, the_panel_says_when_the_star_was_scanned_and_what_changed) {
    const QString before = u"p1=57:1:1:1:1:1:Вася:1:0&p2=57:5:1:2:1:1::0:0"_s;
    const QString after = u"p1=57:1:1:1:1:1:Петя:1:0&p2=57:2:1:1:1:1::1:0&p3=57:5:1:2:1:1::0:0"_s;
    const QString plain = u"#%0#%0#%"_s;
    const QString yellow = u"#%3#%0#%"_s;
    struct Case {
        const char *What;
        QList<StarScan> Past;
        QStringList Lines;
    };
    const Case cases[] = {
        {"never scanned", {}, {}},
        {"scanned once", {{Now() - 3 * 3600, after}}, {plain + u"данные: 3 ч назад"_s}},
        {"nothing changed",
         {{Now() - 120, after}, {Now() - 2 * 86400, after}},
         {plain + u"данные: 2 мин назад"_s, plain + u"до этого: 2 дн. назад"_s,
          plain + u"без изменений"_s}},
        {"a planet came and one changed hands",
         {{Now(), after}, {Now() - 3600, before}},
         {plain + u"данные: только что"_s, plain + u"до этого: 1 ч назад"_s,
          yellow + u"планеты: +1"_s, yellow + u"планета 1: Вася → Петя"_s}},
        // A nick cannot open a line or a colour of its own.
        {"a nick with the panel's marks",
         {{Now(), u"p1=57:1:1:1:1:1:a#%4#%b:1:0"_s}, {Now(), before}},
         {plain + u"данные: только что"_s, plain + u"до этого: только что"_s,
          yellow + u"планеты: −1"_s, yellow + u"планета 1: Вася → a# %4# %b"_s}},
    };
    state.NoStarInfoUpdate = true; // the details stay as they are: only the past is read
    for (const Case &c : cases) {
        SCOPED_TRACE(c.What);
        Past = c.Past;
        Asked.clear();
        EXPECT_EQ(PastLines(), c.Lines);
        EXPECT_EQ(Asked, (std::vector<std::pair<qint32, int>>{{57, 2}}));
    }
}

TEST_F(StarPastTest, the_panel_reads_the_past_after_a_fetch_so_the_new_scan_counts) {
    transport.Route(u"z=57"_s, u"p1=57:1:1:1:1:1:Вася:1:0"_s);
    state.StarScans = [this](qint32, int) {
        QList<StarScan> scans;
        for (const auto &[star, line] : Received)
            scans.prepend({Now(), line});
        return scans;
    };
    EXPECT_EQ(PastLines(), QStringList{u"#%0#%0#%данные: только что"_s});
    EXPECT_EQ(Received.size(), 1u);
}

// Renders a text on a 220 × 300 panel with a 20-pixel bar: a 200-pixel drawing area.
class StarPanelTest : public ::testing::Test {
protected:
    StarPanelTest() {
        auto surface = std::make_unique<RecordingSurface>();
        Surface = surface.get();
        State.DrawingSurface = std::move(surface);
        Window.Resize(220, 300);
        Panel = std::make_unique<StarPanel>(State.components(), &Window);
        Panel->Resize(220, 300, 20);
        Panel->PlanetClick = [this](const QString &name, qint16 button) {
            Clicks << name + u'/' + QString::number(button);
        };
        Panel->LineRightClick = [this](const QString &text) {
            Clicks << u"line "_s + text;
        };
        Surface->Clear();
    }
    ~StarPanelTest() override { Panel.reset(); }

    FakeClock Clock;
    ScriptedPrompts Prompts;
    AppState State{Clock, Prompts};
    RecordingSurface *Surface = nullptr;
    WindowCanvas Window;
    std::unique_ptr<StarPanel> Panel;
    QStringList Clicks;
};

// Two planet rows (the second with fleets, the chosen one) and three detail lines.
const QString TwoPlanets = u"7:4:2\r\n01 - Астероид#%0#%12 - Планета Ник#%1#%\r\n"_s +
                           u"#%0#%0#%Vega (57)\r\n#%1#%0#%Атмосфера: x\r\n#%3#%0#%Третья\r\n"_s;

TEST_F(StarPanelTest, draws_rows_details_and_the_picture_where_they_belong) {
    const PictureHandle planet = Surface->AddPicture(u"gv\\d\\pl4.jpg"_s, 200, 200);
    const PictureHandle icon = Surface->AddPicture(StarPanel::FleetIcon, 16, 16);
    Panel->SetText(TwoPlanets);

    // (5 pieces / 2 + 4 − 1) × 20 + 200
    ASSERT_EQ(Panel->SurfaceHeight(), 310);
    EXPECT_EQ(Panel->VScroll1().Max, 10);
    const auto texts = Surface->Texts();
    ASSERT_EQ(texts.size(), 5u);
    const QString expected[] = {u"1 - Астероид"_s, u"2 - Планета Ник"_s, u"Vega (57)"_s,
                                u"Атмосфера: x"_s, u"Третья"_s};
    const float ys[] = {2, 22, 42, 62, 82};
    const WinColor colours[] = {0xFFC800, WinRgb(0, 255, 0), 0xFFC800, WinRgb(0, 255, 0),
                                WinRgb(255, 255, 0)};
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(U8(texts[i].Text), U8(expected[i]));
        EXPECT_EQ(texts[i].X1, 10);
        EXPECT_EQ(texts[i].Y1, ys[i]);
        EXPECT_EQ(texts[i].X2, 200);
        EXPECT_EQ(texts[i].Colour, colours[i]);
        EXPECT_EQ(texts[i].Underline, i == 1) << i; // the header's slot
        EXPECT_TRUE(texts[i].Bold);
    }
    const auto pictures = Surface->CallsOf(u"DrawPicture"_s);
    ASSERT_EQ(pictures.size(), 2u);
    EXPECT_EQ(pictures[0].PictureId, icon);
    EXPECT_EQ(QPointF(pictures[0].X1, pictures[0].Y1), QPointF(177, 21));
    EXPECT_EQ(pictures[1].PictureId, planet);
    EXPECT_EQ(QPointF(pictures[1].X1, pictures[1].Y1), QPointF(1, 100));
    const QStringList lines = Surface->Lines().filter(u"DrawLine"_s);
    EXPECT_TRUE(lines.contains(u"DrawLine 1 0,20-200,20 #404C6E w2"_s)) << U8(lines.join(u'\n'));
    EXPECT_TRUE(lines.contains(u"DrawLine 1 0,40-200,40 #404C6E w2"_s));
    EXPECT_TRUE(lines.contains(u"DrawLine 1 2,39-197,39 #404C6E w2"_s));
}

TEST_F(StarPanelTest, the_same_text_twice_draws_once) {
    Panel->SetText(TwoPlanets);
    Panel->SetText(TwoPlanets);
    EXPECT_EQ(Surface->CallsOf(u"CreateSurface"_s).size(), 1u);
    Panel->SetText(QString());
    EXPECT_EQ(Surface->LiveSurfaces(), 0);
}

TEST_F(StarPanelTest, a_long_row_is_cut_at_the_last_blank_before_the_estimate) {
    // 7 pixels a character, 180 to fill: 32 characters are 224 wide, the estimate is 26.
    const QString row = u"0123456789 0123456789 0123456789"_s;
    EXPECT_EQ(Panel->FitText(row), 22);
    EXPECT_EQ(Panel->FitText(row.left(25)), 25);
    EXPECT_EQ(Panel->FitText(QString(40, u'x')), 26); // no blank: the estimate
    Panel->SetText(u"1:1:1\r\n0"_s + row + u"#%0#%\r\n"_s);
    EXPECT_EQ(U8(Surface->TextStrings().first()), "0123456789 0123456789 ");
}

// Remembers the longest text it was asked to measure.
class MeasureRecordingSurface : public RecordingSurface {
public:
    float MeasureText(const QString &text, const QString &font, float size, bool bold) override {
        Longest = qMax(Longest, text.size());
        return RecordingSurface::MeasureText(text, font, size, bold);
    }
    qsizetype Longest = 0;
};

TEST(StarPanelMeasure, a_line_longer_than_the_panel_is_wide_is_measured_only_as_far_as_it_shows) {
    FakeClock clock;
    ScriptedPrompts prompts;
    AppState state{clock, prompts};
    auto owned = std::make_unique<MeasureRecordingSurface>();
    MeasureRecordingSurface *surface = owned.get();
    state.DrawingSurface = std::move(owned);
    WindowCanvas window;
    StarPanel panel(state.components(), &window);
    panel.Resize(220, 300, 20);

    // 200 pixels hold at most 200 characters; 7 pixels each, 180 to fill: 26 of them.
    const QString huge = QString(5'000'000, u'x');
    EXPECT_EQ(panel.FitText(huge), 26);
    EXPECT_EQ(surface->Longest, 200);
    panel.SetText(u"1:1:1\r\n0"_s + huge + u"#%0#%\r\n#%0#%0#%"_s + huge + u"\r\n"_s);
    EXPECT_EQ(surface->Longest, 200);
    for (const QString &drawn : surface->TextStrings())
        EXPECT_EQ(drawn.size(), 26);
    // A line that fits is measured and drawn whole, as before.
    EXPECT_EQ(panel.FitText(QString(25, u'x')), 25);
}

TEST_F(StarPanelTest, releases_hit_planet_rows_and_detail_lines) {
    Panel->SetText(TwoPlanets);
    struct Case {
        float y;
        qint16 button;
        QStringList clicks;
    };
    const Case cases[] = {
        {5, 1, {u"7:1/1"_s}},
        {19, 1, {u"7:1/1"_s}},
        {30, 1, {u"7:2/1"_s}},
        {30, 2, {}},
        {70, 2, {u"line Атмосфера: x"_s}},
        // On the border of two lines both are handed over.
        {80, 2, {u"line Атмосфера: x"_s, u"line Третья"_s}},
        {70, 1, {}},
        {5, 4, {}},
    };
    for (const Case &c : cases) {
        Clicks.clear();
        Panel->Release(c.y, c.button);
        EXPECT_EQ(Clicks, c.clicks) << c.y << " " << c.button;
    }
    // The text is kept without its final CR LF from the first release on.
    EXPECT_FALSE(Panel->Text().endsWith(u"\r\n"_s));
}

TEST_F(StarPanelTest, the_wheel_scrolls_twenty_pixels_within_the_bar) {
    Panel->SetText(TwoPlanets); // maximum 10
    Panel->WheelStep(WheelStep::Towards);
    EXPECT_EQ(Panel->VScroll1().Value, 10);
    Panel->SetScrollValue(5);
    Panel->WheelStep(WheelStep::Away);
    EXPECT_EQ(Panel->VScroll1().Value, 1);
    const auto copies = Surface->CallsOf(u"CopyToWindow"_s);
    ASSERT_FALSE(copies.empty());
    EXPECT_EQ(copies.back().Height, 300);
    EXPECT_EQ(copies.back().Y1, 0);
}

} // namespace
