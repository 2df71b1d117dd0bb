#include "fleets/FleetDetails.h"
#include "app/AppState.h"
#include "support/FakeClock.h"
#include "support/FakeTransport.h"
#include "support/ScriptedPrompts.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace {

FleetDetails Details(std::vector<FleetOrderRecord> orders, std::vector<HoldItemRecord> hold,
                     qint32 survivability = 0, qint32 shields = 0, qint32 helium = 0) {
    FleetDetails d;
    for (FleetOrderRecord &o : orders)
        d.Orders.Append(std::move(o));
    for (const HoldItemRecord &h : hold)
        d.Hold.Append(h);
    d.Survivability = survivability;
    d.Shields = shields;
    d.Helium = helium;
    return d;
}

} // namespace

// Found by the test framework next to the type, so a failure shows the records.
static void PrintTo(const FleetDetails &d, std::ostream *os) {
    *os << "orders:";
    for (const FleetOrderRecord &o : d.Orders)
        *os << " (" << o.Sequence << "," << o.OrderCode << ",\"" << o.Parameter.toStdString()
            << "\")";
    *os << " hold:";
    for (const HoldItemRecord &h : d.Hold)
        *os << " (" << h.ProjectNumber << "," << h.Count << "," << h.ContentNumber << ","
            << h.ContentLevel << "," << h.ContentAmount << "," << h.Mass << ")";
    *os << " " << d.Survivability << "/" << d.Shields << "/" << d.Helium;
}

TEST(FleetDetailsParseTest, reads_orders_hold_and_the_three_figures) {
    EXPECT_EQ(
        ParseFleetDetails(u"0#1-1=Sol:3;2-9=;#12:5-40:2-3=150;#800#20#900"_s),
        Details({{1, 1, u"Sol:3"_s}, {2, 9, QString()}}, {{12, 5, 40, 2, 3, 150}}, 800, 20, 900));
}

TEST(FleetDetailsParseTest, short_and_malformed_values_read_what_they_hold) {
    const struct {
        const char16_t *value;
        FleetDetails expected;
    } cases[] = {
        {u"", {}},
        {u"0", {}},
        // Text after the last ";" is no entry: the last order is lost, a list without any
        // ";" has none.
        {u"0#1-1=Sol;2-3=Home#", Details({{1, 1, u"Sol"_s}}, {})},
        {u"0#1-1=Sol#12:5-40:2-3=150#7", Details({}, {}, 7)},
        // A parameter keeps its further "=" and "-".
        {u"0#4-18=a=b-c;#", Details({{4, 18, u"a=b-c"_s}}, {})},
        // A missing delimiter leaves the whole rest to read: the number at its start fills
        // the field and the next ones read the same text.
        {u"0#7;#12;", Details({{7, 7, u"7"_s}}, {{12, 12, 12, 12, 12, 12}})},
        {u"0##12:5;#1#2", Details({}, {{12, 5, 5, 5, 5, 5}}, 1, 2)},
        {u"0##12:5-1:0-70;", Details({}, {{12, 5, 1, 0, 70, 70}})},
        // Unreadable and out-of-range numbers read 0; empty entries are entries.
        {u"x#a-b=c;;#:-:-=;#99999999999#-3#1e3",
         Details({{0, 0, u"c"_s}, {0, 0, QString()}}, {{0, 0, 0, 0, 0, 0}}, 0, -3, 1000)},
    };
    for (const auto &c : cases) {
        const QString value = QString::fromUtf16(c.value);
        EXPECT_EQ(ParseFleetDetails(value), c.expected) << value.toStdString();
    }
}

TEST(FleetDetailsRequestTest, every_load_asks_the_server_again) {
    FakeClock clock;
    ScriptedPrompts prompts;
    AppState state(clock, prompts);
    FakeTransport &server = InstallFakeTransport(state);
    server.Route(u"[?&]ft=11571$"_s, u"er=0&ft=11571#1-1=Sol:3;#12:5-40:2-3=150;#800#20#900"_s);

    const FleetDetails first = LoadFleetDetails(state.Channel, 11571);
    const FleetDetails second = LoadFleetDetails(state.Channel, 11571);

    EXPECT_EQ(server.GameParameters(), (QStringList{u"ft=11571"_s, u"ft=11571"_s}));
    EXPECT_EQ(first, second);
    EXPECT_EQ(first.Orders.Count(), 1);
    EXPECT_EQ(first.Helium, 900);
    // A failed request gives empty lists and zero figures.
    EXPECT_EQ(LoadFleetDetails(state.Channel, 5), FleetDetails());
}
