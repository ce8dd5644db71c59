/*
 * Checks the clock's scaled and unscaled totals, and the bounds and repeatability of random draws.
 * Both are static state: time moves by Step, and the random tests set a seed before drawing.
 */
#include "support/EngineFixture.h"

#include <set>

using namespace engine;

namespace {

using TimeTest = EngineTest;

TEST_F(TimeTest, ScaledAndUnscaledTimeAdvanceByTheClock)
{
    Step(0.5);
    Time::timeScale(0.5f);
    Step(0.5);
    Time::timeScale(-3); // clamped
    Step(0.5);
    EXPECT_EQ(Time::frameCount(), 3);
    // Scaled time is 0.5 * 1 + 0.5 * 0.5 + 0.5 * 0 = 0.75, while unscaled time is 3 * 0.5 = 1.5.
    EXPECT_FLOAT_EQ(Time::time(), 0.75f);
    EXPECT_FLOAT_EQ(Time::unscaledTime(), 1.5f);
    EXPECT_DOUBLE_EQ(Time::realtimeSinceStartup(), 1.5);
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0.0f);
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 0.5f);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.0f);
}

TEST(RandomTest, FloatRangeIncludesBothEnds)
{
    Random::InitState(7);
    for (int i = 0; i < 10000; ++i) {
        const float v = Random::Range(2.0f, 3.0f);
        ASSERT_GE(v, 2.0f);
        ASSERT_LE(v, 3.0f);
    }
    // With equal ends, the one possible result is that value.
    EXPECT_FLOAT_EQ(Random::Range(5.0f, 5.0f), 5.0f);
}

TEST(RandomTest, IntRangeExcludesTheUpperEnd)
{
    Random::InitState(7);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i)
        seen.insert(Random::Range(1, 4));
    // Equality checks both sides: 4 must not appear, and 1, 2 and 3 must each turn up within the
    // 2000 draws.
    EXPECT_EQ(seen, (std::set<int>{1, 2, 3}));
    EXPECT_EQ(Random::Range(3, 3), 3); // empty range: the lower bound
    EXPECT_EQ(Random::Range(5, 2), 5);
    EXPECT_EQ(Random::Range(0, 1), 0);
}

TEST(RandomTest, SeedMakesDrawsRepeatable)
{
    Random::InitState(99);
    const int a = Random::Range(0, 1000000);
    Random::InitState(99);
    EXPECT_EQ(Random::Range(0, 1000000), a);
}

} // namespace
