// One seed, one game: the draws below are fixed by our own arithmetic over the standard's
// Mersenne Twister, so they are the same with every compiler and library. A change here
// changes every seeded simulation and bot run.

#include "engine/core/Random.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

using namespace engine;

namespace {

TEST(RandomTest, SeededDrawsArePinned)
{
    Random::InitState(42);
    EXPECT_EQ(Random::Range(0, 10), 3);
    EXPECT_EQ(Random::Range(1, 4), 3);
    EXPECT_EQ(Random::Range(-1000000, 1000000), 901428);
    EXPECT_EQ(Random::Range(INT_MIN, INT_MAX), -1359637235);
    EXPECT_EQ(Random::Range(0.0f, 1.0f), 0.7319939732551575f);
    EXPECT_EQ(Random::Range(-5.0f, 5.0f), 2.796910285949707f);
    EXPECT_EQ(Random::Range(2.5f, 2.75f), 2.6496646404266357f);
    EXPECT_EQ(Random::Range(0, 3), 1);
    EXPECT_EQ(Random::value(), 0.15601862967014313f);

    Random::InitState(7);
    const std::vector<float> floats = {Random::Range(-1.0f, 1.0f), Random::Range(-1.0f, 1.0f),
                                       Random::Range(-1.0f, 1.0f), Random::Range(-1.0f, 1.0f)};
    EXPECT_EQ(floats, (std::vector<float>{-0.8473834991455078f, -0.5453219413757324f, 0.5598376989364624f,
                                          -0.36205562949180603f}));
}

TEST(RandomTest, UnevenRangesRedrawInsteadOfFavouringLowValues)
{
    // 3 * 2^30 values: a quarter of the draws fall in the biased zone and are drawn again.
    Random::InitState(2024);
    std::vector<int> draws;
    for (int i = 0; i < 8; ++i)
        draws.push_back(Random::Range(INT_MIN, 1 << 30));
    EXPECT_EQ(draws, (std::vector<int>{291478139, -1541403756, -2006366386, 729223305, -1487071394, 1032837471,
                                       -1805831216, 195120810}));
}

TEST(RandomTest, FloatRangeStaysWithinItsEnds)
{
    Random::InitState(3);
    for (int i = 0; i < 10000; ++i) {
        const float v = Random::Range(0.1f, 0.7f);
        ASSERT_GE(v, 0.1f);
        ASSERT_LE(v, 0.7f);
        const float w = Random::Range(3.0f, -3.0f); // reversed ends still bound the draw
        ASSERT_GE(w, -3.0f);
        ASSERT_LE(w, 3.0f);
    }
}

} // namespace
