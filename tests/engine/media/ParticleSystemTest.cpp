/*
 * Drives particle systems through hand-stepped frames and checks emission, lifetimes, looping,
 * hierarchy, time scale and motion. Effects are built inactive, configured and then enabled, and
 * each test advances the clock in fixed steps so that particle counts follow from rate, duration
 * and lifetime. Playing, emitting and being alive are separate states: a finished one-shot still
 * plays while its last particles live, whereas a stopped one no longer plays although particles
 * remain. The last test checks the value curves on their own, without the engine.
 */
#include "support/EngineFixture.h"

#include "engine/core/GameObject.h"
#include "engine/media/ParticleSystem.h"

using namespace engine;

namespace {

class ParticleSystemTest : public EngineTest {
protected:
    // A one-shot effect as templates make them: configured before it is enabled.
    ParticleSystem* MakeEffect(const char* name, Transform* parent = nullptr, bool playOnAwake = false)
    {
        auto* go = GameObject::Create(name, parent);
        // The object must be inactive before the component is added. Otherwise the system would be
        // enabled with its default settings, before playOnAwake and the rest are set.
        go->SetActive(false);
        auto* ps = go->AddComponent<ParticleSystem>();
        ps->playOnAwake(playOnAwake);
        ps->loop(false);
        ps->duration(1.0f);
        // At 20 a second, one step of 0.05 s is worth one particle, and a lifetime of 0.5 s lasts
        // ten steps.
        ps->rateOverTime(20);
        ps->startLifetime(0.5f);
        go->SetActive(true);
        return ps;
    }

