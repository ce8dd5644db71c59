/*
 * Checks coroutine routines run by a behaviour: waits on scaled and real time, nesting,
 * end-of-frame resumption, stopping and exceptions. Runner's routines append a line with the
 * current frame number when they resume, so the log shows both order and timing. The tests start a
 * routine, advance frames with a chosen time step and compare that log.
 */
#include "support/EngineFixture.h"

#include "engine/core/GameObject.h"

#include <vector>

using namespace engine;

namespace {

class Runner : public Behaviour {
public:
    std::vector<std::string> log;

    Routine Ticks(int count, double seconds)
    {
        for (int i = 0; i < count; ++i) {
            // The wait starts anew on each pass, so ticks are at least one frame apart even with
            // zero seconds.
            co_await WaitForSeconds(seconds);
            log.push_back("tick@" + std::to_string(Time::frameCount()));
        }
    }

    Routine Realtime(double seconds)
    {
        co_await WaitForSecondsRealtime(seconds);
        log.push_back("real@" + std::to_string(Time::frameCount()));
    }

    Routine Nested()
    {
        log.push_back("outer start");
        // The outer routine stays suspended until both ticks are logged.
        co_await Ticks(2, 0.1);
        log.push_back("outer end");
    }

    Routine EndOfFrame()
    {
        co_await WaitForEndOfFrame();
        log.push_back("end of frame " + std::to_string(Time::frameCount()));
    }

    Routine Throws()
    {
        // Waiting first makes the exception arise while a frame resumes the routine, not inside
        // StartRoutine.
        co_await NextFrame();
        throw std::runtime_error("routine failed");
    }
};

class RoutineTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        runner = GameObject::Create("Runner")->AddComponent<Runner>();
    }
    Runner* runner = nullptr;
};

TEST_F(RoutineTest, WaitsFollowScaledTime)
{
    runner->StartRoutine(runner->Ticks(2, 0.5));
    // Two frames of 0.25 s complete the 0.5 s wait in frame 2.
    Frames(2, 0.25);
    EXPECT_EQ(runner->log, (std::vector<std::string>{"tick@2"}));
    Time::timeScale(0);
    // Frames 3 to 12 add no scaled time, so the second wait stands still. Frames 13 and 14 then
    // supply its 0.5 s, hence tick@14.
    Frames(10, 0.25);
    EXPECT_EQ(runner->log.size(), 1u);
    Time::timeScale(1);
    Frames(2, 0.25);
    EXPECT_EQ(runner->log, (std::vector<std::string>{"tick@2", "tick@14"}));
}

TEST_F(RoutineTest, RealtimeWaitsIgnoreTheTimeScale)
{
    Time::timeScale(0);
    runner->StartRoutine(runner->Realtime(1.0));
    Frames(3, 0.25);
    EXPECT_TRUE(runner->log.empty());
    // The fourth frame brings real time to 4 * 0.25 = 1 s, although scaled time has not moved.
    Step(0.25);
    EXPECT_EQ(runner->log, (std::vector<std::string>{"real@4"}));
}

TEST_F(RoutineTest, ZeroSecondWaitStillWaitsAFrame)
{
    runner->StartRoutine(runner->Ticks(1, 0));
    EXPECT_TRUE(runner->log.empty());
    Step();
    EXPECT_EQ(runner->log, (std::vector<std::string>{"tick@1"}));
}

TEST_F(RoutineTest, NestedRoutineRunsToItsEndFirst)
{
    runner->StartRoutine(runner->Nested());
    EXPECT_EQ(runner->log, (std::vector<std::string>{"outer start"}));
    Frames(3, 0.1);
    EXPECT_EQ(runner->log, (std::vector<std::string>{"outer start", "tick@1", "tick@2", "outer end"}));
}

TEST_F(RoutineTest, EndOfFrameResumesInTheSameFrame)
{
    // Moves to frame 1 first, so a routine started between frames must report frame 2, not a later
    // one.
    Step();
    runner->StartRoutine(runner->EndOfFrame());
    Step();
    EXPECT_EQ(runner->log, (std::vector<std::string>{"end of frame 2"}));
}

TEST_F(RoutineTest, StoppedIndividuallyAllAtOnceAndWithTheirObject)
{
    auto a = runner->StartRoutine(runner->Ticks(100, 0.1));
    runner->StartRoutine(runner->Ticks(100, 0.1));
    // Both routines tick once, giving 2 lines. With one stopped the next frame adds a single line,
    // making 3, and after StopAllRoutines the count stays there.
    Step(0.1);
    EXPECT_EQ(runner->log.size(), 2u);
    runner->StopRoutine(a);
    Step(0.1);
    EXPECT_EQ(runner->log.size(), 3u);
    runner->StopAllRoutines();
    Step(0.1);
    EXPECT_EQ(runner->log.size(), 3u);

    runner->StartRoutine(runner->Ticks(100, 0.1));
    // Deactivating ends the routine for good: reactivating does not resume it, so the count stays
    // at 3.
    runner->gameObject()->SetActive(false);
    runner->gameObject()->SetActive(true);
    Step(0.1);
    EXPECT_EQ(runner->log.size(), 3u);

    runner->StartRoutine(runner->Ticks(100, 0.1));
    Ref<Runner> ref(runner);
    Object::Destroy(runner->gameObject());
    Frames(3, 0.1); // destroyed at the end of the first frame; the routine goes with it
    EXPECT_FALSE(ref);
}

TEST_F(RoutineTest, InactiveObjectsCannotStartRoutines)
{
    runner->gameObject()->SetActive(false);
    // The returned handle tests false when nothing was started.
    EXPECT_FALSE(runner->StartRoutine(runner->Ticks(1, 0)));
}

TEST_F(RoutineTest, ExceptionEndsTheRoutineAndIsLogged)
{
    int exceptions = 0;
    auto token = Log::messageReceived().Subscribe([&](const std::string& m, const std::string&, LogType t) {
        if (t == LogType::Exception && m == "routine failed")
            ++exceptions;
    });
    runner->StartRoutine(runner->Throws());
    // One frame reaches the throw; the others show that the failed routine is not resumed and
    // logged again.
    Frames(3, 0.1);
    Log::messageReceived().Unsubscribe(token);
    EXPECT_EQ(exceptions, 1);
}

} // namespace
