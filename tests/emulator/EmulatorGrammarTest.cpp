// Every request kind of the game script answers in its grammar, and the answers agree with
// one another (stars, planets, fleets, projects, catalogues, mailbox).
#include "EmulatorProcess.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QThread>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using wiretest::field;
using wiretest::items;

namespace {

// The pattern is wrapped in a non-capturing group before it is anchored, so an alternation stays
// inside both anchors: a bare "a|b" would become "^a|b$" and accept any text that merely starts
// with "a".
bool matches(const QString &pattern, const QString &text) {
    return QRegularExpression(u"^(?:"_s + pattern + u")$"_s).match(text).hasMatch();
}

// The grammars, written as regular expressions from the protocol description.
const QString StarEntry = u"\\d{4}:\\d+:[^:;&]+:\\d+-\\d+;"_s;
// Nine colon-separated fields after "p1=". The seventh, compared with the player's name further
// down, may be empty, so the all-zero answer for an unexplored star fits this pattern too.
const QString SlotItem = u"p[1-5]=\\d+:\\d+:\\d+:\\d+:-?\\d+:\\d+:[^:&]*:\\d+:\\d+"_s;
const QString Place = u"\\d+:\\d+:[^:#&]*:\\d+:\\d+"_s;
// Eight parts separated by "#", indexes 0 to 7 after a split. The second place, index 4, may be
// empty because a fleet in orbit has no destination, but its separators stay, so the later indexes
// don't shift.
const QString FleetHead =
    u"fl=\\d+#\\d+#\\d+#"_s + Place + u"#(?:"_s + Place + u")?#\\d+#\\d+#[^#&]*"_s;
// Part 8 is what tells the two kinds of fleet apart: a list such as "k12=3;k40=1;" for the
// player's own, which may be empty, and one bare number for foreign ones.
const QString OwnFleet = FleetHead + u"#(?:k\\d+=\\d+;)*"_s;
const QString ForeignFleet = FleetHead + u"#\\d+"_s;
const QString Drifting = u"dr=\\d+:[01]:\\d+:\\d+:[^:&]*:\\d+:\\d+"_s;
const QString FleetDetails =
    u"\\d+#(?:\\d+-\\d+=[^;#&]*;)*#(?:\\d+:\\d+-\\d+:\\d+-\\d+=\\d+;)*#\\d+#\\d+#\\d+"_s;
// Each entry carries its own closing ";", so callers can repeat the pattern with "+" and need no
// separate case for the last entry. The third field may be negative and the last may have a
// decimal fraction.
const QString Building = u"\\d+#\\d+#-?\\d+#\\d+#\\d+#\\d+#\\d+#\\d+(?:\\.\\d+)?;"_s;
// An empty list passes. Where at least one component is required, the test has to check that
// separately with "+".
const QString ComponentList = u"(?:\\d+:\\d+;)*"_s;
const QString Probe = u"\\d+#\\d+#\\d+#\\d+"_s;

// The defaults matter: looking up a number that is not in the map gives an unexplored star at 0,0,
// so a test that depends on a star being present must check that first.
struct StarInfo {
    QString name;
    int x = 0, y = 0;
    bool explored = false;
};

// All tests of this fixture share one emulator process and one login, and the emulator keeps what
// they do: the probe test adds a fleet, the mailbox test sends and deletes mail. New tests should
// therefore compare with counts taken just before an action, or use lower bounds, instead of
// assuming a fresh game.
class EmulatorGrammar : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        emulator = new EmulatorProcess({u"--seed"_s, u"7"_s, u"--stars"_s, u"3000"_s});
        // If the start fails, the key stays empty and no request is sent; SetUp then reports the
        // reason in each test.
        if (emulator->isRunning())
            key = emulator->login();
    }
    static void TearDownTestSuite() {
        delete emulator;
        emulator = nullptr;
    }
    // A fatal failure here keeps gtest from running the test body, so the tests can use the
    // emulator and the key without checking them again.
    void SetUp() override {
        ASSERT_TRUE(emulator->isRunning()) << emulator->startError().toStdString();
        ASSERT_FALSE(key.isEmpty());
    }
    // The parameters go out as bytes, so Russian text has to be encoded by the caller, as the
    // mailbox test does.
    static QString ask(const QByteArray &parameters) { return emulator->game(key, parameters); }

    // Star number -> star, from the star list.
    static QHash<int, StarInfo> stars() {
        QHash<int, StarInfo> map;
        // For "1000:57:Vega:980-455" the key is 57, the name Vega, the position 980,455, and the
        // leading "1" marks the star as explored. value() turns a missing field into an empty
        // string or 0, where at() would require it to exist.
        for (const QString &entry : field(ask("o3=1"), u"pl"_s).split(u';', Qt::SkipEmptyParts)) {
            const QStringList parts = entry.split(u':');
            const QStringList xy = parts.value(3).split(u'-');
            map.insert(parts.value(1).toInt(), {parts.value(2), xy.value(0).toInt(),
                                                xy.value(1).toInt(), entry.startsWith(u'1')});
        }
        return map;
    }
    // The planet list "star:planet:name;" of the summary.
    static QList<QStringList> planets() {
        // Numbers are kept as text because the callers paste them straight into the next request:
        // index 0 is the star, 1 the planet, 2 the name.
        QList<QStringList> list;
        for (const QString &entry :
             field(ask("o1=1&o2=1"), u"pm"_s).split(u';', Qt::SkipEmptyParts))
            list.append(entry.split(u':'));
        return list;
    }

    // Static because gtest builds a new fixture object for each test, while the process and its
    // key must outlive them all. Being inline, they need no definition outside the class.
    static inline EmulatorProcess *emulator = nullptr;
    static inline QString key;
};

