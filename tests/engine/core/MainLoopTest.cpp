#include "support/EngineFixture.h"

#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"
#include "engine/media/ParticleSystem.h"
#include "engine/tween/Tween.h"

#include <cmath>
#include <vector>

using namespace engine;

namespace {

class QuitAfter : public Behaviour {
public:
    int frames = 0;

protected:
    void Update() override
    {
        if (++frames == 3)
            Engine::RequestQuit();
    }
};

class ClosingBackend : public HeadlessBackend {
public:
    int polls = 0;
    // Polls 1 and 2 return true and poll 3 returns false, so two frames run. The options set no
    // frame limit here.
    bool PollEvents() override { return HeadlessBackend::PollEvents() && ++polls <= 2; }
};

// Shows nothing new after its first frame and records how long the loop waits for events
// instead of sleeping; the waits return at once, so the test does not take real time.
class StillBackend : public HeadlessBackend {
public:
    std::vector<double> waits;
    int presents = 0;
    void Present() override { ++presents; }
    bool showedChange() const override { return presents <= 1; }
    void WaitForEvents(double seconds) override { waits.push_back(seconds); }
};

class Waiter : public Behaviour {
public:
    double seconds = 0;
    bool realtime = false;

protected:
    void Start() override { StartRoutine(Wait()); }

private:
    Routine Wait()
    {
        if (realtime)
            co_await WaitForSecondsRealtime(seconds);
        else
            co_await WaitForSeconds(seconds);
    }
};

using MainLoopTest = EngineTest;

TEST_F(MainLoopTest, AnIdleRealClockLoopWaitsForEventsAndAFixedClockNever)
{
    Time::targetFrameRate(60);
    StillBackend still;
    MainLoopOptions options;
    options.frames = 4;
    options.realClock = true;
    options.idleWait = 0.25;
    RunMainLoop(still, options);
    // The first frame showed a change: paced as usual. The others showed none and nothing is
    // scheduled: the loop waits for events, at most idleWait.
    ASSERT_EQ(still.waits.size(), 3u);
    for (double w : still.waits) {
        EXPECT_GT(w, 0.2);
        EXPECT_LE(w, 0.25);
    }

    StillBackend fixed;
    options.realClock = false;
    RunMainLoop(fixed, options);
    EXPECT_TRUE(fixed.waits.empty());
}

TEST_F(MainLoopTest, TheNextChangeIsTheSoonestWaitOfTheEngineServices)
{
    EXPECT_TRUE(std::isinf(Engine::SecondsToNextChange()));

    auto* slow = GameObject::Create("Slow")->AddComponent<Waiter>();
    slow->seconds = 3;
    Step(); // Start: the routine begins its wait at time 1/60
    EXPECT_NEAR(Engine::SecondsToNextChange(), 3, 1e-6);
    // Game time runs at half speed: its seconds take twice as long; frozen, for ever.
    Time::timeScale(0.5f);
    EXPECT_NEAR(Engine::SecondsToNextChange(), 6, 1e-6);
    Time::timeScale(0);
    EXPECT_TRUE(std::isinf(Engine::SecondsToNextChange()));
    Time::timeScale(1);

    auto* real = GameObject::Create("Real")->AddComponent<Waiter>();
    real->seconds = 2;
    real->realtime = true;
    Step();
    EXPECT_NEAR(Engine::SecondsToNextChange(), 2, 1e-6);

    // A delayed call falls due after its time; a tween under way changes things every frame.
    Tween::DelayedCall(slow->gameObject(), 0.5f, [] {});
    EXPECT_NEAR(Engine::SecondsToNextChange(), 0.5, 1e-6);
    Tween::MoveLocalX(slow->gameObject(), 10, 1).SetDelay(0.25f);
    EXPECT_NEAR(Engine::SecondsToNextChange(), 0.25, 1e-6);
    Step(0.3);
    EXPECT_EQ(Engine::SecondsToNextChange(), 0);
}

TEST_F(MainLoopTest, ParticlesOnTheirWayKeepTheGameAwake)
{
    auto* ps = GameObject::Create("Sparks")->AddComponent<ParticleSystem>();
    ps->Stop();
    Step();
    EXPECT_TRUE(std::isinf(Engine::SecondsToNextChange()));
    ps->Play();
    EXPECT_EQ(Engine::SecondsToNextChange(), 0);
}

TEST_F(MainLoopTest, RunsTheGivenNumberOfFixedFrames)
{
    HeadlessBackend backend;
    MainLoopOptions options;
    options.frames = 12;
    options.fixedDelta = 0.25;
    EXPECT_EQ(RunMainLoop(backend, options), 12);
    EXPECT_EQ(Time::frameCount(), 12);
    // 12 frames of 0.25 s make 3 s.
    EXPECT_FLOAT_EQ(Time::time(), 3.0f);
}

TEST_F(MainLoopTest, StopsWhenTheGameQuits)
{
    auto* q = GameObject::Create("Quit")->AddComponent<QuitAfter>();
    HeadlessBackend backend;
    MainLoopOptions options;
    options.frames = 100;
    // The third Update asks to quit; that frame is the last.
    EXPECT_EQ(RunMainLoop(backend, options), 3);
    EXPECT_EQ(q->frames, 3);
    EXPECT_TRUE(Engine::quitRequested());
}

TEST_F(MainLoopTest, StopsWhenTheWindowCloses)
{
    ClosingBackend backend;
    EXPECT_EQ(RunMainLoop(backend, {}), 2);
}

} // namespace
