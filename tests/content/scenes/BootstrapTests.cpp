/*
 * Starts the game through its bootstrap scene and checks what is left standing once the next scene
 * has opened. The first test follows a release run: the managers, the save file, the title's
 * balance, and a return to the first scene that must keep the same managers. The second follows a
 * debug run, where the console exists and has to react to clicks and keys in later scenes. Both
 * set up global state, such as the product name or the debug flag, before calling Boot, because
 * the start-up reads it.
 */
#include "Scripts/Game/GameTestFixture.h"

#include "content/scenes/Bootstrap.h"
#include "content/scenes/CrownSlots.h"
#include "content/sounds/GameMusic.h"
#include "content/sounds/GameSounds.h"

#include "Console/DConsole.h"
#include "Game/GameMainThread.h"
#include "Game/RCGameManager.h"
#include "Game/RCGameSettings.h"
#include "Game/RCSceneManager.h"
#include "Game/RCSoundManager.h"
#include "Game/RCTimerManager.h"

#include "engine/device/Input.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <utility>

namespace {

class BootstrapTest : public GameTest {
protected:
    void Boot()
    {
        content::RegisterGameScenes();
        engine::SceneManager::LoadScene(content::BootstrapScene);
        // Gives the bootstrap scene the frames it needs to start its managers and hand over to the
        // next scene.
        Frames(3);
    }
    static std::string ActiveScene() { return engine::SceneManager::GetActiveScene().name(); }
};

TEST_F(BootstrapTest, TheManagersOutliveTheFirstSceneAndTheTitleShowsTheBalance)
{
    engine::Application::productName("Slots Test");
    engine::Application::persistentDataPath(dataDir.string());
    Boot();
    EXPECT_EQ(ActiveScene(), content::LobbyScene) << "the game opens in the lobby";
    engine::SceneManager::LoadScene(content::TitleScene);
    Frames(2);

    // Asserted and not just expected, since the settings are dereferenced further down.
    ASSERT_TRUE(RCGameSettings::instance);
    EXPECT_TRUE(RCGameManager::instance);
    EXPECT_TRUE(RCSceneManager::instance);
    EXPECT_TRUE(RCTimerManager::instance);
    ASSERT_TRUE(RCSoundManager::instance);
    EXPECT_TRUE(GameMainThread::wkr) << "kept with the game manager";
    EXPECT_EQ(RCSoundManager::instance->sounds.size(), content::GameSoundNames().size() + content::GameMusicNames().size())
        << "every effect and every tune";
    EXPECT_TRUE(std::filesystem::exists(dataDir / RCGameSettings::FileName));
    EXPECT_EQ(Config::appName, "Slots Test");
    EXPECT_EQ(engine::GameObject::Find("DConsole"), nullptr) << "no console in a release run";

    auto* title = engine::GameObject::Find("Canvas/Title");
    auto* balance = engine::GameObject::Find("Canvas/Balance");
    ASSERT_TRUE(title && balance);
    EXPECT_EQ(title->GetComponent<engine::Text>()->text(), "Slots Test");
    // The label shortens 2500 to 2.50K but writes 999 out in full.
    EXPECT_EQ(balance->GetComponent<engine::Text>()->text(), "Coins: 2.50K");
    RCGameSettings::instance->SetBankOutsidePlay(999);
    // The label catches up with the bank on the next frame, not within the call that sets it.
    Step();
    EXPECT_EQ(balance->GetComponent<engine::Text>()->text(), "Coins: 999");

    // Coming back to the first scene does not make second managers.
    auto* settings = RCGameSettings::instance.get();
    // The first scene brings its own managers again. The same address and the 999 coins set above
    // show that the first settings stayed and did not load afresh.
    engine::SceneManager::LoadScene(content::BootstrapScene);
    Frames(3);
    EXPECT_EQ(RCGameSettings::instance.get(), settings);
    EXPECT_EQ(RCGameSettings::instance->coins(), 999);
    // The copy of the job worker in the reloaded scene goes; the kept one still takes jobs.
    EXPECT_TRUE(GameMainThread::wkr);
    EXPECT_TRUE(GameMainThread::TryAddJob([] { }));
    engine::Application::Reset();
}

TEST_F(BootstrapTest, ADebugRunKeepsTheConsoleAndTheLobbyWinsOnceItExists)
{
    // Set before Boot, because the console is made, or left out, during the start-up.
    Config::isDebug = true;
    engine::SceneManager::AddScene(content::LobbyScene, [](engine::Scene&) { engine::GameObject::Create("Lobby"); });
    Boot();
    EXPECT_EQ(ActiveScene(), content::LobbyScene);
    auto* console = DConsole::Instance();
    ASSERT_TRUE(console);
    EXPECT_EQ(console->gameObject()->name(), "DConsole");
    // The ads' start-up warns in a debug run (no mediation adapter), and a warning opens it.
    EXPECT_TRUE(console->isShow());
    // The two lines stand next to each other in this order, so the console is already listening
    // when the configuration reports.
    EXPECT_NE(console->console().find("DConsole Initialized!\nConfig Initialized!\n"), std::string::npos);

    // Its buttons take clicks in every later scene: the bootstrap keeps one event system.
    console->OpenConsole();
    Step();
    auto* clear = engine::GameObject::Find("DConsole/Panel/Buttons/ClearConsole");
    ASSERT_TRUE(clear);
    // Corners 0 and 2 lie diagonally across, so their mean is the button's centre: (100, 40) and
    // (300, 80) give (200, 60).
    const auto corners = engine::RectTransform::Of(clear)->GetWorldCorners();
    ASSERT_TRUE(engine::EventSystem::current());
    engine::EventSystem::current()->SimulateClick({(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2});
    EXPECT_EQ(console->console(), "");

    // Escape closes the open console as any panel on top, and never opens it; its own key shows
    // and hides it.
    const auto press = [](engine::KeyCode key) {
        // A new input frame comes first, so that the key events belong to the step that follows;
        // the one at the end keeps this press from being seen by the next.
        engine::Input::BeginFrame();
        engine::Input::OnKeyEvent(key, true);
        engine::Input::OnKeyEvent(key, false);
        Step();
        engine::Input::BeginFrame();
    };
    // The order matters, as each key starts from the state the last one left: open, closed by
    // Escape, still closed after a second Escape, shown by the back quote, then hidden by it.
    const std::pair<engine::KeyCode, bool> keys[] = {{engine::KeyCode::Escape, false},
                                                     {engine::KeyCode::Escape, false},
                                                     {engine::KeyCode::BackQuote, true},
                                                     {engine::KeyCode::BackQuote, false}};
    for (const auto& [key, shown] : keys) {
        press(key);
        EXPECT_EQ(console->isShow(), shown) << static_cast<int>(key);
    }
    engine::SceneManager::LoadScene(content::BootstrapScene);
    Frames(3);
    // The reloaded scene may not add a second event system beside the kept one.
    EXPECT_EQ(engine::Object::FindObjectsOfType<engine::EventSystem>().size(), 1u);
}

} // namespace