// The suite has its own name because gtest does not let TEST and TEST_F share one. It also means
// the patterns can be checked without starting an emulator, which separates a mistake in a pattern
// from a wrong answer.
TEST(EmulatorGrammarPatterns, accept_the_protocol_examples) {
    // The patterns themselves must take the examples the protocol gives for each grammar.
    EXPECT_TRUE(
        matches(u"(?:"_s + StarEntry + u")+"_s, u"1000:57:Vega:980-455;0100:58:Deneb:1020-470;"_s));
    // The order "2-9=;" covers the case of an order with nothing after the "=".
    EXPECT_TRUE(matches(FleetDetails, u"0#1-1=Sol:3;2-9=;#12:5-40:2-3=150;#800#20#900"_s));
    EXPECT_TRUE(matches(u"(?:"_s + Building + u")+"_s, u"5#2#1#100#50#0#0#3600;"_s));
    EXPECT_TRUE(matches(Probe, u"1234#56#7#3725"_s));
    EXPECT_TRUE(matches(u"(?:k\\d+=\\d+;)*"_s, u"k12=3;k40=1;"_s));
}

TEST_F(EmulatorGrammar, summary_names_the_player_and_five_to_twelve_planets) {
    const QString answer = ask("o1=1&o2=1");
    EXPECT_EQ(field(answer, u"er"_s), u"0"_s);
    for (const QString &name : {u"al"_s, u"cr"_s, u"ic"_s, u"nm"_s, u"pn"_s, u"sb"_s})
        EXPECT_TRUE(matches(u"\\d+"_s, field(answer, name))) << name.toStdString();
    EXPECT_TRUE(matches(u"[1-4]"_s, field(answer, u"rs"_s)));
    EXPECT_EQ(field(answer, u"nk"_s), u"demo"_s);
    // The repeat count checks the number of planets and the form of each entry in one go; planet
    // numbers outside 1 to 4 fail as well.
    EXPECT_TRUE(matches(u"(?:\\d+:[1-4]:[^:;&]+;){5,12}"_s, field(answer, u"pm"_s)))
        << field(answer, u"pm"_s).toStdString();
}

