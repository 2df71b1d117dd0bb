#include "base/RefreshBackoff.h"

#include <gtest/gtest.h>

namespace {

TEST(RefreshBackoff, each_failure_doubles_the_wait_up_to_five_minutes) {
    RefreshBackoff backoff;
    EXPECT_TRUE(backoff.Due(true, 1000));
    EXPECT_FALSE(backoff.Due(false, 1000)) << "fresh data and no failure: nothing to do";
    const float waits[] = {5, 10, 20, 40, 80, 160, 300, 300};
    float now = 1000;
    for (const float wait : waits) {
        backoff.Failed(now);
        EXPECT_FALSE(backoff.Due(true, now + wait - 1)) << wait;
        EXPECT_TRUE(backoff.Due(false, now + wait)) << "a failure is retried even when fresh";
        now += wait;
    }
    backoff.Reset();
    EXPECT_FALSE(backoff.Waiting(now));
    backoff.Failed(now);
    EXPECT_TRUE(backoff.Due(true, now + 5)) << "a success starts afresh";
}

TEST(RefreshBackoff, a_wait_runs_across_midnight) {
    const struct {
        float failedAt;
        float now;
        bool waiting;
    } cases[] = {
        {86398, 86399, true}, // 5 s from 23:59:58 end at 00:00:03
        {86398, 2, true},     {86398, 3, false}, {86398, 4000, false}, // long past
        {10, 86000, false}, // the clock went back a long way: try again
    };
    for (const auto &c : cases) {
        RefreshBackoff backoff;
        backoff.Failed(c.failedAt);
        EXPECT_EQ(backoff.Waiting(c.now), c.waiting) << c.failedAt << " " << c.now;
    }
}

} // namespace
