/*
 * Plays the Crown Slots machine end to end on its real scenes, driving it with simulated clicks,
 * keys and gamepad buttons. A test boots the game into the machine, feeds input, steps frames at a
 * fixed rate and then reads the reels, the bank and the active scene. Input goes in between
 * BeginFrame and Step, because BeginFrame clears what belonged to the previous frame. The last
 * test skips the boot and builds the machine from damaged table files to check that an error
 * message takes its place.
 */
#include "Scripts/Game/GameTestFixture.h"

#include "content/scenes/Bootstrap.h"
#include "content/ContentFolder.h"
#include "content/scenes/CrownSlots.h"
#include "content/scenes/MachineKeys.h"

#include "Game/RCGameSettings.h"
#include "SlotUI/RCBottomPanel.h"
#include "SlotUI/RCBankCoinPanel.h"
#include "SlotUI/RCLevelUpAlert.h"
#include "Slots/RCRCReels.h"

#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <nlohmann/json.hpp>

#include <fstream>

namespace {

// Scene hierarchy path of the spin button, from the canvas down; it has to follow the names used
// in the built scene.
constexpr const char* SpinPath = "Canvas/BottomPanels/Content/BasePanel/Spin";

class CrownSlotsTest : public GameTest {
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        // Set after the base SetUp so that nothing done there can replace it; the game under test
        // then keeps its data in the test's own folder.
        engine::Application::persistentDataPath(dataDir.string());
    }

    void TearDown() override
    {
        // Boot's choice of the scene to follow the bootstrap is held outside the fixture, so it is
        // replaced here instead of reaching the next test.
        content::OpenAfterBootstrap("");
        GameTest::TearDown();
    }

    // The game as it starts on `slots --scene CrownSlots`: the bootstrap's managers, then the
    // machine.
    void Boot()
    {
        // The scenes must be registered before one is loaded by name, and the scene to follow must
        // be chosen before the bootstrap runs. The four frames then give the bootstrap and the
        // switch to the machine time to happen.
        content::RegisterGameScenes();
        content::OpenAfterBootstrap(content::CrownSlotsScene);
        engine::SceneManager::LoadScene(content::BootstrapScene);
        Play(4);
    }

    // Frames with the input of each frame cleared first, as the backends do.
    void Play(int frames, double dt = 1.0 / 60.0)
    {
        for (int i = 0; i < frames; ++i) {
            engine::Input::BeginFrame();
            Step(dt);
        }
    }
    // The cast drops any fraction of a frame and the added frame makes up for it, so the wait is
    // never shorter than asked: 3.5 seconds gives 210 + 1 = 211 frames.
    void PlayFor(double seconds) { Play(static_cast<int>(seconds * 60) + 1); }

    // Null when no machine exists in the scene, which the refused-table test relies on.
    static RCRCReels* Machine() { return engine::Object::FindObjectOfType<RCRCReels>(); }
    static float Coins() { return RCGameSettings::instance->coins(); }