TEST_F(EmulatorGrammar, star_list_has_every_star_with_a_plausible_mix_of_flags) {
    const QString list = field(ask("o3=1"), u"pl"_s);
    // Fatal, since the loop below indexes characters and fields without checking and relies on
    // every entry having four flag digits and all its fields.
    ASSERT_TRUE(matches(u"(?:"_s + StarEntry + u")+"_s, list));
    const QStringList entries = list.split(u';', Qt::SkipEmptyParts);
    ASSERT_EQ(entries.size(), 3000);
    int explored = 0, beacons = 0, radioactive = 0, red = 0;
    QSet<int> numbers;
    bool cyrillic = false, latin = false;
    for (const QString &e : entries) {
        // Each flag is one digit of the first field, so "1120" counts as explored, with a beacon,
        // and red. The third digit holds either radioactive or red, never both.
        explored += e[0] == u'1';
        beacons += e[1] == u'1';
        radioactive += e[2] == u'1';
        red += e[2] == u'2';
        const QStringList parts = e.split(u':');
        numbers.insert(parts.at(1).toInt());
        // 0x410 is the Cyrillic capital А and anything below 0x80 is ASCII. Only the first letter
        // of each name is looked at, and both alphabets must turn up somewhere in the list.
        cyrillic |= parts.at(2).at(0).unicode() >= 0x410;
        latin |= parts.at(2).at(0).unicode() < 0x80;
        for (const QString &c : parts.at(3).split(u'-')) {
            EXPECT_GE(c.toInt(), 1);
            EXPECT_LE(c.toInt(), 65000);
        }
    }
    EXPECT_EQ(numbers.size(), 3000) << "star numbers are unique";
    EXPECT_TRUE(cyrillic && latin);
    // The bounds are strict and leave room for random generation: with 3000 stars, 901 to 1499 may
    // be explored and 31 to 179 may have a beacon.
    EXPECT_GT(explored, 3000 * 30 / 100);
    EXPECT_LT(explored, 3000 * 50 / 100);
    EXPECT_GT(beacons, 3000 / 100);
    EXPECT_LT(beacons, 3000 * 6 / 100);
    EXPECT_GT(radioactive, 0);
    EXPECT_GT(red, 0);
}

TEST_F(EmulatorGrammar, planet_details_have_28_parts_in_their_formats) {
    const QList<QStringList> list = planets();
    ASSERT_FALSE(list.isEmpty());
    for (const QStringList &p : list) {
        const QString value = field(ask("sr=" + (p.at(0) + u':' + p.at(1)).toLatin1()), u"sr"_s);
        const QStringList parts = value.split(u'#');
        // Fatal, because the checks below use fixed indexes up to 27.
        ASSERT_EQ(parts.size(), 28) << value.toStdString();
        EXPECT_EQ(parts.at(0), p.at(0));
        EXPECT_EQ(parts.at(1), p.at(1));
        for (int i : {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 24, 27})
            EXPECT_TRUE(matches(u"-?\\d+"_s, parts.at(i))) << i << ": " << value.toStdString();
        EXPECT_LE(parts.at(3).toInt(), parts.at(4).toInt()) << "sites used within all sites";
        // Parts 13 to 16 are the queues, each empty when idle or holding one running item as
        // "item=seconds". In parts 15 and 16 the item needs at least two numbers, so "5:2=30"
        // passes and "5=30" does not.
        EXPECT_TRUE(matches(u"(?:\\d+=\\d+)?"_s, parts.at(13)));
        EXPECT_TRUE(matches(u"(?:\\d+=\\d+)?"_s, parts.at(14)));
        EXPECT_TRUE(matches(u"(?:\\d+(?::\\d+)+=\\d+)?"_s, parts.at(15)));
        EXPECT_TRUE(matches(u"(?:\\d+(?::\\d+)+=\\d+)?"_s, parts.at(16)));
        EXPECT_TRUE(matches(u"(?:\\d+:\\d+-\\d+=\\d+;)+"_s, parts.at(19)));
        EXPECT_TRUE(matches(u"(?:k\\d+=\\d+;)*"_s, parts.at(20)));
        EXPECT_TRUE(matches(u"(?:k\\d+=\\d+;)*"_s, parts.at(25)));
    }
    EXPECT_EQ(field(ask("sr=1:1"), u"sr"_s), QString()) << "not the player's planet";
}

