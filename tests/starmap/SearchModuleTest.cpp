#include "app/AppState.h"
#include "base/Numbers.h"
#include "starmap/StarInfo.h"
#include "starmap/c_SearchModule.h"
#include "support/FakeClock.h"
#include "support/FakeTransport.h"
#include "support/ScriptedPrompts.h"

#include <QPoint>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

class RecordingSearchBar : public SearchProgressBar {
public:
    float InnerWidth() const override { return 200; }
    float InnerHeight() const override { return 15; }
    void FillBox(float width, float) override { Fills.push_back(width); }
    void RefreshWindow() override {}
    void SetVisible(bool visible) override { Shown << (visible ? u"show"_s : u"hide"_s); }
    std::vector<float> Fills;
    QStringList Shown;
};

class SearchModuleTest : public ::testing::Test {
protected:
    SearchModuleTest() : transport(InstallFakeTransport(state)) {}

    void AddStar(const QString &name, qint32 x = 0, qint32 y = 0, bool explored = false) {
        StarRecord s;
        s.Name = name;
        s.Number = 100 + state.StarList.UpperBound() + 1;
        s.X = x;
        s.Y = y;
        s.Explored = explored;
        state.StarList.Append(s);
    }
    // Caches a star's details with the given owner nicks and atmospheres.
    void Cache(qint32 number, std::array<QString, 5> nicks, std::array<qint32, 5> atmospheres) {
        const qint32 i = state.StarInfoList.Append();
        StarInfoRecord &e = state.StarInfoList[i];
        e.Star = number;
        e.OwnerNick = nicks;
        e.Atmosphere = atmospheres;
        e.PlanetNumber = {1, 2, 3, 4, 5};
        e.Stamp = StarInfoNow(clock);
    }
    // The names of the rows of a result, checking each row's form on the way.
    QStringList Names(const QString &rows) const {
        static const QRegularExpression row(
            uR"(^(.*) \((-?\d+)\) (-?\d+)-(-?\d+)##\^\^##\^\^(\d+)$)"_s);
        QStringList names;
        QStringList lines = rows.split(u"\r\n"_s);
        EXPECT_TRUE(lines.isEmpty() || lines.takeLast().isEmpty()) << rows.toStdString();
        for (const QString &line : lines) {
            const QRegularExpressionMatch m = row.match(line);
            EXPECT_TRUE(m.hasMatch()) << line.toStdString();
            const qint32 index = m.captured(5).toInt();
            EXPECT_EQ(state.StarList[index].Name, m.captured(1));
            names << m.captured(1);
        }
        return names;
    }

    FakeClock clock;
    ScriptedPrompts prompts;
    AppState state{clock, prompts};
    FakeTransport &transport;
    RecordingSearchBar bar;
};

TEST_F(SearchModuleTest, name_patterns_match_in_any_letter_case) {
    for (const QString &name : {u"Ra"_s, u"Vera"_s, u"rana"_s, u"Aurora B"_s, u"Терра"_s, u"RAM"_s})
        AddStar(name);
    const std::pair<QString, QStringList> cases[] = {
        {u"*ra*"_s, {u"Ra"_s, u"Vera"_s, u"rana"_s, u"Aurora B"_s, u"RAM"_s}},
        {u"ra*"_s, {u"Ra"_s, u"rana"_s, u"RAM"_s}},
        {u"*ra"_s, {u"Ra"_s, u"Vera"_s}},
        {u"ra"_s, {u"Ra"_s}},
        {u"* ра *"_s, {u"Терра"_s}},
        {u"*"_s, {u"Ra"_s, u"Vera"_s, u"rana"_s, u"Aurora B"_s, u"Терра"_s, u"RAM"_s}},
        {u" ra"_s, {}},
        {u"x*"_s, {}},
        // "?" is any one character, wherever the stars put the rest.
        {u"?a"_s, {u"Ra"_s}},
        {u"r?"_s, {u"Ra"_s}},
        {u"*r?*"_s, {u"Ra"_s, u"Vera"_s, u"rana"_s, u"Aurora B"_s, u"RAM"_s}},
        {u"*?a"_s, {u"Ra"_s, u"Vera"_s, u"rana"_s}},
        {u"ra?*"_s, {u"rana"_s, u"RAM"_s}},
        {u"*р?р*"_s, {}},
        {u"т??ра"_s, {u"Терра"_s}},
        {u"???"_s, {u"RAM"_s}},
        {u"*????????*"_s, {u"Aurora B"_s}},
    };
    for (const auto &[pattern, names] : cases) {
        c_SearchModule search(state, state.Channel);
        EXPECT_EQ(Names(search.sSearchWithPlanetName(pattern, &bar)), names)
            << pattern.toStdString();
    }
}