    static engine::Vector2 CentreOf(const char* path)
    {
        auto* object = engine::GameObject::Find(path);
        EXPECT_NE(object, nullptr) << path;
        // Corners 0 and 2 are diagonally opposite, so their average is the middle of the
        // rectangle.
        const auto corners = engine::RectTransform::Of(object)->GetWorldCorners();
        return {(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
    }
};

TEST_F(CrownSlotsTest, AClickOnSpinCostsTheBetOnceTheReelsStop)
{
    Boot();
    ASSERT_EQ(engine::SceneManager::GetActiveScene().name(), content::CrownSlotsScene);
    RCRCReels* reels = Machine();
    ASSERT_NE(reels, nullptr);
    // The value of enable() is true while the reels stand still and false while they run, so the
    // tests read it to see a spin begin and end.
    ASSERT_TRUE(reels->enable());
    const int bet = reels->basePanel->totalBet();
    EXPECT_EQ(bet, 125) << "the table's minimum bet on a new player";
    EXPECT_EQ(reels->lines.size(), 25u);
    const float before = Coins();

    // Through the pointer, as a player does.
    auto* events = engine::EventSystem::current();
    ASSERT_NE(events, nullptr);
    events->SimulateClick(CentreOf(SpinPath));
    Play(1);
    EXPECT_FALSE(reels->enable()) << "the reels run";
    PlayFor(3.5);
    EXPECT_TRUE(reels->enable()) << "the reels stopped";
    EXPECT_FALSE(reels->autoSpin());
    // The win of this spin stays pending until the next one: the bank is down by the bet only.
    EXPECT_FLOAT_EQ(Coins(), before - static_cast<float>(bet));
}

TEST_F(CrownSlotsTest, HoldingSpaceStartsAutoSpinAndAPressStopsIt)
{
    Boot();
    RCRCReels* reels = Machine();
    ASSERT_NE(reels, nullptr);
    const float before = Coins();

    // A short press is one spin.
    engine::Input::BeginFrame();
    engine::Input::OnKeyEvent(engine::KeyCode::Space, true);
    Step(1.0 / 60);
    engine::Input::BeginFrame();
    engine::Input::OnKeyEvent(engine::KeyCode::Space, false);
    Step(1.0 / 60);
    EXPECT_FALSE(reels->enable());
    EXPECT_FALSE(reels->autoSpin());
    PlayFor(3.5);
    ASSERT_TRUE(reels->enable());
    const float afterOne = Coins();
    EXPECT_LT(afterOne, before);

    // A level-up alert opened by a spin covers the button until it is collected.
    auto* keys = engine::Object::FindObjectOfType<MachineKeys>();
    ASSERT_NE(keys, nullptr);
    // Waits for the button to come free, for at most five rounds of 0.6 seconds, collecting an
    // open alert in each. It can give up with the button still covered, so callers assert
    // SpinButtonReachable afterwards.
    const auto collectLevelUps = [&] {
        for (int i = 0; i < 5 && !keys->SpinButtonReachable(); ++i) {
            if (auto* alert = engine::Object::FindObjectOfType<RCLevelUpAlert>(); alert && alert->active())
                alert->OnCollect();
            PlayFor(0.6);
        }
    };
    collectLevelUps();
    ASSERT_TRUE(keys->SpinButtonReachable());

    // Held past holdDuration: auto-spin, and the spins repeat after the key is let go.
    engine::Input::BeginFrame();
    engine::Input::OnKeyEvent(engine::KeyCode::Space, true);
    Step(1.0 / 60);
    // No release has been fed, so the key stays down through these frames although BeginFrame runs
    // in each.
    PlayFor(1.2);
    EXPECT_TRUE(reels->autoSpin());
    engine::Input::BeginFrame();
    engine::Input::OnKeyEvent(engine::KeyCode::Space, false);
    Step(1.0 / 60);
    // Every spin takes the bet from the bank, a write of its own. A spin that pays shows each
    // winning line for a second before the next one starts, so give them a minute.
    int spins = 0;
    RCBankCoinPanel* bank = reels->basePanel->coins.get();
    ASSERT_NE(bank, nullptr);
    float last = bank->bank();
    const float bet = static_cast<float>(reels->basePanel->totalBet());
    // A change counts as a spin only if the bank fell by exactly one bet: with a bet of 125, 1000
    // to 875 counts, while a win from 875 to 925 only moves last. The locals are captured by
    // reference so that the loop below sees spins grow.
    bank->bankValueChanged.Subscribe(bank, [&](RCBankCoinPanel* panel) {
        if (panel->bank() == last - bet)
            ++spins;
        last = panel->bank();
    });
    // At most 3600 frames, a minute of game time; it ends sooner on the third spin or if auto-spin
    // stops.
    for (int i = 0; i < 60 * 60 && reels->autoSpin() && spins < 3; ++i) {
        Play(1);
    }
    EXPECT_GE(spins, 3) << "auto-spin repeats while nothing stops it";

    // A press while auto-spinning switches it off.
    collectLevelUps();
    ASSERT_TRUE(keys->SpinButtonReachable());
    // Auto-spin must still be on here, or the press would start a spin instead of ending one.
    ASSERT_TRUE(reels->autoSpin());
    {
        engine::Input::BeginFrame();
        engine::Input::OnKeyEvent(engine::KeyCode::Space, true);
        Step(1.0 / 60);
        engine::Input::BeginFrame();
        engine::Input::OnKeyEvent(engine::KeyCode::Space, false);
        Step(1.0 / 60);
        EXPECT_FALSE(reels->autoSpin());
    }
}

TEST_F(CrownSlotsTest, SpaceDoesNothingWhileThePaytableCoversTheButton)
{
    Boot();
    RCRCReels* reels = Machine();
    ASSERT_NE(reels, nullptr);
    engine::EventSystem::current()->SimulateClick(CentreOf("Canvas/TopPanel/Info"));
    PlayFor(0.5);
    // Read once the paytable is open, so the comparison covers the key press alone.
    const float before = Coins();
    engine::Input::BeginFrame();
    engine::Input::OnKeyEvent(engine::KeyCode::Space, true);
    Step(1.0 / 60);
    engine::Input::BeginFrame();
    engine::Input::OnKeyEvent(engine::KeyCode::Space, false);
    Step(1.0 / 60);
    EXPECT_TRUE(reels->enable());
    EXPECT_EQ(Coins(), before);
}

TEST_F(CrownSlotsTest, AControllerSpinsAndAutoSpinsWithAOpensThePaytableWithStartAndGoesBackWithB)
{
    Boot();
    RCRCReels* reels = Machine();
    ASSERT_NE(reels, nullptr);
    auto* keys = engine::Object::FindObjectOfType<MachineKeys>();
    ASSERT_NE(keys, nullptr);
    // One tap on pad 0: down for one step, up for the next, two frames in all.
    const auto press = [this](engine::GamepadButton b) {
        engine::Input::BeginFrame();
        engine::Input::OnGamepadButton(0, b, true);
        Step(1.0 / 60);
        engine::Input::BeginFrame();
        engine::Input::OnGamepadButton(0, b, false);
        Step(1.0 / 60);
    };
    const float before = Coins();
    press(engine::GamepadButton::A);
    EXPECT_FALSE(reels->enable()) << "A spins";
    PlayFor(3.5);
    ASSERT_TRUE(reels->enable());
    EXPECT_LT(Coins(), before);
    for (int i = 0; i < 5 && !keys->SpinButtonReachable(); ++i) {
        if (auto* alert = engine::Object::FindObjectOfType<RCLevelUpAlert>(); alert && alert->active())
            alert->OnCollect();
        PlayFor(0.6);
    }

    // Held past the hold time A starts auto-spin, as holding the button does; a press ends it.
    engine::Input::BeginFrame();
    engine::Input::OnGamepadButton(0, engine::GamepadButton::A, true);
    Step(1.0 / 60);
    PlayFor(1.2);
    EXPECT_TRUE(reels->autoSpin());
    engine::Input::BeginFrame();
    engine::Input::OnGamepadButton(0, engine::GamepadButton::A, false);
    Step(1.0 / 60);
    // The cap counts rounds, not frames, since a press takes two. A press is made only while the
    // button is reachable, because A does nothing when it is covered; auto-spin is then checked
    // again before another press could start a new spin.
    for (int i = 0; i < 60 * 30 && reels->autoSpin(); ++i) {
        if (keys->SpinButtonReachable()) {
            press(engine::GamepadButton::A);
            continue;
        }
        if (auto* alert = engine::Object::FindObjectOfType<RCLevelUpAlert>(); alert && alert->active())
            alert->OnCollect();
        Play(1);
    }
    EXPECT_FALSE(reels->autoSpin());
    // The last spin may still be running, or an alert may be open, after auto-spin goes off. Both
    // must clear before Start is tried, within 20 rounds of 0.6 seconds.
    for (int i = 0; i < 20 && !(reels->enable() && keys->SpinButtonReachable()); ++i) {
        if (auto* alert = engine::Object::FindObjectOfType<RCLevelUpAlert>(); alert && alert->active())
            alert->OnCollect();
        PlayFor(0.6);
    }
    ASSERT_TRUE(reels->enable());

    press(engine::GamepadButton::Start);
    PlayFor(0.5);
    EXPECT_FALSE(keys->SpinButtonReachable()) << "Start opened the paytable over the spin button";
    const float covered = Coins();
    press(engine::GamepadButton::A);
    EXPECT_TRUE(reels->enable()) << "A does not spin under the paytable";
    EXPECT_EQ(Coins(), covered);
    // The first B only closes the paytable and the scene stays; the second, with nothing left to
    // close, leaves the machine.
    press(engine::GamepadButton::B);
    PlayFor(0.5);
    EXPECT_TRUE(keys->SpinButtonReachable()) << "B closed it";
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), content::CrownSlotsScene);