TEST_F(EmulatorGrammar, stores_and_queues_refer_to_things_that_exist) {
    for (const QStringList &p : planets()) {
        const QByteArray planet = (p.at(0) + u':' + p.at(1)).toLatin1();
        const QStringList parts = field(ask("sr=" + planet), u"sr"_s).split(u'#');
        ASSERT_EQ(parts.size(), 28);
        // An entry such as "k12=3" is reduced to "12", and the project's answer must start with
        // that same number. An unknown project gives an empty value and so fails the comparison.
        for (int i : {20, 25}) {
            for (const QString &entry : parts.at(i).split(u';', Qt::SkipEmptyParts)) {
                const QString number = entry.section(u'=', 0, 0).remove(u'k');
                EXPECT_EQ(field(ask("pr=" + number.toLatin1()), u"pr"_s).section(u'#', 0, 0),
                          number);
            }
        }
        for (const QString &entry : parts.at(19).split(u';', Qt::SkipEmptyParts)) {
            // In "12:5-40=7" the component is the 5: the text up to the first colon is dropped,
            // then everything from the dash on.
            const QString component = entry.section(u':', 1).section(u'-', 0, 0);
            EXPECT_FALSE(field(ask("ki=" + component.toLatin1()), u"ki"_s).isEmpty());
        }
        // The building under construction is one the planet can build.
        const QString building = parts.at(13).section(u'=', 0, 0);
        if (!building.isEmpty()) {
            // The first two "#" parts, the planet and a number, are cut off first. Otherwise the
            // first entry would begin with the planet and its building would never be found.
            const QString list = field(ask("ds=" + planet), u"ds"_s).section(u'#', 2);
            bool listed = false;
            for (const QString &b : list.split(u';', Qt::SkipEmptyParts))
                listed |= b.section(u'#', 0, 0) == building;
            EXPECT_TRUE(listed) << building.toStdString();
        }
    }
}

TEST_F(EmulatorGrammar, build_options_list_buildings_of_eight_fields) {
    for (const QStringList &p : planets()) {
        const QByteArray planet = (p.at(0) + u':' + p.at(1)).toLatin1();
        const QString value = field(ask("ds=" + planet), u"ds"_s);
        EXPECT_TRUE(matches(u"\\d+:\\d+#\\d+#(?:"_s + Building + u")+"_s, value))
            << value.toStdString();
    }
}

TEST_F(EmulatorGrammar, star_details_show_the_players_planets_and_nothing_for_unexplored_stars) {
    const QHash<int, StarInfo> map = stars();
    for (const QStringList &p : planets()) {
        const QString answer = ask("z=" + p.at(0).toLatin1());
        const QStringList slots = items(answer);
        ASSERT_GE(slots.size(), 1);
        ASSERT_LE(slots.size(), 5);
        EXPECT_TRUE(map.value(p.at(0).toInt()).explored) << "own planets are at explored stars";
        // Starting from 0 and demanding a strict rise rules out duplicate slots, wrong order and a
        // planet number of 0, which is what an unexplored star reports.
        int previous = 0;
        bool own = false;
        for (const QString &slot : slots) {
            ASSERT_TRUE(matches(SlotItem, slot)) << slot.toStdString();
            const QStringList fields = slot.mid(3).split(u':');
            EXPECT_EQ(fields.at(0), p.at(0));
            EXPECT_GT(fields.at(1).toInt(), previous);
            previous = fields.at(1).toInt();
            own |= fields.at(1) == p.at(1) && fields.at(6) == u"demo"_s;
        }
        EXPECT_TRUE(own) << answer.toStdString();
    }
    // One unexplored star is enough, and which one comes first depends on the hash order. The star
    // list test makes sure that such stars exist.
    for (auto it = map.begin(); it != map.end(); ++it) {
        if (!it->explored) {
            EXPECT_EQ(ask("z=" + QByteArray::number(it.key())),
                      u"p1="_s + QString::number(it.key()) + u":0:0:0:0:0::0:0"_s);
            break;
        }
    }
}

