// Own fleets' order queues follow their legs, and every own fleet has orders and a hold.
#include "EmulatorProcess.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using wiretest::field;
using wiretest::items;

TEST(EmulatorFleetLegs, the_first_order_leads_where_a_flying_fleet_flies) {
    EmulatorProcess emulator({u"--seed"_s, u"11"_s, u"--stars"_s, u"2000"_s});
    ASSERT_TRUE(emulator.isRunning()) << emulator.startError().toStdString();
    const QString key = emulator.login();
    ASSERT_FALSE(key.isEmpty());

    int flying = 0, probes = 0, materials = 0;
    for (const QString &item : items(emulator.game(key, "o4=1"))) {
        const QStringList parts = item.split(u'#');
        const QByteArray number = parts.at(0).mid(3).toLatin1();
        const QString details = field(emulator.game(key, "ft=" + number), u"ft"_s);
        const QStringList orders = details.section(u'#', 1, 1).split(u';', Qt::SkipEmptyParts);
        const QStringList hold = details.section(u'#', 2, 2).split(u';', Qt::SkipEmptyParts);
        EXPECT_FALSE(orders.isEmpty()) << item.toStdString();
        EXPECT_FALSE(hold.isEmpty()) << item.toStdString();
        for (const QString &h : hold) {
            probes += h.startsWith(u"1:"_s);
            materials += h.section(u'-', 1, 1).section(u':', 0, 0) == u"1"_s;
        }
        // A leg that ends between the two requests would change the queue: skip the last
        // seconds of a flight.
        const QString target = parts.at(4);
        if (target.isEmpty() || parts.at(5).toInt() < 3 || orders.isEmpty())
            continue;
        ++flying;
        const QString first = orders.first();
        // Out: "1-1=Star:planet" (flight); back: "1-3=Home:planet" (return), alone.
        EXPECT_EQ(first.section(u'=', 1),
                  target.section(u':', 2, 2) + u':' + target.section(u':', 1, 1))
            << item.toStdString() << " / " << details.toStdString();
        if (first.section(u'=', 0, 0).section(u'-', 1) == u"3"_s) {
            EXPECT_EQ(orders.size(), 1) << "on the way home only the return is left";
        }
    }
    EXPECT_GT(flying, 0);
    EXPECT_GT(probes, 0) << "spy probes in some hold";
    EXPECT_GT(materials, 0) << "materials in some hold";
}
