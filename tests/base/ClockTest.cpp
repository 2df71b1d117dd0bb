#include "base/Clock.h"

#include "support/FakeClock.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// A stamp taken at 10:00 on a machine that has run for a while, then the clock moved as the
// case says: how long ago the stamp is, whether the clock jumped, whether it is stale.
TEST(ClockStamp, measures_on_the_counters_once_the_wall_clock_was_set_or_the_machine_slept) {
    const struct {
        const char *what;
        std::function<void(FakeClock &)> move;
        float since;
        bool jumped;
        bool stale;
    } cases[] = {
        {"time passing", [](FakeClock &c) { c.Advance(100); }, 100, false, false},
        {"past 600 s", [](FakeClock &c) { c.Advance(601); }, 601, false, true},
        {"a few seconds set on (within the slack)",
         [](FakeClock &c) {
             c.Advance(10);
             c.Jump(3);
         },
         13, false, false},
        {"set forward 3 h",
         [](FakeClock &c) {
             c.Advance(10);
             c.Jump(3 * 3600);
         },
         10, true, true},
        {"set back 1 h",
         [](FakeClock &c) {
             c.Advance(10);
             c.Jump(-3600);
         },
         10, true, true},
        {"set back a minute",
         [](FakeClock &c) {
             c.Advance(100);
             c.Jump(-60);
         },
         100, true, true},
        {"set forward a whole day",
         [](FakeClock &c) {
             c.Advance(5);
             c.Jump(86400);
         },
         5, false, false},
        {"asleep 5 minutes",
         [](FakeClock &c) {
             c.Advance(10);
             c.Sleep(300);
         },
         310, true, true},
        {"asleep 3 s", [](FakeClock &c) { c.Sleep(3); }, 3, false, false},
        {"asleep 25 h", [](FakeClock &c) { c.Sleep(25 * 3600); }, 25 * 3600, true, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        FakeClock clock;
        clock.Boot = 7000.0;
        const ClockStamp stamp = ClockStamp::Take(clock);
        c.move(clock);
        EXPECT_FLOAT_EQ(SecondsSince(clock, stamp), c.since);
        EXPECT_EQ(ClockJumpedSince(clock, stamp), c.jumped);
        EXPECT_EQ(IsStale(stamp, clock), c.stale);
    }
}

TEST(ClockStamp, a_stamp_before_midnight_read_after_it_is_a_day_earlier_with_or_without_counters) {
    // Counters that run on: a real midnight.
    FakeClock clock;
    clock.Seconds = 86390;
    clock.Boot = 7000.0;
    const ClockStamp stamp = ClockStamp::Take(clock);
    clock.Seconds = 10;
    *clock.Boot += 20;
    EXPECT_FLOAT_EQ(SecondsSince(clock, stamp), 20);
    EXPECT_FALSE(ClockJumpedSince(clock, stamp));
    EXPECT_TRUE(IsStale(stamp, clock)) << "past midnight, as every refresh time";

    // A clock whose counters follow its time of day, and a bare time of day: the times of
    // day alone.
    FakeClock following;
    following.Seconds = 86390;
    const ClockStamp taken = ClockStamp::Take(following);
    const ClockStamp bare = 86390.0f;
    following.Seconds = 10;
    for (const ClockStamp &s : {taken, bare}) {
        EXPECT_FLOAT_EQ(SecondsSince(following, s), 20);
        EXPECT_FALSE(ClockJumpedSince(following, s));
    }
    EXPECT_FALSE(bare.HasCounters());
    EXPECT_FLOAT_EQ(float(taken), 86390);
}

TEST(ClockStamp, the_system_clock_counts_on_without_a_jump) {
    SystemClock clock;
    EXPECT_GE(clock.BootSeconds(), clock.AwakeSeconds());
    EXPECT_GT(clock.AwakeSeconds(), 0.0);
    const ClockStamp stamp = ClockStamp::Take(clock);
    ASSERT_TRUE(stamp.HasCounters());
    const float since = SecondsSince(clock, stamp);
    EXPECT_GE(since, 0.0f);
    EXPECT_LT(since, 1.0f);
    EXPECT_FALSE(ClockJumpedSince(clock, stamp));
}

} // namespace