TEST_F(EmulatorGrammar, probe_reports_the_distance_between_the_stars_or_an_error_code) {
    const QHash<int, StarInfo> map = stars();
    const QStringList home = planets().first();
    int target = 0;
    // Any star but the home star will do; 0 means that none has been picked yet and ends the loop
    // once it changes.
    for (auto it = map.begin(); it != map.end() && target == 0; ++it) {
        if (it.key() != home.at(0).toInt())
            target = it.key();
    }
    const QString value = field(ask("zd=" + (home.at(0) + u':' + home.at(1) + u':').toLatin1() +
                                    QByteArray::number(target) + ":0:1"),
                                u"zd"_s);
    ASSERT_TRUE(matches(Probe, value)) << value.toStdString();
    // The probe is one of the player's fleets from now on, on its way to the target.
    const QString targetText = QString::number(target);
    const QStringList own = items(ask("o4=1"));
    // The colon after each number keeps star 57 from matching 570. The size check comes first
    // because at() must not go past the end of a short item.
    const auto probe = std::find_if(own.begin(), own.end(), [&](const QString &item) {
        const QStringList parts = item.split(u'#');
        return parts.size() > 4 && parts.at(2) == u"2"_s &&
               parts.at(4).startsWith(targetText + u':') &&
               parts.at(3).startsWith(home.at(0) + u':' + home.at(1) + u':');
    });
    ASSERT_NE(probe, own.end());
    EXPECT_TRUE(matches(OwnFleet, *probe)) << probe->toStdString();
    const StarInfo a = map.value(home.at(0).toInt());
    const StarInfo b = map.value(target);
    // The distance is the straight line rounded to the nearest whole number: between 980,455 and
    // 1020,470 the differences are 40 and 15, the root of 1825 is about 42.7, and 43 is expected.
    EXPECT_EQ(value.section(u'#', 0, 0).toLongLong(),
              std::llround(std::hypot(double(a.x - b.x), double(a.y - b.y))));

    // Three kinds of refusal: a target star that does not exist, a start planet that is not the
    // player's, and a request that cannot be parsed. Each must answer with "e" and digits under
    // the same name.
    const QList<QByteArray> refused = {"zd=" + home.at(0).toLatin1() + ":" + home.at(1).toLatin1() +
                                           ":99999999:0:1",
                                       "zd=1:1:" + QByteArray::number(target) + ":0:1", "zd=x"};
    for (const QByteArray &bad : refused) {
        EXPECT_TRUE(matches(u"e\\d+"_s, field(ask(bad), u"zd"_s))) << bad.toStdString();
    }
}

TEST_F(EmulatorGrammar, fleet_lists_are_bare_items_whose_places_are_real_stars) {
    const QHash<int, StarInfo> map = stars();
    // A fatal assertion inside a lambda leaves only the lambda, so after an unknown star the test
    // goes on with the next place.
    auto checkPlace = [&](const QString &place) {
        if (place.isEmpty())
            return;
        const QStringList f = place.split(u':');
        ASSERT_TRUE(map.contains(f.at(0).toInt())) << place.toStdString();
        const StarInfo s = map.value(f.at(0).toInt());
        EXPECT_EQ(f.at(2), s.name);
        EXPECT_EQ(f.at(3).toInt(), s.x);
        EXPECT_EQ(f.at(4).toInt(), s.y);
    };
    const QStringList own = items(ask("o4=1"));
    const QStringList foreign = items(ask("o5=1"));
    const QStringList drifting = items(ask("o6=1"));
    EXPECT_GE(own.size(), 8);
    EXPECT_GE(foreign.size(), 10);
    EXPECT_GE(drifting.size(), 3);
    bool flying = false;
    for (const QString &item : own + foreign) {
        // Both lists are walked together, and membership in the first decides which grammar
        // applies and whether part 8 can be read as a list of projects.
        const bool isOwn = own.contains(item);
        ASSERT_TRUE(matches(isOwn ? OwnFleet : ForeignFleet, item)) << item.toStdString();
        const QStringList parts = item.split(u'#');
        checkPlace(parts.at(3));
        checkPlace(parts.at(4));
        if (parts.at(2) == u"0"_s) {
            EXPECT_TRUE(parts.at(4).isEmpty()) << "a fleet in orbit has no destination";
        }
        EXPECT_LE(parts.at(5).toInt(), parts.at(6).toInt()) << "time left within the flight";
        flying |= !parts.at(4).isEmpty();
        if (isOwn) {
            for (const QString &entry : parts.at(8).split(u';', Qt::SkipEmptyParts)) {
                const QString project = entry.section(u'=', 0, 0).remove(u'k');
                EXPECT_EQ(field(ask("pr=" + project.toLatin1()), u"pr"_s).section(u'#', 0, 0),
                          project);
            }
        }
    }
    EXPECT_TRUE(flying);
    for (const QString &item : drifting)
        EXPECT_TRUE(matches(Drifting, item)) << item.toStdString();
}

