/*
 * Runs whole scene loads through the loader and checks which scene ends up active, what progress
 * was reported and which requests were dropped. Every test starts with Boot active and one loader
 * spawned into it. A request only begins the work: progress reaches the callbacks while frames are
 * stepped, and the callbacks append to a vector owned by the test. RunUntilIdle steps until the
 * loader has finished, so results are read after it returns.
 */
#include "Scripts/Game/GameTestFixture.h"

#include "Game/RCSceneManager.h"

namespace {

struct Progress {
    std::int64_t frame;
    float value;
    std::string scene; // active when the callback ran
};

class RCSceneManagerTest : public GameTest {
protected:
    // The order matters. The scenes are registered before the first load, the step after LoadScene
    // lets Boot become active, and only then is the loader spawned, so that it starts out in Boot.
    // The last step lets the loader start before a test uses it.
    void SetUp() override
    {
        GameTest::SetUp();
        // The order of registration gives the build indexes that the tests use: Boot is 0, Next is
        // 1 and Other is 2.
        engine::SceneManager::AddScene("Boot", [](engine::Scene&) { engine::GameObject::Create("BootThing"); });
        engine::SceneManager::AddScene("Next", [](engine::Scene&) { engine::GameObject::Create("NextThing"); });
        engine::SceneManager::AddScene("Other", [](engine::Scene&) { engine::GameObject::Create("OtherThing"); });
        engine::SceneManager::LoadScene("Boot");
        Step();
        loader = Spawn<RCSceneManager>("Loader");
        Step();
    }

    // The returned callback keeps a reference to the vector, so the vector must outlive the load.
    // Every call is expected to have done == false, which means the end of a load has to be read
    // from loading() and not from the callback.
    RCSceneManager::Callback Recorder(std::vector<Progress>& out)
    {
        return [&out](float p, bool done) {
            EXPECT_FALSE(done);
            out.push_back({engine::Time::frameCount(), p, engine::SceneManager::GetActiveScene().name()});
        };
    }

    // Frames until the loader is idle again (at most `limit`), then one more: a scene whose
    // activation was allowed replaces the old one at the start of the next frame.
    int RunUntilIdle(int limit = 600)
    {
        // The limit keeps a load that never ends from hanging the test. The returned count leaves
        // out the extra step, so it can be compared with the minimum loading time.
        int frames = 0;
        while (loader->loading() && frames < limit) {
            Step();
            ++frames;
        }
        Step();
        return frames;
    }

    static std::string ActiveScene() { return engine::SceneManager::GetActiveScene().name(); }

