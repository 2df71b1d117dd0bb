// With --owners-every the other players' planets change hands now and then by the server's
// clock; the planets themselves, the beacons and the player's own planets stay as they are.
#include "EmulatorProcess.h"

#include <QDeadlineTimer>
#include <QHash>
#include <QThread>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using wiretest::field;
using wiretest::items;

namespace {

// Star number -> the slot items of its "z=" answer, for every explored star.
QHash<QString, QStringList> ExploredDetails(const EmulatorProcess &emulator, const QString &key,
                                            const QStringList &stars) {
    QHash<QString, QStringList> details;
    for (const QString &star : stars)
        details.insert(star, items(emulator.game(key, "z=" + star.toLatin1())));
    return details;
}

} // namespace

TEST(EmulatorOwners, other_players_planets_change_hands_and_nothing_else_does) {
    EmulatorProcess emulator(
        {u"--seed"_s, u"7"_s, u"--stars"_s, u"300"_s, u"--owners-every"_s, u"1"_s});
    ASSERT_TRUE(emulator.isRunning()) << emulator.startError().toStdString();
    const QString key = emulator.login();
    ASSERT_FALSE(key.isEmpty());
    QStringList explored;
    for (const QString &entry : field(emulator.game(key, "o3=1"), u"pl"_s).split(u';')) {
        if (entry.startsWith(u'1'))
            explored << entry.section(u':', 1, 1);
    }
    ASSERT_GT(explored.size(), 50);

    const QHash<QString, QStringList> first = ExploredDetails(emulator, key, explored);
    int changed = 0;
    QDeadlineTimer deadline(20000);
    while (changed == 0 && !deadline.hasExpired()) {
        QThread::msleep(100); // the next second of the server's clock, at the earliest
        const QHash<QString, QStringList> now = ExploredDetails(emulator, key, explored);
        for (const QString &star : explored) {
            const QStringList &a = first.value(star);
            const QStringList &b = now.value(star);
            ASSERT_EQ(a.size(), b.size()) << star.toStdString();
            for (qsizetype i = 0; i < a.size(); ++i) {
                const QStringList was = a[i].split(u':');
                const QStringList is = b[i].split(u':');
                ASSERT_EQ(was.size(), 9) << a[i].toStdString();
                ASSERT_EQ(is.size(), 9) << b[i].toStdString();
                // Number, picture, atmosphere, temperature, resource stay; only the owner,
                // the rating and the fleets may change, and never on a beacon or one's own.
                EXPECT_EQ(was.mid(0, 6), is.mid(0, 6)) << b[i].toStdString();
                if (was[1] == u"5"_s || was[6] == u"demo"_s) {
                    EXPECT_EQ(a[i], b[i]);
                    continue;
                }
                changed += was[6] != is[6];
            }
        }
    }
    EXPECT_GT(changed, 0) << "no planet changed hands in 20 seconds";
}