TEST_F(EmulatorGrammar, fleet_details_and_projects_follow_their_grammars) {
    for (const QString &item : items(ask("o4=1"))) {
        const QByteArray number = item.mid(3).section(u'#', 0, 0).toLatin1();
        const QString details = field(ask("ft=" + number), u"ft"_s);
        EXPECT_TRUE(matches(FleetDetails, details)) << details.toStdString();
        for (const QString &hold : details.section(u'#', 2, 2).split(u';', Qt::SkipEmptyParts)) {
            const QString project = hold.section(u':', 0, 0);
            // The "k" in front and the "=" behind make the number match whole: project 12 is not
            // found in "k112=" or "k123=".
            EXPECT_TRUE(item.contains(u'k' + project + u'=')) << "hold of a ship of the fleet";
        }
        for (const QString &entry : item.section(u'#', 8).split(u';', Qt::SkipEmptyParts)) {
            const QString project =
                field(ask("pr=" + entry.section(u'=', 0, 0).remove(u'k').toLatin1()), u"pr"_s);
            const QStringList parts = project.split(u'#');
            ASSERT_EQ(parts.size(), 20) << project.toStdString();
            EXPECT_FALSE(parts.at(1).isEmpty());
            for (int i = 2; i <= 16; ++i)
                EXPECT_TRUE(matches(u"\\d+"_s, parts.at(i))) << i;
            for (int i = 17; i <= 19; ++i)
                EXPECT_TRUE(matches(ComponentList, parts.at(i))) << i;
            // The loop above lets all three lists be empty; this one may not be.
            EXPECT_TRUE(matches(u"(?:\\d+:\\d+;)+"_s, parts.at(17))) << "at least one engine";
        }
    }
    EXPECT_EQ(field(ask("ft=1"), u"ft"_s), QString());
    EXPECT_EQ(field(ask("pr=99999"), u"pr"_s), QString());
}

TEST_F(EmulatorGrammar, both_catalogues_hold_150_named_and_described_entries) {
    for (const char *kind : {"ki", "si"}) {
        QSet<QString> names;
        for (int n = 1; n <= 150; ++n) {
            // The inner parentheses are needed: "kind" is a plain char pointer, so the "=" must
            // first join a QByteArray before the two can be added.
            const QString value =
                field(ask(kind + ("=" + QByteArray::number(n))), QString::fromLatin1(kind));
            const QStringList parts = value.split(u'#');
            ASSERT_EQ(parts.size(), 3) << kind << n << value.toStdString();
            EXPECT_EQ(parts.at(0).toInt(), n);
            EXPECT_TRUE(matches(u".*[А-Яа-яЁё].*"_s, parts.at(1))) << "a Russian name";
            EXPECT_FALSE(parts.at(2).isEmpty());
            names.insert(parts.at(1));
        }
        EXPECT_EQ(names.size(), 150) << kind << ": every name differs";
        // 0 and 151 lie just outside both ends of the range and must give an empty value, not an
        // error text.
        EXPECT_EQ(field(ask(kind + QByteArray("=0")), QString::fromLatin1(kind)), QString());
        EXPECT_EQ(field(ask(kind + QByteArray("=151")), QString::fromLatin1(kind)), QString());
    }
}

