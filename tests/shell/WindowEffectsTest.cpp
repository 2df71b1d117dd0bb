#include "base/WheelSteps.h"
#include "shell/Transparency.h"

#include <gtest/gtest.h>

namespace {

struct AlphaCase {
    bool TransparentWindow;
    qint32 Alpha;
    bool Force;
    int Expected;
};

class TransparencyTest : public ::testing::TestWithParam<AlphaCase> {};

TEST_P(TransparencyTest, chooses_the_opacity) {
    const AlphaCase c = GetParam();
    EXPECT_EQ(int(TransparencyAlpha(c.TransparentWindow, 100, c.Alpha, c.Force)), c.Expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, TransparencyTest,
                         ::testing::Values(AlphaCase{false, -1, false, 255}, // start, not wanted
                                           AlphaCase{true, -1, false, 100},  // start, wanted
                                           AlphaCase{true, -1, true, 100},
                                           AlphaCase{true, 50, false, 255}, // preview unchecked
                                           AlphaCase{false, 50, true, 50},  // preview checked
                                           AlphaCase{false, 0, true, 0},
                                           AlphaCase{false, 300, true, 255}, // beyond a byte
                                           AlphaCase{false, -5, true, 255},
                                           AlphaCase{true, -2, false, 255}));

TEST(WheelNotchesTest, counts_whole_notches_in_either_direction) {
    WheelNotches w;
    EXPECT_EQ(w.Add(120), 1);
    EXPECT_EQ(w.Add(-120), -1);
    EXPECT_EQ(w.Add(240), 2);
    EXPECT_EQ(w.Add(0), 0);
}

TEST(WheelNotchesTest, small_deltas_add_up_and_a_turn_starts_afresh) {
    WheelNotches w;
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(w.Add(15), 0);
    EXPECT_EQ(w.Add(15), 1);
    EXPECT_EQ(w.Add(60), 0);
    EXPECT_EQ(w.Add(-60), 0); // the 60 away is dropped, not cancelled against
    EXPECT_EQ(w.Add(-60), -1);
}

} // namespace