    static constexpr double dt = 0.05;
};

TEST_F(ParticleSystemTest, LifetimesStayWithinTheirBounds)
{
    struct Case {
        const char* what;
        MinMaxCurve lifetime;
        float lo, hi;
    };
    const Case cases[] = {
        {"constant", MinMaxCurve(0.5f), 0.5f, 0.5f},
        {"two constants", MinMaxCurve(0.2f, 0.8f), 0.2f, 0.8f},
    };
    for (const Case& c : cases) {
        auto* ps = MakeEffect(c.what);
        ps->startLifetime(c.lifetime);
        ps->Play();
        // The bounds start inverted so that the first particle seen replaces both. If none ever
        // appeared, lo would stay at 1e9 and the spread check below would fail.
        float lo = 1e9f, hi = -1e9f;
        for (int i = 0; i < 20; ++i) {
            Step(dt);
            for (const Particle& p : ps->particles()) {
                lo = std::min(lo, p.lifetime);
                hi = std::max(hi, p.lifetime);
                // A particle that has reached its lifetime must already be gone when the step
                // returns.
                EXPECT_LT(p.age, p.lifetime) << c.what;
            }
        }
        EXPECT_GE(lo, c.lo) << c.what;
        EXPECT_LE(hi, c.hi) << c.what;
        // Random samples seldom hit both ends, hence the slack: for 0.2 to 0.8 the spread must be
        // at least 0.45, while a constant gives 0.
        EXPECT_NEAR(hi - lo, c.hi - c.lo, 0.15f) << c.what; // the range is used, not one value
    }
}

TEST_F(ParticleSystemTest, OneShotPlaysUntilDurationPlusLastLifetime)
{
    auto* ps = MakeEffect("Sparks");
    ps->startLifetime(MinMaxCurve(0.3f, 0.5f));
    ps->Play();
    EXPECT_TRUE(ps->isPlaying());
    double t = 0;
    // The small margin absorbs rounding in the summed steps. At t of about 1.0 the loop still runs
    // once more, so it ends near 1.05, one step past the duration.
    while (t < 1.0 + 1e-9) {
        Step(dt);
        t += dt;
    }
    EXPECT_FALSE(ps->isEmitting());
    EXPECT_TRUE(ps->isPlaying()); // its last particles are still alive
    const int left = ps->particleCount();
    EXPECT_GT(left, 0);
    Frames(2, dt);
    EXPECT_LT(ps->particleCount(), left); // no new ones
    // The latest possible end is the duration of 1.0 plus the longest lifetime of 0.5, with one
    // step to spare.
    while (t < 1.0 + 0.5 + dt + 1e-9) {
        Step(dt);
        t += dt;
    }
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_FALSE(ps->IsAlive());
    EXPECT_EQ(ps->particleCount(), 0);
}

TEST_F(ParticleSystemTest, LoopingSystemKeepsPlayingAndRefiresBursts)
{
    auto* ps = MakeEffect("Fountain");
    ps->loop(true);
    ps->rateOverTime(0);
    ps->bursts({{0.0f, 5}, {0.5f, 3}});
    // With no steady rate and a lifetime longer than the test, the count is simply the sum of the
    // bursts: 5, then 5 + 3 = 8, then 8 + 5 = 13 in the second cycle.
    ps->startLifetime(10.0f);
    ps->Play();
    Step(dt);
    EXPECT_EQ(ps->particleCount(), 5);
    Frames(10, dt); // 0.55 s
    EXPECT_EQ(ps->particleCount(), 8);
    Frames(10, dt); // past 1.0 s: the next cycle bursts again
    EXPECT_EQ(ps->particleCount(), 13);
    Frames(10, 0.5);
    EXPECT_TRUE(ps->isPlaying());
    ps->maxParticles(2);
    ps->Clear();
    // The cap holds for direct emission too: of the five asked for, two are made.
    ps->Emit(5);
    EXPECT_EQ(ps->particleCount(), 2);
}

TEST_F(ParticleSystemTest, PlayAndStopReachTheSystemsBelow)
{
    auto* parent = MakeEffect("Fireworks");
    auto* child = MakeEffect("Trail", parent->transform());
    auto* grandchild = MakeEffect("Glow", child->transform());
    auto* off = MakeEffect("Off", parent->transform());
    // Deactivated after being set up, so Play on the parent must pass it over.
    off->gameObject()->SetActive(false);

    parent->Play();
    EXPECT_TRUE(child->isPlaying());
    EXPECT_TRUE(grandchild->isPlaying());
    EXPECT_FALSE(off->isPlaying());
    off->Play(); // asked directly, an inactive system still answers for itself
    EXPECT_TRUE(off->isPlaying());

    Frames(4, dt);
    parent->Stop(); // stops emitting; particles live out their time
    // Stop ends playing at once, even with particles left; compare a one-shot that runs out by
    // itself, which plays until the last one dies.
    EXPECT_FALSE(grandchild->isPlaying());
    EXPECT_GT(grandchild->particleCount(), 0);
    EXPECT_TRUE(parent->IsAlive());
    // 11 steps are 0.55 s, just longer than the 0.5 s lifetime of the youngest particle.
    Frames(11, dt);
    EXPECT_FALSE(parent->IsAlive());

    // Passing false keeps the call to this system, so the children stay stopped.
    parent->Play(false);
    EXPECT_TRUE(parent->isPlaying());
    EXPECT_FALSE(child->isPlaying());
    Frames(4, dt);
    parent->Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
    EXPECT_EQ(parent->particleCount(), 0);
}

TEST_F(ParticleSystemTest, TimeScaleFreezesUnlessUnscaled)
{
    auto* scaled = MakeEffect("Scaled");
    auto* unscaled = MakeEffect("Unscaled");
    unscaled->useUnscaledTime(true);
    scaled->Play();
    unscaled->Play();
    // The frames below still pass 0.05 s each, but scaled time stands still, so only the unscaled
    // system may emit.
    Time::timeScale(0);
    Frames(10, dt);
    EXPECT_EQ(scaled->particleCount(), 0);
    EXPECT_FLOAT_EQ(scaled->time(), 0.0f);
    EXPECT_GT(unscaled->particleCount(), 0);
    Time::timeScale(1);
}

TEST_F(ParticleSystemTest, StopActionDestroysTheFinishedEffect)
{
    auto* ps = MakeEffect("Coins", nullptr, true); // plays when enabled
    ps->stopAction(ParticleSystemStopAction::Destroy);
    EXPECT_TRUE(ps->isPlaying());
    // The reference tests false once the object is destroyed; the raw ps pointer must not be used
    // after that.
    Ref<GameObject> effect(ps->gameObject());
    // 20 steps reach 1.0 s, when the last particles are still alive; 12 more reach 1.6 s, past 1.0
    // + 0.5.
    Frames(20, dt);
    EXPECT_TRUE(effect);
    Frames(12, dt);
    EXPECT_FALSE(effect);
}

TEST_F(ParticleSystemTest, ParticlesFollowSpeedAndGravity)
{
    auto* ps = MakeEffect("Drop");
    ps->gameObject()->transform()->position({100, 200, 0});
    ps->shapeAngle(0);
    ps->startSpeed(10.0f);
    ps->gravity({0, -100, 0});
    ps->endColor(Color::clear());
    ps->Emit(1);
    ASSERT_EQ(ps->particleCount(), 1);
    EXPECT_EQ(ps->particles()[0].position, Vector3(100, 200, 0));
    EXPECT_EQ(ps->particles()[0].velocity, Vector3(0, 10, 0));
    // Velocity is updated before position: 10 - 100 * 0.25 = -15, then 200 + 0.25 * -15 = 196.25.
    // Moving with the old velocity would give 202.5.
    Step(0.25);
    const Particle& p = ps->particles()[0];
    EXPECT_NEAR(p.velocity.y, 10 - 25, 1e-4f);
    EXPECT_NEAR(p.position.y, 200 + 0.25f * (10 - 25), 1e-3f);
    EXPECT_NEAR(p.color.a, 0.5f, 1e-4f); // half its life, half faded
}

TEST(MinMaxCurveTest, EvaluatesEachMode)
{
    // The first argument is the time along the curve, the second the random pick. A constant
    // ignores both; two constants use only the pick: 1 + (3 - 1) * 0.25 = 1.5.
    EXPECT_FLOAT_EQ(MinMaxCurve(2.0f).Evaluate(0.7f, 0.3f), 2.0f);
    EXPECT_FLOAT_EQ(MinMaxCurve(1.0f, 3.0f).Evaluate(0.7f, 0.25f), 1.5f);
    EXPECT_FLOAT_EQ(MinMaxCurve(1.0f, 3.0f).Max(), 3.0f);
    // The curve falls from 1 at time 0 to 0 at time 1 and is scaled by 2, so 0.25 gives 2 * 0.75 =
    // 1.5. Times outside that span hold the nearest end.
    const auto curve = MinMaxCurve::Curve(2, {{1, 0}, {0, 1}});
    EXPECT_FLOAT_EQ(curve.Evaluate(0.25f, 0), 1.5f);
    EXPECT_FLOAT_EQ(curve.Evaluate(-1, 0), 2.0f);
    EXPECT_FLOAT_EQ(curve.Evaluate(2, 0), 0.0f);
    EXPECT_FLOAT_EQ(curve.Max(), 2.0f);
}

} // namespace