TEST_F(EmulatorGrammar, queues_and_flights_count_down_with_the_servers_clock) {
    // The key names the running item as well as its queue or fleet, so a later reading is compared
    // only with the same item. Part 13 of "5=3600" on planet 57:3:Vega becomes "57:3:Vega/5" with
    // 3600 seconds. Fleets in orbit are left out, as nothing counts down for them.
    auto timers = [] {
        QHash<QString, int> left; // queue or fleet -> seconds left
        for (const QStringList &p : planets()) {
            const QStringList parts =
                field(ask("sr=" + (p.at(0) + u':' + p.at(1)).toLatin1()), u"sr"_s).split(u'#');
            for (int i : {13, 14, 15, 16}) {
                if (!parts.value(i).isEmpty())
                    left.insert(p.join(u':') + u'/' + parts.at(i).section(u'=', 0, 0),
                                parts.at(i).section(u'=', 1).toInt());
            }
        }
        for (const QString &item : items(ask("o4=1"))) {
            const QStringList parts = item.split(u'#');
            if (parts.at(2) != u"0"_s)
                left.insert(parts.at(0) + u'/' + parts.at(4), parts.at(5).toInt());
        }
        return left;
    };
    const QHash<QString, int> before = timers();
    ASSERT_FALSE(before.isEmpty());
    // Times are whole seconds, so the wait spans more than two of them; a much shorter one could
    // read the same value twice.
    QThread::msleep(2100);
    const QHash<QString, int> after = timers();
    int counted = 0;
    for (auto it = before.begin(); it != before.end(); ++it) {
        // A timer that ran out started its next item or leg, which has another key.
        if (!after.contains(it.key()))
            continue;
        EXPECT_LT(after.value(it.key()), it.value()) << it.key().toStdString();
        ++counted;
    }
    // Without this the test would pass even if every timer had been skipped.
    EXPECT_GT(counted, 0);
}