    RCSceneManager* loader = nullptr;
};

TEST_F(RCSceneManagerTest, PurgeThenLoadEachHalfOfTheProgressThenCompleted)
{
    std::vector<Progress> progress;
    loader->LoadScene("Next", Recorder(progress));
    EXPECT_TRUE(loader->loading());
    RunUntilIdle();

    EXPECT_EQ(ActiveScene(), "Next");
    EXPECT_TRUE(engine::GameObject::Find("Loader")) << "the loader survives the scene change";
    ASSERT_FALSE(progress.empty());
    // Progress covers both the purge and the load, and it must not fall back when the first half
    // hands over to the second.
    for (std::size_t i = 1; i < progress.size(); ++i)
        EXPECT_GE(progress[i].value, progress[i - 1].value);
    EXPECT_LE(progress.back().value, 1.0f);
    EXPECT_GT(progress.front().value, 0.0f);

    // The engine log: each purge step with its raw progress, then "completed" once.
    std::vector<std::string> loaderLines;
    for (auto& m : log.Messages())
        if (m.starts_with("_assetAsync ") || m == "completed")
            loaderLines.push_back(m);
    // Three lines are the least that keep the first purge step, the last purge step and
    // "completed" apart, so the checks on the front and on the last but one entry look at
    // different lines.
    ASSERT_GE(loaderLines.size(), 3u);
    EXPECT_EQ(loaderLines.front(), "_assetAsync 0.18"); // 0.9 / 5 frames, the first purge step
    EXPECT_EQ(loaderLines[loaderLines.size() - 2], "_assetAsync 1");
    EXPECT_EQ(loaderLines.back(), "completed");
    int completedInfo = 0;
    // Only entries of type Log are counted here, so "completed" written as a warning or error
    // would leave the count at 0.
    for (auto& l : log.Lines(engine::LogType::Log))
        completedInfo += l.message == "completed";
    EXPECT_EQ(completedInfo, 1) << "written as information";

    // Idle again: a new load is taken.
    std::vector<Progress> again;
    loader->LoadScene("Other", Recorder(again));
    RunUntilIdle();
    EXPECT_EQ(ActiveScene(), "Other");
}

TEST_F(RCSceneManagerTest, ASecondLoadWhileOneRunsIsIgnored)
{
    std::vector<Progress> first, second;
    loader->LoadScene("Next", Recorder(first));
    // This request comes in the same frame as the first one. The two further down come three
    // frames later, by name and by index, so both ways of asking are tried against a load in
    // progress.
    loader->LoadScene("Other", Recorder(second));
    Frames(3);
    loader->LoadScene("Other", Recorder(second));
    loader->LoadScene(2, Recorder(second));
    RunUntilIdle();
    // A request that was queued instead of dropped would start after the first load, and these
    // extra frames give it time to show up.
    Frames(10);
    EXPECT_EQ(ActiveScene(), "Next");
    EXPECT_FALSE(first.empty());
    EXPECT_TRUE(second.empty());
}

TEST_F(RCSceneManagerTest, WithALongMinimumTheSceneIsActiveBeforeTheLoaderGoesIdle)
{
    loader->minsec(2.0f);
    std::vector<Progress> progress;
    loader->LoadScene("Next", Recorder(progress));
    // Read after LoadScene but before any step, so the frame distance below counts from the
    // request.
    const std::int64_t startFrame = engine::Time::frameCount();
    const int frames = RunUntilIdle();

    // 2 s at 60 frames a second: the loader counts up to its minimum.
    EXPECT_GE(frames, 119);
    EXPECT_LE(frames, 122);
    ASSERT_FALSE(progress.empty());
    EXPECT_EQ(progress.back().scene, "Next") << "the new scene was active while progress still came in";
    EXPECT_FLOAT_EQ(progress.back().value, 1.0f);
    // The frame of the first callback that saw Next as the active scene, with -1 for not found
    // yet. If the last entry saw Next, as expected above, the loop finds a match.
    std::int64_t activeFrom = -1;
    for (auto& p : progress)
        if (p.scene == "Next" && activeFrom < 0)
            activeFrom = p.frame;
    EXPECT_LT(activeFrom - startFrame, 20) << "the scene itself loads in a few frames";

    std::vector<Progress> during;
    // The long minimum belongs to the loader and not to one load, so it is set back before the
    // next request.
    loader->minsec(0);
    loader->LoadScene("Other", Recorder(during));
    EXPECT_TRUE(loader->loading());
}

TEST_F(RCSceneManagerTest, RequestsTheEngineCannotServeAreIgnored)
{
    std::vector<Progress> progress;
    loader->LoadScene("Missing", Recorder(progress));
    EXPECT_FALSE(loader->loading());
    // Three scenes are registered, so the valid indexes are 0 to 2, and 7 and -1 fall outside on
    // either side. The refusal shows at once: loading() is false without a step in between.
    loader->LoadScene(7, Recorder(progress));
    loader->LoadScene(-1, Recorder(progress));
    EXPECT_FALSE(loader->loading());
    Frames(20);
    EXPECT_TRUE(progress.empty());
    EXPECT_EQ(ActiveScene(), "Boot");

    loader->LoadScene(1, Recorder(progress)); // "Next" by build index
    RunUntilIdle();
    EXPECT_EQ(ActiveScene(), "Next");
}

TEST_F(RCSceneManagerTest, ALoadWithoutCallbackStillLoadsAndAGoneReceiverIsNotCalled)
{
    loader->LoadScene("Next", nullptr);
    EXPECT_TRUE(loader->loading());
    RunUntilIdle();
    EXPECT_EQ(ActiveScene(), "Next");

    // The loading screen asking for the load lives in the scene being replaced.
    auto* screen = engine::GameObject::Create("LoadingScreen");
    std::vector<Progress> progress;
    // One second keeps the loader busy well past the scene change. There are then frames in which
    // a callback could still arrive after the screen has gone, and the check below needs those to
    // mean anything.
    loader->minsec(1.0f);
    loader->LoadScene("Other", Recorder(progress), screen);
    RunUntilIdle();
    EXPECT_EQ(ActiveScene(), "Other");
    ASSERT_FALSE(progress.empty());
    for (auto& p : progress)
        EXPECT_EQ(p.scene, "Next") << "no progress reaches the destroyed screen";
}

TEST_F(RCSceneManagerTest, ASecondLoaderDestroysItself)
{
    // The Ref reads as false once its object is destroyed, which a raw pointer could not tell.
    engine::Ref<RCSceneManager> copy(Spawn<RCSceneManager>("Loader copy"));
    Step();
    EXPECT_FALSE(copy);
    EXPECT_EQ(RCSceneManager::instance.get(), loader);
}

} // namespace