TEST_F(SearchModuleTest, the_radius_includes_its_edge_and_needs_a_separator) {
    AddStar(u"edge"_s, 600, 600);
    AddStar(u"inside"_s, 560, 680);
    AddStar(u"outside"_s, 601, 600);
    AddStar(u"corner"_s, 571, 671); // 100.4 away
    const std::pair<QString, QStringList> cases[] = {
        {u"500:600"_s, {u"edge"_s, u"inside"_s}},
        {u" 500 - 600 "_s, {u"edge"_s, u"inside"_s}},
        // x rounds to 500, y stays 600.4: the edge star lies just outside.
        {u"499.6-600.4"_s, {u"inside"_s}},
        {u"500 600"_s, {}},
    };
    for (const auto &[coordinates, names] : cases) {
        c_SearchModule search(state, state.Channel);
        bar.Shown.clear();
        EXPECT_EQ(Names(search.sSearchWithCoord(coordinates, 100, &bar)), names)
            << coordinates.toStdString();
    }
    EXPECT_TRUE(bar.Shown.isEmpty()); // no separator: the bar did not appear
}

TEST_F(SearchModuleTest, owner_and_empty_planet_searches_read_only_explored_stars) {
    AddStar(u"never fetched"_s, 0, 0, true);
    AddStar(u"owned"_s, 0, 0, true);
    AddStar(u"former owner"_s, 0, 0, true);
    AddStar(u"unexplored"_s, 0, 0, false);
    Cache(102, {u"Wolf"_s, u"Wolf"_s, u"Лис"_s, u"Wolf"_s, u"Wolf"_s}, {1, 2, 3, 1, 1});
    Cache(103, {u"Old"_s, QString(), QString(), QString(), QString()}, {0, 1, 1, 1, 1});

    struct Case {
        QString nick;
        QStringList names;
    };
    const Case cases[] = {
        {u"  лис "_s, {u"owned"_s}},
        {u"old"_s, {u"former owner"_s}},
        {QString(), {u"never fetched"_s, u"former owner"_s}},
    };
    for (const Case &c : cases) {
        c_SearchModule search(state, state.Channel);
        EXPECT_EQ(Names(search.sSearchWithPlanetNIck(c.nick, false, &bar)), c.names)
            << c.nick.toStdString();
    }
    c_SearchModule empty(state, state.Channel);
    EXPECT_EQ(Names(empty.sSearchWithPlanetEmpty(false, &bar)),
              (QStringList{u"never fetched"_s, u"former owner"_s}));
    EXPECT_TRUE(transport.Calls.empty());

    // With updates on, the star never fetched (and only that one) is asked about.
    transport.Route(u"z=101"_s, u"p1=101:1:1:1:0:0:Wolf:1:0"_s);
    c_SearchModule fetching(state, state.Channel);
    EXPECT_EQ(Names(fetching.sSearchWithPlanetNIck(u"wolf"_s, true, &bar)),
              (QStringList{u"never fetched"_s, u"owned"_s}));
    EXPECT_EQ(transport.GameParameters(), QStringList{u"z=101"_s});
}

TEST_F(SearchModuleTest, number_and_radiation_searches) {
    AddStar(u"a"_s);
    AddStar(u"b"_s);
    state.StarList.SetStarKind(2, 1);
    state.StarList.SetStarKind(1, 2);
    EXPECT_EQ(Names(c_SearchModule(state, state.Channel).sSearchWithPlanetNumber(102, &bar)),
              QStringList{u"b"_s});
    EXPECT_EQ(Names(c_SearchModule(state, state.Channel).sSearchRadioPlanet(&bar)),
              QStringList{u"b"_s});
    EXPECT_EQ(c_SearchModule::ResultRow(state.StarList[2], 2), u"b (102) 0-0##^^##^^2\r\n"_s);
}

