/*
 * Checks the easing curves by exact ends, known values, symmetry and steady rise. Loops turn plain
 * integers into curve kinds, so they reach every kind below the count, but they also lean on the
 * order of the enumeration: in, out and in-out stand side by side, and the overshooting and
 * bouncing families form one block. Reordering the kinds would make these tests compare the wrong
 * curves.
 */
#include "engine/tween/Ease.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace engine;

namespace {

Ease KindAt(int i) { return static_cast<Ease::Kind>(i); }

// In, out and in-out variants of one family, in the order the enumeration lists them.
constexpr Ease::Kind families[] = {Ease::InSine,  Ease::InQuad, Ease::InCubic,   Ease::InQuart, Ease::InQuint,
                                   Ease::InExpo,  Ease::InCirc, Ease::InBack,    Ease::InElastic, Ease::InBounce};

} // namespace

TEST(EaseTest, EveryCurveStartsAtExactlyZeroAndEndsAtExactlyOne)
{
    for (int k = 0; k < Ease::kindCount; ++k) {
        SCOPED_TRACE(k);
        // Compared exactly, not nearly: a formula that only comes close to 0 or 1 at its ends must
        // have them pinned.
        EXPECT_EQ(Ease::Evaluate(KindAt(k), 0.0f), 0.0f);
        EXPECT_EQ(Ease::Evaluate(KindAt(k), 1.0f), 1.0f);
        // Outside the range the ends hold.
        EXPECT_EQ(Ease::Evaluate(KindAt(k), -0.5f), 0.0f);
        EXPECT_EQ(Ease::Evaluate(KindAt(k), 3.0f), 1.0f);
        // NaN fails every ordered comparison, so a plain range check can let it through; it must
        // count as the start.
        EXPECT_EQ(Ease::Evaluate(KindAt(k), NAN), 0.0f);
    }
}

TEST(EaseTest, MatchesPublishedValues)
{
    struct Case {
        Ease ease;
        float t;
        double expected;
    };
    // In-out values follow from the in curve: InOutCubic at 0.25 is InCubic at 0.5, halved, 0.125
    // / 2 = 0.0625, and at 0.75 it is 1 - 0.0625 = 0.9375.
    const Case cases[] = {
        {Ease::Linear, 0.3f, 0.3},
        {Ease::InSine, 0.5f, 1 - std::sqrt(0.5)},
        {Ease::OutSine, 0.5f, std::sqrt(0.5)},
        {Ease::InOutSine, 0.25f, 0.1464466},
        {Ease::InQuad, 0.5f, 0.25},
        {Ease::OutQuad, 0.5f, 0.75},
        {Ease::InOutQuad, 0.25f, 0.125},
        {Ease::InCubic, 0.5f, 0.125},
        {Ease::OutCubic, 0.5f, 0.875},
        {Ease::InOutCubic, 0.25f, 0.0625},
        {Ease::InOutCubic, 0.75f, 0.9375},
        {Ease::InQuart, 0.5f, 0.0625},
        {Ease::OutQuart, 0.5f, 0.9375},
        {Ease::InQuint, 0.5f, 0.03125},
        {Ease::OutQuint, 0.5f, 0.96875},
        {Ease::InExpo, 0.5f, 0.03125},
        {Ease::OutExpo, 0.5f, 0.96875},
        {Ease::InCirc, 0.5f, 1 - std::sqrt(0.75)},
        {Ease::OutCirc, 0.5f, std::sqrt(0.75)},
        {Ease::InBack, 0.5f, -0.0876975},
        {Ease::OutBack, 0.5f, 1.0876975},
        {Ease::InOutBack, 0.25f, -0.0996818},
        {Ease::InElastic, 0.5f, -0.015625},
        {Ease::OutElastic, 0.5f, 1.015625},
        {Ease::OutBounce, 0.5f, 0.765625},
        {Ease::InBounce, 0.5f, 0.234375},
        {Ease::InOutBounce, 0.25f, 0.1171875},
        {Ease::OutBounce, 0.2f, 0.3025},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << int(c.ease.kind()) << " at " << c.t);
        // The tolerance covers float rounding and the expected values written with seven decimals.
        EXPECT_NEAR(Ease::Evaluate(c.ease, c.t), c.expected, 2e-6);
    }
}

TEST(EaseTest, OutBackOvershootsToAboutOnePointOneJustBeforeSixTenths)
{
    float peak = 0, peakT = 0;
    for (int i = 0; i <= 1000; ++i) {
        const float t = i / 1000.0f;
        // Strictly greater, so of equal samples the earliest one sets peakT.
        if (Ease::Evaluate(Ease::OutBack, t) > peak) {
            peak = Ease::Evaluate(Ease::OutBack, t);
            peakT = t;
        }
    }
    EXPECT_NEAR(peak, 1.1, 1e-3);
    // The curve is nearly flat at its top, so the time of the peak is known less sharply than its
    // height.
    EXPECT_NEAR(peakT, 0.58, 0.01);
    EXPECT_NEAR(Ease::Evaluate(Ease::OutBack, 0.6f), 1.0993517, 1e-6);
}

TEST(EaseTest, InIsOutMirroredAndInOutIsPointSymmetric)
{
    for (Ease::Kind in : families) {
        // Relies on out and in-out directly following in within the enumeration.
        const auto out = static_cast<Ease::Kind>(in + 1);
        const auto inOut = static_cast<Ease::Kind>(in + 2);
        SCOPED_TRACE(int(in));
        EXPECT_NEAR(Ease::Evaluate(inOut, 0.5f), 0.5f, 1e-6);
        // The ends are left out, as they have an exact test of their own.
        for (int i = 1; i < 20; ++i) {
            const float t = i / 20.0f;
            // Mirrored in both time and value: for quad at 0.5, in gives 0.25 and out gives 0.75 =
            // 1 - 0.25.
            EXPECT_NEAR(Ease::Evaluate(in, t), 1 - Ease::Evaluate(out, 1 - t), 1e-5) << "t " << t;
            EXPECT_NEAR(Ease::Evaluate(inOut, t), 1 - Ease::Evaluate(inOut, 1 - t), 1e-5) << "t " << t;
            // The first half of in-out is the in curve at double speed, halved (back and
            // elastic widen their overshoot for in-out).
            if (t < 0.5f && in != Ease::InBack && in != Ease::InElastic) {
                EXPECT_NEAR(Ease::Evaluate(inOut, t), Ease::Evaluate(in, 2 * t) / 2, 1e-5) << "t " << t;
            }
        }
    }
}

TEST(EaseTest, CurvesWithoutOvershootRiseSteadily)
{
    for (int k = 0; k < Ease::kindCount; ++k) {
        const Ease ease = KindAt(k);
        // A range check on the enumeration's order: a curve inserted between these two would be
        // skipped without notice.
        if (k >= Ease::InBack && k <= Ease::InOutBounce)
            continue; // back and elastic overshoot, bounce dips by design
        SCOPED_TRACE(k);
        float previous = 0;
        for (int i = 1; i <= 100; ++i) {
            const float v = Ease::Evaluate(ease, i / 100.0f);
            // Equal neighbours are accepted, since a flat stretch can round to the same float.
            EXPECT_GE(v, previous);
            EXPECT_LE(v, 1.0f);
            previous = v;
        }
    }
}