    press(engine::GamepadButton::B);
    PlayFor(6);
    EXPECT_NE(engine::SceneManager::GetActiveScene().name(), content::CrownSlotsScene) << "B with nothing open leaves";
}

TEST_F(CrownSlotsTest, ARefusedTableShowsItsMessageInsteadOfTheMachine)
{
    const auto table = dataDir / "CrownSlots.json";
    {
        // The real table with one weight below 0.
        nlohmann::json document = nlohmann::json::parse(std::ifstream(content::MachineTablePath("CrownSlots")));
        // The index counts from 0, so this is the fourth entry, and the message is expected to
        // name it as percents[3].
        document["percents"][3]["percent"] = -1;
        std::ofstream(table) << document.dump();
    }
    // The builder holds its own copy of the path and runs on each load, so reloading BadCrown
    // tries whatever the file contains by then.
    engine::SceneManager::AddScene("BadCrown", [table](engine::Scene&) { content::BuildCrownSlots(table); });
    engine::SceneManager::LoadScene("BadCrown");
    Play(2);
    EXPECT_EQ(Machine(), nullptr) << "the machine does not open";
    auto* message = engine::GameObject::Find("Canvas/MachineError/Message");
    ASSERT_NE(message, nullptr);
    const std::string text = message->GetComponent<engine::Text>()->text();
    EXPECT_NE(text.find("CrownSlots.json"), std::string::npos) << text;
    EXPECT_NE(text.find("percents[3]"), std::string::npos) << text;

    // Malformed JSON and a missing file give the message too.
    for (const char* contents : {"{\"lines\": [", ""}) {
        // Opening the stream truncates the file, and the temporary closes it at the end of the
        // statement, so the new contents are on disk before the scene loads.
        std::ofstream(table) << contents;
        engine::SceneManager::LoadScene("BadCrown");
        Play(2);
        EXPECT_EQ(Machine(), nullptr);
        EXPECT_NE(engine::GameObject::Find("Canvas/MachineError/Message"), nullptr);
    }
    std::filesystem::remove(table);
    engine::SceneManager::LoadScene("BadCrown");
    Play(2);
    EXPECT_NE(engine::GameObject::Find("Canvas/MachineError/Message"), nullptr);
}

} // namespace
