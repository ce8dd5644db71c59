/*
 * Moves engine-wide state away from its start values, calls Engine::Reset and checks that each
 * changed setting is back and the pending tween is gone. A second test records the callbacks a
 * reset makes: joined services first, then the subscribers of the reset event. Both run on the
 * clean engine that the fixture sets up.
 */
#include "support/EngineFixture.h"
#include "support/Files.h"

#include "engine/device/Application.h"
#include "engine/device/Input.h"
#include "engine/device/PlayerPrefs.h"
#include "engine/device/Screen.h"
#include "engine/media/AudioDevice.h"
#include "engine/tween/Tween.h"

#include <string>
#include <vector>

using namespace engine;

namespace {

using EngineResetTest = EngineTest;

TEST_F(EngineResetTest, EveryServiceIsBackAsAtStart)
{
    TempDir folder, other;
    Application::identifier("com.studio.reset");
    Application::persistentDataPath(folder.path().string());
    PlayerPrefs::SetInt("coins", 5); // not saved
    Input::OnKeyEvent(KeyCode::A, true);
    // Read before the change, so the later check compares with the real start value and not a
    // fixed number.
    const int defaultWidth = Screen::width();
    Screen::width(123);
    Time::timeScale(0.5f);
    AudioListener::volume(0.2f);
    SceneManager::AddScene("Somewhere", [](Scene&) { });
    SceneManager::loadFrames(40);
    int tweenCalls = 0;
    // Due after 0.1 s. The 1.0 s step after the reset runs well past that, so a tween that
    // survived would raise the count.
    Tween::DelayedCallUnowned(0.1f, [&] { ++tweenCalls; });

    Engine::Reset();

    EXPECT_EQ(Application::identifier(), "");
    Application::persistentDataPath(other.path().string());
    EXPECT_FALSE(PlayerPrefs::HasKey("coins")) << "read again, from the folder of now";
    EXPECT_EQ(PlayerPrefs::filePath(), (other.path() / PlayerPrefs::FileName).string());
    EXPECT_FALSE(Input::GetKey(KeyCode::A));
    EXPECT_EQ(Screen::width(), defaultWidth);
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_EQ(AudioListener::volume(), 1.0f);
    EXPECT_EQ(SceneManager::sceneCountInBuildSettings(), 0);
    EXPECT_EQ(SceneManager::loadFrames(), 5);
    Step(1.0);
    EXPECT_EQ(tweenCalls, 0);
}

TEST_F(EngineResetTest, ServicesResetInTheOrderTheyJoinedThenTheResetIsRaised)
{
    // Services join once per process; these stay, harmless, for later tests.
    static std::vector<std::string>* order = nullptr;
    // The static runs both joins once, and && evaluates left to right, which fixes the joining
    // order. The callbacks stay joined after this test, so they do nothing while order is null.
    static const bool joined = Engine::JoinReset([] {
                                   if (order)
                                       order->push_back("first service");
                               }) &&
                               Engine::JoinReset([] {
                                   if (order)
                                       order->push_back("second service");
                               });
    ASSERT_TRUE(joined);
    std::vector<std::string> seen;
    order = &seen;
    const EventToken token = Engine::reset().Subscribe([&] { seen.push_back("reset raised"); });
    Engine::Reset();
    Engine::reset().Unsubscribe(token);
    // Must be cleared before seen goes out of scope, or a later reset would push into a dead
    // vector.
    order = nullptr;
    EXPECT_EQ(seen, (std::vector<std::string>{"first service", "second service", "reset raised"}));
}

} // namespace