TEST_F(SearchModuleTest, progress_is_drawn_at_most_once_a_second) {
    for (int i = 0; i < 300; ++i)
        AddStar(u"s"_s);
    // Every fetch takes 0.6 seconds on the clock.
    transport.Answer = [this](const QString &) {
        clock.Advance(0.6f);
        return QString();
    };
    for (qint32 i = 1; i <= 300; ++i)
        state.StarList.SetExplored(i, i % 100 == 0);
    c_SearchModule search(state, state.Channel);
    search.sSearchWithPlanetEmpty(true, &bar);
    // Drawn at the start and at the first star after the second fetch (1.2 s later, 67 %).
    EXPECT_EQ(bar.Fills, (std::vector<float>{0, 134}));
    EXPECT_EQ(bar.Shown, (QStringList{u"show"_s, u"hide"_s}));

    // Past midnight the clock reads less, which is not "within a second".
    c_SearchModule late(state, state.Channel);
    clock.Seconds = 86399.5f;
    late.SearchProgress(10, &bar);
    clock.Seconds = 0.2f;
    late.SearchProgress(20, &bar);
    EXPECT_EQ(bar.Fills.back(), 40);
}

TEST_F(SearchModuleTest, a_stopped_search_keeps_the_rows_found_so_far) {
    for (int i = 0; i < 5; ++i)
        AddStar(u"s%1"_s.arg(i), 0, 0, true);
    c_SearchModule search(state, state.Channel);
    transport.Answer = [&](const QString &url) {
        if (url.endsWith(u"z=102"_s))
            search.Stop();
        return QString();
    };
    EXPECT_EQ(Names(search.sSearchWithPlanetEmpty(true, &bar)), (QStringList{u"s0"_s, u"s1"_s}));
    EXPECT_EQ(transport.GameParameters().size(), 2);
    EXPECT_EQ(bar.Shown.last(), u"hide"_s);
}

// The searches by name and by circle against the plain rule, every star tested in order, over
// a generated catalogue dense enough that the circle search reads it through its grid: names
// whose upper case is longer ("ß"), outside the Latin and Cyrillic letters or made of
// surrogate pairs, and circles at the catalogue's edges, beyond it, on stars, of radius 0.
TEST_F(SearchModuleTest, name_and_circle_searches_find_what_testing_every_star_finds) {
    std::mt19937 rng(5);
    const QString parts[] = {u"ra"_s,
                             u"Ra"_s,
                             u"RA"_s,
                             u"ß"_s,
                             u"µ"_s,
                             u"ё"_s,
                             u"Ёж"_s,
                             u"İ"_s,
                             u"ﬁ"_s,
                             u" "_s,
                             u"Ω"_s,
                             u"ǅ"_s,
                             u"\U0001D400"_s,
                             u"*"_s,
                             u"x"_s,
                             u"ŉ"_s,
                             u"Альфа Центавра"_s};
    for (int i = 0; i < 6000; ++i) {
        QString name;
        for (int k = int(rng() % 4); k >= 0; --k)
            name += parts[rng() % std::size(parts)];
        AddStar(name, int(rng() % 10001) - 5000, int(rng() % 10001) - 5000);
    }

    const StarCatalogue &stars = state.StarList;
    const auto checkAll = [&] {
        const auto everyStar = [&](const auto &matches) {
            QString rows;
            for (qint32 i = 1; i <= stars.UpperBound(); ++i) {
                const StarRecord s = stars[i];
                if (matches(s))
                    rows += c_SearchModule::ResultRow(s, i);
            }
            return rows;
        };
        for (const QString &pattern :
             {u"*ra*"_s, u"ra*"_s, u"*ra"_s, u"ra"_s, u"*ß*"_s, u"*SS*"_s, u"*µ*"_s, u"*Μ*"_s,
              u"*ё*"_s, u"*İ*"_s, u"*FI*"_s, u"* *"_s, u"*"_s, u"**"_s, u"*\U0001D400*"_s,
              u"*ʼN*"_s, u"*ǅ*"_s, u"x"_s, u""_s}) {
            SCOPED_TRACE(pattern.toStdString());
            const StarNamePattern rule(pattern);
            const QString upper = pattern.toUpper();
            // The rule of the search, written out with QString's own upper case of every name.
            const auto plain = [&](const StarRecord &s) {
                const QString name = s.Name.toUpper();
                const bool first = upper.startsWith(u'*'), last = upper.endsWith(u'*');
                if (first && last)
                    return name.contains(
                        upper.size() >= 2 ? upper.mid(1, upper.size() - 2).trimmed() : QString());
                if (first)
                    return name.endsWith(upper.mid(1).trimmed());
                if (last)
                    return name.startsWith(upper.chopped(1).trimmed());
                return name == upper;
            };
            EXPECT_EQ(c_SearchModule(state, state.Channel).sSearchWithPlanetName(pattern, &bar),
                      everyStar(plain));
        }
        struct Circle {
            QString Centre;
            qint32 X;
            double Y;
            qint32 Radius;
        };
        // A star at a point that can be typed (no minus sign), to search around it exactly.
        qint32 onIndex = 1;
        while (stars.X(onIndex) < 0 || stars.Y(onIndex) < 0)
            ++onIndex;
        const StarRecord onStar = stars[onIndex];
        for (const Circle &c : std::vector<Circle>{
                 {u"0:0"_s, 0, 0, 1000},
                 {u"4990-4990"_s, 4990, 4990, 300},
                 {u"0:5000"_s, 0, 5000, 2500},
                 {u"1:1"_s, 1, 1, 6000}, // reaching the stars at negative points
                 {u"%1:%2"_s.arg(onStar.X).arg(onStar.Y), onStar.X, double(onStar.Y), 0},
                 {u"100:0.5"_s, 100, 0.5, 7},
                 {u"90000:90000"_s, 90000, 90000, 50},
                 {u"0:0"_s, 0, 0, -1},
                 {u"0:0"_s, 0, 0, 2147483647},
                 {u"2147483647:2147483647"_s, std::numeric_limits<qint32>::max(),
                  double(std::numeric_limits<qint32>::max()), 10},
                 {u"0:1e999"_s, 0, ReadNumber(u"1e999"), 2147483647},
             }) {
            SCOPED_TRACE(c.Centre.toStdString() + " r " + std::to_string(c.Radius));
            const QString found =
                c_SearchModule(state, state.Channel).sSearchWithCoord(c.Centre, c.Radius, &bar);
            EXPECT_EQ(found, everyStar([&](const StarRecord &s) {
                          const double dx = double(c.X) - s.X, dy = c.Y - s.Y;
                          return std::sqrt(dx * dx + dy * dy) <= double(c.Radius);
                      }));
        }
    };
    // The grid has cells to narrow the circle to.
    EXPECT_GT(stars.Grid().CellCount(), 100);
    checkAll();
    // Stars at the ends of the numbers stretch the grid over the whole range.
    AddStar(u"far"_s, std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max());
    AddStar(u"corner"_s, std::numeric_limits<qint32>::max(), std::numeric_limits<qint32>::max());
    checkAll();
    // Something was found at all, and not everything.
    const QString some =
        c_SearchModule(state, state.Channel).sSearchWithCoord(u"0:0"_s, 1000, &bar);
    EXPECT_GT(some.count(u'\n'), 10);
    EXPECT_LT(some.count(u'\n'), 1000);
}

