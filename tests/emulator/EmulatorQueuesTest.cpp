// Planet queues that end change the planet: the next details and build options show it.
#include "EmulatorProcess.h"

#include <QThread>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using wiretest::field;

namespace {

// The tests share one emulator and one session, and its queues run on in real time between them.
// Each queue item takes two seconds here.
class EmulatorQueues : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        emulator = new EmulatorProcess(
            {u"--seed"_s, u"7"_s, u"--stars"_s, u"300"_s, u"--queue-seconds"_s, u"2"_s});
        if (emulator->isRunning())
            key = emulator->login();
    }
    static void TearDownTestSuite() {
        delete emulator;
        emulator = nullptr;
    }
    void SetUp() override {
        ASSERT_TRUE(emulator->isRunning()) << emulator->startError().toStdString();
        ASSERT_FALSE(key.isEmpty());
    }
    static QString ask(const QByteArray &parameters) { return emulator->game(key, parameters); }

    static QList<QByteArray> planets() {
        QList<QByteArray> list;
        // An entry's first two parts are kept together, as "57:1" from "57:1:...", which is the
        // form the "sr=" and "ds=" requests take.
        for (const QString &entry :
             field(ask("o1=1&o2=1"), u"pm"_s).split(u';', Qt::SkipEmptyParts))
            list.append(entry.section(u':', 0, 1).toLatin1());
        return list;
    }
    static QStringList details(const QByteArray &planet) {
        return field(ask("sr=" + planet), u"sr"_s).split(u'#');
    }
    // The level of a building in the planet's build options; -1 when it is not listed.
    static int level(const QByteArray &planet, const QString &building) {
        // Skips the first two "#" parts and keeps the rest whole, since the entries use "#"
        // themselves: "a#b#12#3;14#0" gives level 3 for building 12.
        const QString list = field(ask("ds=" + planet), u"ds"_s).section(u'#', 2);
        for (const QString &b : list.split(u';', Qt::SkipEmptyParts))
            if (b.section(u'#', 0, 0) == building)
                return b.section(u'#', 1, 1).toInt();
        return -1;
    }
    // The count of one project in a ship store text ("k12=3;").
    static int ships(const QString &store, const QString &project) {
        // The "k" is part of the key, so project "12" is looked up as "k12"; a project that is not
        // in the store counts as 0.
        for (const QString &s : store.split(u';', Qt::SkipEmptyParts))
            if (s.section(u'=', 0, 0) == u'k' + project)
                return s.section(u'=', 1).toInt();
        return 0;
    }

    static inline EmulatorProcess *emulator = nullptr;
    static inline QString key;
};

TEST_F(EmulatorQueues, the_first_planet_builds_and_the_last_one_is_idle) {
    const QList<QByteArray> list = planets();
    ASSERT_GE(list.size(), 2);
    EXPECT_FALSE(details(list.first()).value(13).isEmpty());
    const QStringList idle = details(list.last());
    for (int part : {13, 14, 15, 16})
        EXPECT_EQ(idle.value(part), QString()) << part;
}

TEST_F(EmulatorQueues, an_ended_construction_raises_the_level_and_ended_ships_join_the_store) {
    const QByteArray first = planets().first();
    // The state is read before the wait, because both checks below compare against it.
    const QStringList before = details(first);
    const QString building = before.at(13).section(u'=', 0, 0);
    const int levelBefore = level(first, building);
    ASSERT_GE(levelBefore, 0);

    // A planet building ships, if the world has one.
    QByteArray shipyard;
    QString project;
    int shipsBefore = 0, batch = 0;
    for (const QByteArray &p : planets()) {
        const QStringList d = details(p);
        if (!d.value(15).isEmpty()) {
            shipyard = p;
            project = d.at(15).section(u':', 0, 0);
            // A part such as "12:3=..." means project 12 in a batch of 3.
            batch = d.at(15).section(u':', 1).section(u'=', 0, 0).toInt();
            shipsBefore = ships(d.at(20), project);
            break;
        }
    }

    // Every item takes two seconds: both have ended within three.
    QThread::msleep(2500);
    // The wait is half a second longer than one item. The checks ask for "more" and "at least"
    // because further items may have ended too.
    EXPECT_GT(level(first, building), levelBefore);
    // Without a planet that was building ships there is nothing to compare, and only the
    // construction is checked.
    if (!shipyard.isEmpty()) {
        EXPECT_GE(ships(details(shipyard).at(20), project), shipsBefore + batch);
    }
}

} // namespace