TEST_F(EmulatorGrammar, mailbox_delivers_fetches_and_deletes_messages) {
    // A subject may hold "#" itself (the client keeps what stands before it).
    const QRegularExpression record(u"ms=(\\d+)#([^#]*)#([^#]*)#([^<]*)<#>(.*?)<#>"_s);
    const QStringList numbers = field(ask("o7=40"), u"nl"_s).split(u',', Qt::SkipEmptyParts);
    ASSERT_GE(numbers.size(), 30);
    const QString all = ask("m=" + numbers.join(u',').toLatin1());
    EXPECT_EQ(field(all, u"er"_s), u"0"_s);
    int count = 0, previous = 0;
    bool markup = false, hashInSubject = false;
    for (auto it = record.globalMatch(all); it.hasNext(); ++count) {
        const QRegularExpressionMatch m = it.next();
        // A strict rise from 0 also catches a message delivered twice; together with the count
        // below, each listed number must yield exactly one record.
        EXPECT_GT(m.captured(1).toInt(), previous) << "oldest first";
        previous = m.captured(1).toInt();
        EXPECT_FALSE(m.captured(2).isEmpty());
        EXPECT_TRUE(matches(u"\\d\\d\\.\\d\\d\\.\\d{4} \\d\\d:\\d\\d:\\d\\d"_s, m.captured(3)));
        markup |= m.captured(5).contains(u"<br>"_s) && m.captured(5).contains(u"<b>"_s);
        hashInSubject |= m.captured(4).contains(u'#');
    }
    EXPECT_EQ(count, numbers.size());
    EXPECT_TRUE(markup);
    EXPECT_TRUE(hashInSubject);

    // A message to the player lands in the player's own box, with its Russian text intact,
    // whether the client's URL library left the separators as they are or encoded them.
    const int unreadBefore = field(ask("o1=1&o2=1"), u"nm"_s).toInt();
    const QByteArray subject = wiretest::cp1251Percent(u"Привет: тема"_s);
    // The line break is sent as a newline and must come back as "<br>", which the check of the
    // fetched body relies on.
    const QByteArray body = wiretest::cp1251Percent(u"Первая строка\nвторая"_s);
    for (const QByteArray &separator : {QByteArray("<:>"), QByteArray("%3C:%3E")}) {
        EXPECT_EQ(field(ask("nm=demo:" + subject + separator + body + separator), u"nm"_s), u"1"_s);
    }
    // One message for each spelling of the separators, counted from the earlier value because the
    // mailbox is shared by the suite.
    EXPECT_EQ(field(ask("o1=1&o2=1"), u"nm"_s).toInt(), unreadBefore + 2);
    // Both are expected although the request says 1. The exact count relies on the older mail
    // having been listed and fetched earlier in this test, so the order of these blocks matters.
    const QStringList fresh = field(ask("o7=1"), u"nl"_s).split(u',');
    ASSERT_EQ(fresh.size(), 2) << "every unread message is listed";
    const QString fetched = ask("m=" + fresh.first().toLatin1());
    const QRegularExpressionMatch m = record.match(fetched);
    ASSERT_TRUE(m.hasMatch()) << fetched.toStdString();
    EXPECT_EQ(m.captured(2), u"demo"_s);
    EXPECT_EQ(m.captured(4), u"Привет: тема"_s);
    EXPECT_EQ(m.captured(5), u"Первая строка<br>вторая"_s);

    // Taken after the two deliveries above, so that only the messages to others sent next could
    // change it.
    const int othersBefore = field(ask("o7=200"), u"nl"_s).split(u',').size();
    EXPECT_EQ(field(ask("nm=Torvald:" + subject + "<:>" + body + "<:>"), u"nm"_s), u"1"_s);
    EXPECT_NE(field(ask("nm=NoSuchPlayer:" + subject + "<:>" + body + "<:>"), u"nm"_s), u"1"_s);
    EXPECT_EQ(field(ask("o7=200"), u"nl"_s).split(u',').size(), othersBefore)
        << "a message to someone else does not land in the player's box";

    // The first deletion answers 1, the message can then no longer be fetched, and deleting the
    // same number again answers 0.
    EXPECT_EQ(field(ask("dm=" + fresh.first().toLatin1()), u"dm"_s), u"1"_s);
    EXPECT_FALSE(record.match(ask("m=" + fresh.first().toLatin1())).hasMatch());
    EXPECT_EQ(field(ask("dm=" + fresh.first().toLatin1()), u"dm"_s), u"0"_s);
}

// Uses a process of its own because mail must arrive every second here, which would upset the
// exact counts of the shared mailbox. Few stars are enough, since only mail is examined.
TEST(EmulatorMail, new_mail_arrives_by_the_clock_with_the_game_s_markup) {
    EmulatorProcess emulator(
        {u"--seed"_s, u"7"_s, u"--stars"_s, u"100"_s, u"--mail-every"_s, u"1"_s});
    ASSERT_TRUE(emulator.isRunning()) << emulator.startError().toStdString();
    const QString key = emulator.login();
    emulator.game(key, "o7=1"); // everything so far is read
    QThread::msleep(2100);
    const QStringList fresh =
        field(emulator.game(key, "o7=1"), u"nl"_s).split(u',', Qt::SkipEmptyParts);
    // At least one, not an exact number: the wait covers about two intervals, and how many
    // messages fall into it depends on timing.
    ASSERT_GE(fresh.size(), 1);
    const QString fetched = emulator.game(key, "m=" + fresh.first().toLatin1());
    EXPECT_TRUE(fetched.contains(u"#Донесение #"_s)) << fetched.toStdString();
    EXPECT_TRUE(fetched.contains(u"<a href=\""_s) && fetched.contains(u"<table border=1>"_s));
}

} // namespace