TEST_F(SearchModuleTest, a_circle_over_whole_cells_of_a_lattice_keeps_the_stars_on_its_edge) {
    // Every point of a lattice, in a shuffled order: whole cells of the grid lie inside the
    // larger circles, and the lattice points at exactly the radius (3-4-5 and the like) sit
    // on the corners of cells that are only partly inside.
    std::vector<QPoint> points;
    for (int x = 0; x < 120; ++x)
        for (int y = 0; y < 120; ++y)
            points.emplace_back(x, y);
    std::shuffle(points.begin(), points.end(), std::mt19937(11));
    for (const QPoint &p : points)
        AddStar(u"s"_s, p.x(), p.y());
    ASSERT_GT(state.StarList.Grid().CellCount(), 1000);
    struct Circle {
        qint32 X;
        double Y;
        qint32 Radius;
    };
    for (const Circle &c : {Circle{60, 60, 25}, Circle{60, 60, 50}, Circle{0, 0, 65},
                            Circle{119, 0, 85}, Circle{61, 59.5, 30}, Circle{60, 60, 0}}) {
        SCOPED_TRACE(std::to_string(c.X) + ":" + std::to_string(c.Y) + " r " +
                     std::to_string(c.Radius));
        QString expected;
        int onEdge = 0;
        for (qint32 i = 1; i <= state.StarList.UpperBound(); ++i) {
            const StarRecord s = state.StarList[i];
            const double dx = double(c.X) - s.X, dy = c.Y - s.Y;
            const double distance = std::sqrt(dx * dx + dy * dy);
            onEdge += distance == c.Radius;
            if (distance <= c.Radius)
                expected += c_SearchModule::ResultRow(s, i);
        }
        // A centre half a unit off the lattice has none on the edge.
        if (c.Y == std::floor(c.Y)) {
            EXPECT_GT(onEdge, 0);
        }
        const QString centre = QString::number(c.X) + u':' + QString::number(c.Y);
        EXPECT_EQ(c_SearchModule(state, state.Channel).sSearchWithCoord(centre, c.Radius, &bar),
                  expected);
    }
}

} // namespace
