/*
 * Checks the three ways RunMainLoop ends here: a frame limit, a quit request from a behaviour, and
 * a backend whose PollEvents returns false. Its return value is the number of frames run, compared
 * with counts kept by the game side.
 */
#include "support/EngineFixture.h"

#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/core/GameObject.h"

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

using MainLoopTest = EngineTest;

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
