// One seed, one game: the draws below follow from the rules written at the top of
// engine/core/Random.h (xoshiro256++ seeded through splitmix64, our own range arithmetic), worked
// out apart from our code, so they are the same with every compiler, library and processor. A
// change here changes every seeded simulation and bot run.

#include "engine/core/Random.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

using namespace engine;

namespace {

TEST(RandomTest, SeededDrawsArePinned)
{
    RandomStream zero(0);
    EXPECT_EQ(zero.Next(), 0x53175d61490b23dfull);
    EXPECT_EQ(zero.Next(), 0x61da6f3dc380d507ull);

    Random::InitState(42);
    EXPECT_EQ(Random::Range(0, 10), 8);
    EXPECT_EQ(Random::Range(1, 4), 1);
    EXPECT_EQ(Random::Range(-1000000, 1000000), 967788);
    EXPECT_EQ(Random::Range(INT_MIN, INT_MAX), 863870815);
    EXPECT_EQ(Random::Range(0.0f, 1.0f), 0.793504536151886f);
    EXPECT_EQ(Random::Range(-5.0f, 5.0f), 0.8809850215911865f);
    EXPECT_EQ(Random::Range(2.5f, 2.75f), 2.5313382148742676f);
    EXPECT_EQ(Random::Range(0, 3), 1);
    EXPECT_EQ(Random::value(), 0.2077171355485916f);
    // The looks stream of the same seed.
    const std::vector<int> looks = {Random::Looks().Range(0, 1000), Random::Looks().Range(0, 1000),
                                    Random::Looks().Range(0, 1000), Random::Looks().Range(0, 1000)};
    EXPECT_EQ(looks, (std::vector<int>{82, 909, 510, 389}));

    Random::InitState(7);
    const std::vector<float> floats = {Random::Range(-1.0f, 1.0f), Random::Range(-1.0f, 1.0f),
                                       Random::Range(-1.0f, 1.0f), Random::Range(-1.0f, 1.0f)};
    EXPECT_EQ(floats, (std::vector<float>{-0.8892791271209717f, -0.6557683944702148f, 0.4351522624492645f,
                                          -0.14558036625385284f}));
}

TEST(RandomTest, UnevenRangesRedrawInsteadOfFavouringLowValues)
{
    // 3 * 2^30 values: a quarter of the draws fall in the biased zone and are drawn again.
    Random::InitState(2024);
    std::vector<int> draws;
    for (int i = 0; i < 8; ++i)
        draws.push_back(Random::Range(INT_MIN, 1 << 30));
    EXPECT_EQ(draws, (std::vector<int>{-458171409, -1197526252, -1362950162, -789233742, 262605728, 456229144,
                                       -11936171, -1841438088}));
}

// Drawing from the looks stream, however often, leaves the main stream's draws where they were.
TEST(RandomTest, TheLooksStreamNeverMovesTheMainOne)
{
    Random::InitState(9);
    const int first = Random::Range(0, 1 << 30);
    Random::InitState(9);
    for (int i = 0; i < 1000; ++i)
        Random::Looks().Range(0, 10);
    EXPECT_EQ(Random::Range(0, 1 << 30), first);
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
