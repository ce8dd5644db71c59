// The three machine screens as the game opens them: each theme's classes and bonus wired, a
// click on spin, the scatter count capped at five, the lobby button, the Zombieland gamble
// from its bottom panel and the panels of the top bars.

#include "Scripts/Game/GameTestFixture.h"

#include "content/ContentFolder.h"
#include "content/scenes/Bootstrap.h"
#include "content/scenes/Lobby.h"
#include "content/scenes/MachineKeys.h"
#include "content/scenes/MachineScene.h"
#include "content/shaders/GameShaders.h"

#include "Bonus/RCLFBGAlertBoard.h"
#include "Bonus/RCLFBGStartAlert.h"
#include "Bonus/RCRCWinAlert.h"
#include "Bonus/RCZLBGStartAlert.h"
#include "Bonus/RCZLGamble.h"
#include "Game/RCGameSettings.h"
#include "Game/RCUtilities.h"
#include "SlotUI/RCBankCoinPanel.h"
#include "SlotUI/RCBottomPanel.h"
#include "SlotUI/RCInfo.h"
#include "SlotUI/RCInfoReturn.h"
#include "SlotUI/RCLevelUpAlert.h"
#include "SlotUI/RCMessageBar.h"
#include "SlotUI/RCSettingsPanel.h"
#include "SlotUI/RCTopPanel.h"
#include "SlotUI/RCWinCelebration.h"
#include "Slots/RCFreeGamePanel.h"
#include "Slots/RCGlowAnimation.h"
#include "Slots/RCLFReels.h"
#include "Slots/RCMachineTable.h"
#include "Slots/RCParSheet.h"
#include "Slots/RCRCReels.h"
#include "Slots/RCReel.h"
#include "Slots/RCReelsAnimation.h"
#include "Slots/RCSymbol.h"
#include "Slots/RCZLReel.h"
#include "Slots/RCZLSymbol.h"

#include "engine/core/Random.h"
#include "engine/media/Material.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <nlohmann/json.hpp>

#include <fstream>

namespace {

// Scene path of the spin button, looked up again at each click because every Boot builds a fresh
// scene and objects from the last one are gone.
constexpr const char* SpinPath = "Canvas/BottomPanels/Content/BasePanel/Spin";

// A test calls Boot first, then alternates actions with Play or PlayFor so that the scene gets
// frames in which to react. Nothing advances between those calls, so a check made right after an
// action sees only what that action did at once.
class MachineSceneTest : public GameTest {
protected:
    // Boot leaves a scene name behind in OpenAfterBootstrap. It is cleared here because the lobby
    // test loads the bootstrap without naming a scene and counts on landing in the lobby, whatever
    // test ran before it.
    void TearDown() override
    {
        content::OpenAfterBootstrap("");
        GameTest::TearDown();
    }

    // The game as it starts on `slots --scene NAME`: the bootstrap's managers, then the machine.
    void Boot(const char* scene)
    {
        // A fixed seed makes the spins repeatable. It is set before the scenes load, so random
        // numbers drawn while they are built come out the same too.
        engine::Random::InitState(11);
        content::RegisterGameScenes();
        // The target has to be named before the bootstrap loads, since the bootstrap is what moves
        // on to it during the four frames below.
        content::OpenAfterBootstrap(scene);
        engine::SceneManager::LoadScene(content::BootstrapScene);
        Play(4);
        // Fatal assertions compile only in functions that return void, which is why Boot hands its
        // result over through the reels field instead of returning it.
        ASSERT_EQ(engine::SceneManager::GetActiveScene().name(), scene);
        reels = engine::Object::FindObjectOfType<RCReels>();
        ASSERT_NE(reels, nullptr);
    }

    // Frames with the input of each frame cleared first, as the backends do.
    void Play(int frames)
    {
        for (int i = 0; i < frames; ++i) {
            engine::Input::BeginFrame();
            // PlayFor turns seconds into frames on the assumption of this same step of a sixtieth
            // of a second; the two have to change together.
            Step(1.0 / 60);
        }
    }
    // The cast drops any fraction and the added frame makes up for it, so at least the whole time
    // passes: 0.5 s gives 31 frames, 2.5 s gives 151, and 0 s still plays one.
    void PlayFor(double seconds) { Play(static_cast<int>(seconds * 60) + 1); }

    // Corners 0 and 2 lie diagonally opposite each other, so their average is the middle of the
    // rectangle. A path that finds nothing records a failure but does not end the test; the caller
    // then gets a default point.
    static engine::Vector2 CentreOf(const std::string& path)
    {
        auto* object = engine::GameObject::Find(path);
        EXPECT_NE(object, nullptr) << path;
        if (!object)
            return {};
        const auto corners = engine::RectTransform::Of(object)->GetWorldCorners();
        return {(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
    }
    // The click goes to a position, not to the object, so whatever lies on top at that point can
    // take it. Tests therefore close alerts and panels, and give them time to go, before they
    // click something beneath.
    static void Click(const std::string& path) { engine::EventSystem::current()->SimulateClick(CentreOf(path)); }
    static float Coins() { return RCGameSettings::instance->coins(); }

    // Collects the level-up alerts the first spins open over the machine.
    static void CollectLevelUps()
    {
        // Does nothing when there is no alert or it is closed, so it can be called after any spin
        // without knowing whether the player has gained a level.
        if (auto* alert = engine::Object::FindObjectOfType<RCLevelUpAlert>(); alert && alert->active())
            alert->OnCollect();
    }

    // Belongs to the scene, not to the fixture. Each Boot points it at the new machine, and it
    // must not be used once another scene has been loaded.
    RCReels* reels = nullptr;
};

// ---- Each machine as it opens ------------------------------------------------------------------

struct Machine {
    const char* scene;
    // The scene that the lobby tile and the lobby button both pass through for this machine.
    const char* loading;
    // The number of paylines. On Zombieland it is also the number of wisp textures that each
    // symbol view must hold.
    std::size_t lines;
    // The total bet over all lines, not the bet per line: 60 on 30 lines is 2 a line, and 60 on 20
    // lines is 3.
    int minBet;
};

// Runs once for each Machine listed below, which are Lucky Farm and Zombieland. Crown Slots is not
// in the list, so the test can treat every scene other than Lucky Farm as Zombieland; adding a
// third machine would need a branch of its own.
class EachMachine : public MachineSceneTest, public testing::WithParamInterface<Machine> { };

TEST_P(EachMachine, OpensWithItsThemeAndAClickOnSpinCostsTheBet)
{
    const Machine m = GetParam();
    Boot(m.scene);
    // This flag is followed through the whole spin: true while the reels are idle, false one frame
    // after the click, and true again when they have stopped.
    ASSERT_TRUE(reels->enable()) << "the reels are ready";
    EXPECT_EQ(reels->lines.size(), m.lines);
    EXPECT_EQ(reels->basePanel->totalBet(), m.minBet) << "the table's minimum bet on a new player";
    const std::string scene = m.scene;
    // The theme's classes, each with what it opens wired.
    if (scene == content::LuckyFarmScene) {
        // The cast gives null if the scene was built with the base class or with another theme's
        // reels, and the assertion below then ends the test before the pointer is used.
        auto* farm = dynamic_cast<RCLFReels*>(reels);
        ASSERT_NE(farm, nullptr);
        EXPECT_NE(farm->alert.get(), nullptr) << "the mill's start alert";
        EXPECT_NE(dynamic_cast<RCLFFreeGamePanel*>(reels->freeGamePanel.get()), nullptr);
        EXPECT_NE(dynamic_cast<RCLFBottomPanel*>(reels->basePanel.get()), nullptr);
        EXPECT_EQ(engine::GameObject::Find("Canvas/GambleSlot/Gamble"), nullptr) << "Lucky Farm has no gamble";
        EXPECT_NE(dynamic_cast<RCLFTopPanel*>(reels->topPanel.get())->info.get(), nullptr);
    } else {
        auto* graves = dynamic_cast<RCZLReel*>(reels);
        ASSERT_NE(graves, nullptr);
        EXPECT_NE(graves->alert.get(), nullptr) << "the graves' start alert";
        auto* free = reels->freeGamePanel.get();
        EXPECT_NE(dynamic_cast<RCZLFreeGamePanel*>(free), nullptr);
        // The cast above would also succeed if the Zombieland panel derived from the Lucky Farm
        // one, so that relation is ruled out separately.
        EXPECT_EQ(dynamic_cast<RCLFFreeGamePanel*>(free), nullptr) << "its free games do not show the bet";
        auto* bottom = dynamic_cast<RCZLBottomPanel*>(reels->basePanel.get());
        ASSERT_NE(bottom, nullptr);
        EXPECT_NE(bottom->gamble.get(), nullptr);
        EXPECT_NE(dynamic_cast<RCZLTopPanel*>(reels->topPanel.get())->settings.get(), nullptr);
        // Every symbol view carries one wisp texture per line.
        auto* symbol = engine::Object::FindObjectOfType<RCZLSymbol>();
        ASSERT_NE(symbol, nullptr);
        EXPECT_EQ(symbol->paylineFrameTextures.size(), m.lines);
    }

    // Read just before the click because the bet is taken when the spin starts. With a bet of 60
    // the balance must end exactly 60 lower even if the spin wins, since a win is held on the
    // bottom panel and not added to the coins.
    const float before = Coins();
    Click(SpinPath);
    Play(1);
    EXPECT_FALSE(reels->enable()) << "the reels run";
    PlayFor(4);
    EXPECT_TRUE(reels->enable()) << "the reels stopped";
    EXPECT_FLOAT_EQ(Coins(), before - static_cast<float>(m.minBet)) << "the win stays pending until the next spin";

    // The lobby button goes out through the machine's own loading screen.
    CollectLevelUps();
    // A collected alert needs time to close; until then it could catch the click meant for the
    // lobby button.
    PlayFor(1);
    Click("Canvas/TopPanel/Lobby");
    // Two frames are enough to reach the loading screen and few enough to still find it there, as
    // it moves on to the lobby by itself.
    Play(2);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), m.loading);
}

// The scene name becomes part of the test's name, so it may hold only letters, digits and
// underscores and must differ between the entries.
INSTANTIATE_TEST_SUITE_P(Machines, EachMachine,
                         testing::Values(Machine{content::LuckyFarmScene, content::LuckyFarmLoadingScene, 30, 60},
                                         Machine{content::ZombielandScene, content::ZombielandLoadingScene, 20, 60}),
                         [](const auto& info) { return std::string(info.param.scene); });

// The lobby's tiles open the two machines through their loading screens.
TEST_F(MachineSceneTest, TheLobbyTilesOpenTheMachinesThroughTheirLoadingScreens)
{
    // The same opening as in Boot, but with no scene named, so the bootstrap goes to the lobby.
    engine::Random::InitState(11);
    content::RegisterGameScenes();
    engine::SceneManager::LoadScene(content::BootstrapScene);
    Play(4);
    ASSERT_EQ(engine::SceneManager::GetActiveScene().name(), content::GameLobbyScene);
    // The second pass starts from the lobby that the first pass returned to, so the order matters
    // and a machine that fails to come back stops the test. Only the two scene names of each entry
    // play a part here.
    for (const Machine& m : {Machine{content::LuckyFarmScene, content::LuckyFarmLoadingScene, 30, 60},
                             Machine{content::ZombielandScene, content::ZombielandLoadingScene, 20, 60}}) {
        // Each tile in the lobby is named after the scene it opens, so the path is built from the
        // scene name.
        Click("Canvas/Themes/Content/" + std::string(m.scene) + "/Play");
        Play(1);
        EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), m.loading);
        // The loading screen is checked after a single frame; the machine itself is expected only
        // after these further two and a half seconds.
        PlayFor(2.5);
        ASSERT_EQ(engine::SceneManager::GetActiveScene().name(), m.scene);
        EXPECT_NE(engine::Object::FindObjectOfType<RCReels>(), nullptr);
        // And back to the lobby the same way.
        engine::Object::FindObjectOfType<RCTopPanel>()->OnLobby(m.loading);
        PlayFor(3);
        ASSERT_EQ(engine::SceneManager::GetActiveScene().name(), content::GameLobbyScene);
    }
}

// ---- Scatters ---------------------------------------------------------------------------------

TEST(MachineScatters, SixOrMoreCountAsFiveOnEveryReelSet)
{
    // Each count above five must give the same settings as five itself, neither more nor a
    // fallback for an unknown count.
    for (int count : {6, 7, 15}) {
        EXPECT_EQ(RCRCReels::SettingsForScatter(count), RCRCReels::SettingsForScatter(5)) << count;
        EXPECT_EQ(RCLFReels::SettingsForScatter(count), RCLFReels::SettingsForScatter(5)) << count;
        EXPECT_EQ(RCZLReel::SettingsForScatter(count), RCZLReel::SettingsForScatter(5)) << count;
    }
    // The loop only shows that the results agree with each other. These lines pin the five-scatter
    // values themselves, so a change that shifted all counts alike would still be caught.
    EXPECT_EQ(RCRCReels::SettingsForScatter(5), RCRCBonusGameSettings(15, 5000, 3));
    EXPECT_EQ(RCLFReels::SettingsForScatter(5), RCLFBonusGameSettings(5, 0, 10));
    EXPECT_EQ(RCZLReel::SettingsForScatter(5), 5);
}

// What six scatters open on the real screens: the five-scatter bonus of each theme.
TEST_F(MachineSceneTest, SixScattersOpenTheFiveScatterBonusOnEachMachine)
{
    // Each Boot in this test replaces the whole scene and the reels pointer, so an alert taken
    // from one machine is of no use after the next Boot.
    Boot(content::CrownSlotsScene);
    // The bonus is started directly with six scatters, so the test does not depend on a spin that
    // happens to show them. The wait after it gives the alert time to open.
    reels->BonusGame(6);
    PlayFor(1.5);
    auto* crown = dynamic_cast<RCRCReels*>(reels)->alert.get();
    ASSERT_NE(crown, nullptr);
    EXPECT_TRUE(crown->active());
    // Crown Slots shows its result on the alert's board, so the numbers are read there. The other
    // two machines keep theirs on the alert itself.
    EXPECT_EQ(crown->boardScript->freeSpins(), 15);
    EXPECT_EQ(crown->boardScript->multiplier(), 3);

    Boot(content::LuckyFarmScene);
    reels->BonusGame(6);
    PlayFor(1.5);
    auto* mill = dynamic_cast<RCLFReels*>(reels)->alert.get();
    ASSERT_NE(mill, nullptr);
    EXPECT_TRUE(mill->active());
    EXPECT_EQ(mill->settings, RCLFBonusGameSettings(5, 0, 10));

    Boot(content::ZombielandScene);
    reels->BonusGame(6);
    PlayFor(1.5);
    auto* graves = dynamic_cast<RCZLReel*>(reels)->alert.get();
    ASSERT_NE(graves, nullptr);
    EXPECT_TRUE(graves->active());
    EXPECT_EQ(graves->graveCount, 5);
}

// ---- The Zombieland gamble and top bar ----------------------------------------------------------

TEST_F(MachineSceneTest, ZombielandGambleOpensFromItsBottomPanelWithTheWin)
{
    Boot(content::ZombielandScene);
    auto* bottom = dynamic_cast<RCZLBottomPanel*>(reels->basePanel.get());
    ASSERT_NE(bottom, nullptr);
    engine::Button* button = bottom->gambleButton.get();
    ASSERT_NE(button, nullptr);
    EXPECT_FALSE(button->IsInteractable()) << "nothing to gamble before a win";

    // Spins until one wins (the seed decides which).
    for (int spin = 0; spin < 30 && bottom->win() <= 0; ++spin) {
        // Spin is called directly instead of through a click. The loop stops at the first win
        // because another spin would no longer leave that win pending.
        reels->Spin();
        PlayFor(4);
        // Four seconds cover a plain spin. A longer one is given up to about 20 more, a second at
        // a time, so that the next Spin is not called while the reels are still busy.
        for (int i = 0; i < 20 && !reels->enable(); ++i)
            PlayFor(1);
        CollectLevelUps();
        PlayFor(0.5);
    }
    // Copied before the click, because opening the gamble moves the amount from the panel to the
    // gamble and leaves 0 behind. A win of 120, for example, must turn up as a bet of 120.
    const float win = bottom->win();
    ASSERT_GT(win, 0) << "no win in 30 spins";
    EXPECT_TRUE(bottom->gamebleInteractable());
    EXPECT_TRUE(button->IsInteractable());

    Click("Canvas/GambleSlot/Gamble");
    PlayFor(1);
    RCZLGamble* gamble = bottom->gamble.get();
    ASSERT_NE(gamble, nullptr);
    EXPECT_TRUE(gamble->open());
    EXPECT_FLOAT_EQ(gamble->bet(), win) << "the pending win is the stake";
    EXPECT_FLOAT_EQ(bottom->win(), 0) << "and is no longer pending";
    EXPECT_FALSE(bottom->gamebleInteractable());

    // The cards are dealt on the machine's gamble table.
    PlayFor(1);
    EXPECT_NE(gamble->content(), nullptr);
}

// Walks through the panels one at a time. Each is closed and given 0.8 s to leave before the next
// button is clicked, since a panel still on the screen could take that click.
TEST_F(MachineSceneTest, TheTopBarOpensTheThemesPanel)
{
    Boot(content::ZombielandScene);
    Click("Canvas/TopPanel/Settings");
    PlayFor(0.5);
    auto* settings = engine::Object::FindObjectOfType<RCSettingsPanel>();
    ASSERT_NE(settings, nullptr);
    EXPECT_TRUE(settings->active());
    settings->OnClose();
    PlayFor(0.8);
    // Beside the settings, the paytable, with the machine's exact return.
    Click("Canvas/TopPanel/Info");
    PlayFor(0.5);
    // Zombieland and Lucky Farm share this paytable class, so the same lookup serves both halves
    // of the test.
    auto* paytable = engine::Object::FindObjectOfType<RCLFInfo>();
    ASSERT_NE(paytable, nullptr);
    EXPECT_TRUE(paytable->active()) << "Zombieland's info button opens its paytable";
    auto* line = engine::GameObject::Find("Canvas/Info/Board/Return");
    ASSERT_NE(line, nullptr);
    // Here a percent sign is enough to show that a return has been filled in. The exact figure is
    // compared on Lucky Farm below.
    EXPECT_NE(line->GetComponent<engine::Text>()->text().find('%'), std::string::npos)
        << line->GetComponent<engine::Text>()->text();
    paytable->OnClose();
    PlayFor(0.8);

    Boot(content::LuckyFarmScene);
    Click("Canvas/TopPanel/Info");
    PlayFor(0.5);
    auto* info = engine::Object::FindObjectOfType<RCLFInfo>();
    ASSERT_NE(info, nullptr);
    EXPECT_TRUE(info->active());
    // The return is worked out beside the screen's build, and arrives whole.
    auto* farmLine = engine::GameObject::Find("Canvas/Info/Board/Return");
    ASSERT_NE(farmLine, nullptr);
    // The expected text is worked out again from the machine's own table, for the bet step now
    // chosen on the panel, and formatted by the panel's own function. A change to the table
    // therefore moves both sides, and the test needs no fixed number.
    const RCParSheet sheet = ComputeParSheet(LoadMachineTable(content::MachineTablePath(content::LuckyFarmScene)), "LuckyFarm.json");
    EXPECT_EQ(farmLine->GetComponent<engine::Text>()->text(), RCInfoReturn::ReturnText(sheet.Return(reels->basePanel->step())));
}

// ---- Errors --------------------------------------------------------------------------------

TEST_F(MachineSceneTest, ABonusTableThatIsRefusedClosesTheMachineWithItsMessage)
{
    // A mill with an unknown reward and graves with an empty hand.
    struct Case {
        const char* scene;
        // Where the value goes in the table, as a JSON pointer. The message names the same place
        // in another notation: /mill/segments/2 is reported as mill.segments[2], and /graves/1/0
        // as graves[1][0].
        const char* pointer;
        nlohmann::json value;
        const char* expected;
    };
    // The empty hand is spelled as array() because empty braces would make a JSON null, which is a
    // different mistake in the table.
    for (const Case& c : {Case{content::LuckyFarmScene, "/mill/segments/2", "Jackpot", "mill.segments[2]"},
                          Case{content::ZombielandScene, "/graves/1/0", nlohmann::json::array(), "graves[1][0]"}}) {
        // Starting from the machine's real table and changing one value leaves that value as the
        // only reason for a refusal.
        nlohmann::json document =
            nlohmann::json::parse(std::ifstream(content::ContentFolder() / "machines" / (std::string(c.scene) + ".json")));
        document[nlohmann::json::json_pointer(c.pointer)] = c.value;
        // The altered copy goes into the test's own data folder and keeps the original file name,
        // because the message is expected to contain that name.
        const auto table = dataDir / (std::string(c.scene) + ".json");
        // The temporary stream is closed at the end of this statement, so the file is complete
        // before the scene reads it.
        std::ofstream(table) << document.dump();
        const std::string scene = c.scene;
        // The builder runs later, when the scene is loaded, so it takes copies of the name and the
        // path. The prefix keeps the real machine's registration as it is.
        engine::SceneManager::AddScene("Bad" + scene, [scene, table](engine::Scene&) { content::BuildMachineScene(scene, table); });
        engine::SceneManager::LoadScene("Bad" + scene);
        Play(2);
        // A refused table leaves no reels at all, only a canvas with the message.
        EXPECT_EQ(engine::Object::FindObjectOfType<RCReels>(), nullptr) << scene;
        auto* message = engine::GameObject::Find("Canvas/MachineError/Message");
        ASSERT_NE(message, nullptr) << scene;
        const std::string text = message->GetComponent<engine::Text>()->text();
        EXPECT_NE(text.find(scene + ".json"), std::string::npos) << text;
        EXPECT_NE(text.find(c.expected), std::string::npos) << text;
    }
    // Here the error reaches the caller as an exception, unlike the refused tables above, which
    // end as a message on the screen. The lobby is a scene name but not a machine.
    EXPECT_THROW(content::BuildMachineScene("GameLobby", dataDir / "x.json"), std::invalid_argument);
}

} // namespace

// ---- Alerts -------------------------------------------------------------------------------------

// The level-up alert opens with its stars gathered on the middle one and fans them out to their
// places; every alert's title shines while the alert is open, and only then.
TEST_F(MachineSceneTest, TheLevelUpAlertFansItsStarsOutAndAlertTitlesShineWhileOpen)
{
    // Registered before the first Boot because the test reads the shine from the title's material,
    // by the name of a shader property.
    content::RegisterGameShaders();
    for (const char* scene : {content::CrownSlotsScene, content::LuckyFarmScene, content::ZombielandScene}) {
        SCOPED_TRACE(scene);
        Boot(scene);
        // Every alert on the screen has a glowing title.
        std::vector<RCAlert*> alerts = engine::Object::FindObjectsOfType<RCAlert>();
        // An empty list would let the loop below pass without checking anything. The alerts are
        // all still closed at this point, so the search has to find closed ones too.
        ASSERT_GE(alerts.size(), 3u);
        for (RCAlert* alert : alerts) {
            engine::Transform* title = alert->title->Find("Title");
            ASSERT_NE(title, nullptr) << alert->gameObject()->name();
            EXPECT_NE(title->gameObject()->GetComponent<RCGlowAnimation>(), nullptr) << alert->gameObject()->name();
        }

        auto* alert = engine::Object::FindObjectOfType<RCLevelUpAlert>();
        ASSERT_NE(alert, nullptr);
        engine::Transform* title = alert->title->Find("Title");
        auto* stars = engine::RectTransform::Of(title->Find("Stars")->gameObject());
        ASSERT_NE(title->Find("LevelUp Text"), nullptr);
        ASSERT_GE(stars->childCount(), 5);
        // The final positions are recorded before the alert opens, because opening it moves the
        // stars away from them. Entry 0 is the middle star, where all the others start.
        std::vector<engine::Vector2> places;
        for (int i = 0; i < stars->childCount(); ++i)
            places.push_back(engine::RectTransform::Of(stars->GetChild(i)->gameObject())->anchoredPosition());
        auto* glow = title->gameObject()->GetComponent<RCGlowAnimation>();
        auto* graphic = title->gameObject()->GetComponent<engine::Graphic>();
        // Asks the graphic for its material at each call, so the value comes from whatever
        // material is in use at that moment. The assertion below must come before the first call,
        // since the lambda does not check for null.
        const auto shine = [graphic] { return graphic->material()->GetFloat("_ShineLocation"); };
        ASSERT_NE(graphic->material(), nullptr);
        PlayFor(3);
        EXPECT_FLOAT_EQ(shine(), 0) << "a closed alert does not shine";

        alert->Appear(4, nullptr);
        Play(1);
        // Starts at 1 because star 0 is the middle one and already stands in its place. The others
        // are on top of it and fully transparent in the first frame.
        for (int i = 1; i < stars->childCount(); ++i) {
            auto* star = engine::RectTransform::Of(stars->GetChild(i)->gameObject());
            EXPECT_EQ(star->anchoredPosition(), places[0]) << "star " << i << " starts on the middle one";
            EXPECT_FLOAT_EQ(star->gameObject()->GetComponent<engine::Image>()->color().a, 0);
        }
        float brightest = 0;
        // Plays the four seconds frame by frame and keeps the highest value. The shine comes and
        // goes, so one reading at the end could fall on a moment when it is 0.
        for (int frame = 0; frame < 4 * 60; ++frame) {
            Play(1);
            brightest = std::max(brightest, shine());
        }
        for (int i = 0; i < stars->childCount(); ++i) {
            auto* star = engine::RectTransform::Of(stars->GetChild(i)->gameObject());
            // The stars are moved by an animation, so half a unit of difference from the recorded
            // place is allowed.
            EXPECT_NEAR(star->anchoredPosition().x, places[static_cast<std::size_t>(i)].x, 0.5f) << "star " << i;
            EXPECT_NEAR(star->anchoredPosition().y, places[static_cast<std::size_t>(i)].y, 0.5f) << "star " << i;
            EXPECT_FLOAT_EQ(star->gameObject()->GetComponent<engine::Image>()->color().a, 1) << "star " << i;
        }
        EXPECT_GT(brightest, 0) << "the open alert's title shines";
        EXPECT_TRUE(glow->isActiveAndEnabled());

        alert->OnCollect();
        PlayFor(1);
        // Closing has to switch the component off and also put its value back to 0; otherwise the
        // title would stay lit at the point where the shine stopped.
        EXPECT_FALSE(glow->enabled()) << "the closed alert's shine is off";
        EXPECT_FLOAT_EQ(shine(), 0);
    }
}

// ---- Win celebrations ---------------------------------------------------------------------------

TEST(WinTiers, BigMegaAndEpicStartAtTenTwentyFiveAndFiftyTotalBets)
{
    using Tier = RCWinCelebration::Tier;
    // The pairs sit on both sides of each limit, and the limit itself belongs to the higher tier:
    // on a bet of 60, 599 is just under 10 bets and Ordinary, 600 is Big, 1500 is 25 bets and
    // Mega, 3000 is 50 bets and Epic. A win of zero or less has no tier, and a bet of 0, where no
    // ratio exists, counts as Ordinary.
    const struct {
        float win, bet;
        Tier tier;
    } cases[] = {{0, 60, Tier::None},        {-5, 60, Tier::None},      {1, 60, Tier::Ordinary},
                 {599, 60, Tier::Ordinary},  {600, 60, Tier::Big},      {1499, 60, Tier::Big},
                 {1500, 60, Tier::Mega},     {2999, 60, Tier::Mega},    {3000, 60, Tier::Epic},
                 {1e7f, 60, Tier::Epic},     {500, 0, Tier::Ordinary}};
    for (const auto& c : cases)
        EXPECT_EQ(RCWinCelebration::TierFor(c.win, c.bet), c.tier) << c.win << " on " << c.bet;
}

// A spin that pays 12 times its bet is a Big win: the amount counts up, a tap skips to the total,
// the next tap closes it, and the win stays pending on the panel as for any spin.
TEST_F(MachineSceneTest, ABigWinCountsUpATapSkipsToTheTotalAndNothingIsPaidBesideThePendingWin)
{
    Boot(content::LuckyFarmScene);
    RCWinCelebration* moment = reels->celebration.get();
    ASSERT_NE(moment, nullptr);
    // No spin is made in this test, so no bet is taken and the balance must be exactly the same at
    // the end.
    const float bank = Coins();
    const float bet = static_cast<float>(reels->basePanel->totalBet());
    const float lineBet = bet / static_cast<float>(reels->lines.size());
    // The payline points at the reels' own line definition, so it must not outlive this machine.
    // The loop below adds the first three columns, each at the row that the line crosses.
    auto line = std::make_shared<RCPayline>(&reels->lines[0]);
    line->type = RCSymbolType::SymbolWild;
    for (int column = 0; column < 3; ++column)
        line->symbols.push_back({column, reels->lines[0][column].row});
    // A payline's win is counted in line bets, not coins. With 60 on 30 lines the line bet is 2,
    // so 12 * 60 / 2 gives 360, and 360 line bets of 2 are 720 coins, or 12 times the total bet.
    line->win = 12 * bet / lineBet;
    // Hands the result to the reels as if they had just stopped, so the win does not depend on the
    // seed.
    reels->CalculateResult({line});
    Play(1);

    ASSERT_TRUE(moment->showing());
    EXPECT_EQ(moment->tier(), RCWinCelebration::Tier::Big);
    EXPECT_EQ(engine::GameObject::Find("Canvas/WinCelebration/Title")->GetComponent<engine::Text>()->text(), "BIG WIN!");
    auto* lineAmount = engine::GameObject::Find("Canvas/Effects/LineAmount");
    ASSERT_NE(lineAmount, nullptr);
    EXPECT_TRUE(lineAmount->activeSelf()) << "the line shown says what it pays";
    EXPECT_EQ(lineAmount->GetComponent<engine::Text>()->text(), RCUtilities::LabelText(12 * bet, false, false));

    auto* amount = engine::GameObject::Find("Canvas/WinCelebration/AmountPlate/Amount")->GetComponent<engine::Text>();
    // One second has to be shorter than the count for a Big win, or there would be nothing left
    // for the tap to skip.
    PlayFor(1);
    EXPECT_TRUE(moment->counting());
    EXPECT_NE(amount->text(), RCUtilities::LabelText(12 * bet, false, false)) << "still counting up";
    Click("Canvas/WinCelebration");
    Play(1);
    EXPECT_FALSE(moment->counting());
    EXPECT_TRUE(moment->showing());
    EXPECT_EQ(amount->text(), RCUtilities::LabelText(12 * bet, false, false)) << "the tap skips to the total";
    Click("Canvas/WinCelebration");
    Play(1);
    EXPECT_FALSE(moment->showing());
    EXPECT_FLOAT_EQ(Coins(), bank) << "the moment pays nothing";
    EXPECT_FLOAT_EQ(reels->basePanel->win(), 12 * bet) << "the win is pending as for any spin";
    PlayFor(1);
    EXPECT_TRUE(engine::Object::FindObjectOfType<MachineKeys>()->SpinButtonReachable())
        << "the spin button takes the pointer again";
}

// What a spin does next waits for a full-screen moment and runs once it closes, once; a
// banner lets it go at once, and a moment left alone closes by itself.
TEST_F(MachineSceneTest, WhatFollowsAWinWaitsForItsMomentAndABannerHoldsNothing)
{
    Boot(content::LuckyFarmScene);
    RCWinCelebration* moment = reels->celebration.get();
    ASSERT_NE(moment, nullptr);
    int ran = 0;
    // Celebrate returns a function that the caller must run in place of its own next step. 1800 on
    // a bet of 60 is 30 times the bet, so this is a Mega win, whose moment holds that step back
    // until it closes.
    auto next = moment->Celebrate(30 * 60, 60, [&] { ++ran; });
    ASSERT_TRUE(next);
    EXPECT_EQ(moment->tier(), RCWinCelebration::Tier::Mega);
    next();
    EXPECT_EQ(ran, 0) << "waits for the moment";
    moment->OnTap();
    EXPECT_EQ(ran, 0) << "the first tap only skips the count";
    moment->OnTap();
    EXPECT_EQ(ran, 1);
    // The step was used up when the moment closed, so a further tap must not run it again.
    moment->OnTap();
    EXPECT_EQ(ran, 1);

    // 60 times the bet is an Epic win. Nobody taps this time, so the wait below adds up that
    // tier's counting time, the hold after it and half a second for closing.
    auto left = moment->Celebrate(60 * 60, 60, [&] { ++ran; });
    left();
    PlayFor(moment->countSeconds[2] + moment->holdSeconds + 0.5);
    EXPECT_FALSE(moment->showing()) << "counted up, held and closed by itself";
    EXPECT_EQ(ran, 2);

    // 100 on a bet of 60 is less than 10 bets, so an ordinary win shows just the banner and the
    // returned function runs its step immediately.
    auto banner = moment->Celebrate(100, 60, [&] { ++ran; });
    EXPECT_FALSE(moment->showing());
    banner();
    EXPECT_EQ(ran, 3) << "a banner holds nothing";
    auto* shown = engine::GameObject::Find("Canvas/WinBanner");
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->activeSelf());
    EXPECT_EQ(shown->transform()->Find("Amount")->gameObject()->GetComponent<engine::Text>()->text(), "WIN  100");
    PlayFor(moment->bannerSeconds + 0.5);
    EXPECT_FALSE(shown->activeSelf());
}

// ---- The screen's layout ----------------------------------------------------------------------

namespace {

// One entry for each of the three machines, Crown Slots included, with the texts its strip must
// show.
struct Band {
    const char* scene;
    const char* idle;  // what the strip under the reels says while nothing happens
    RCSymbolType low;  // a paying symbol and its name, for the line read out
    const char* name;
};

class EachScreen : public MachineSceneTest, public testing::WithParamInterface<Band> {
protected:
    // The rectangle of the object at `path` in world units.
    static engine::Rect RectOf(const std::string& path)
    {
        auto* object = engine::GameObject::Find(path);
        EXPECT_NE(object, nullptr) << path;
        return RectOf(object);
    }
    // Takes the object itself, for callers that already hold it, such as the one checking the
    // hidden banner. Null gives an empty rectangle, so the overload above can pass on a failed
    // lookup after reporting it.
    static engine::Rect RectOf(engine::GameObject* object)
    {
        if (!object)
            return {};
        const auto c = engine::RectTransform::Of(object)->GetWorldCorners();
        return {c[0].x, c[0].y, c[2].x - c[0].x, c[2].y - c[0].y};
    }
    static bool Overlap(const engine::Rect& a, const engine::Rect& b)
    {
        // The comparisons are strict, so rectangles that merely share an edge do not overlap: one
        // that ends at 100 and another that starts at 100 are clear of each other.
        return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
    }
};

} // namespace

// Nothing the machine shows over its reels covers a symbol or a figure: an ordinary win's banner
// and the strip stand in the band under the reels, clear of the gamble's slot, and the level's
// star leaves the percentage beside it free.
TEST_P(EachScreen, BannerStripAndStarCoverNoSymbolOrFigure)
{
    Boot(GetParam().scene);
    const engine::Rect reelWindow = RectOf("Canvas/Machine/Frame/ReelWindow");
    const engine::Rect slot = RectOf("Canvas/GambleSlot");
    // The banner waits hidden for a win.
    engine::GameObject* banner = reels->celebration->banner.get();
    ASSERT_NE(banner, nullptr);
    for (auto [path, r] : {std::pair{"the win banner", RectOf(banner)}, std::pair{"the strip", RectOf("Canvas/MessageBar")}}) {
        EXPECT_FALSE(Overlap(r, reelWindow)) << path << " covers the bottom row of symbols";
        EXPECT_FALSE(Overlap(r, slot)) << path << " covers the gamble's slot";
        // World y grows upwards, so the top edge of the banner or strip has to lie below the
        // bottom edge of the reel window.
        EXPECT_LT(r.y + r.height, reelWindow.y) << path << " is not under the reels";
    }
    // Siblings are drawn in order, later ones on top. The banner needs the lower index so that an
    // open paytable covers it.
    EXPECT_LT(banner->transform()->GetSiblingIndex(), engine::GameObject::Find("Canvas/Info")->transform()->GetSiblingIndex())
        << "the banner draws over the paytable";
    const engine::Rect star = RectOf("Canvas/TopPanel/Experience/Star");
    const engine::Rect percent = RectOf("Canvas/TopPanel/Experience/Progress/Percent");
    EXPECT_GE(percent.x, star.x + star.width - 0.5f) << "the level's star covers the percentage";
    EXPECT_GT(percent.width, 100) << "room for \"100.0%\"";
}

// A long balance and the longest strip text stay on one line, shrunk to fit, instead of
// breaking in two ("999.99" over "M").
TEST_P(EachScreen, ALongBalanceAndTheStripStayOnOneLine)
{
    Boot(GetParam().scene);
    auto* bank = engine::GameObject::Find("Canvas/TopPanel/Coins/Text")->GetComponent<engine::Text>();
    auto* strip = engine::GameObject::Find("Canvas/MessageBar/Text")->GetComponent<engine::Text>();
    bank->text("999.99M");
    // Set on all three screens, including those whose own text is shorter, so each strip is tried
    // with the same worst case. The frame after it lets the layout take up the new text.
    strip->text("3 or more Headstone symbols open the graves");
    Play(1);
    for (engine::Text* label : {bank, strip}) {
        SCOPED_TRACE(label->text());
        const engine::Rect r = RectOf(label->gameObject());
        EXPECT_EQ(label->Layout().lineCount, 1);
        EXPECT_LE(label->Layout().size.x, r.width + 0.5f) << "and it fits";
    }
}

// The strip under the reels says what opens the bonus, wishes luck while the reels turn, and
// reads out each line of a win while it is shown.
TEST_P(EachScreen, TheStripUnderTheReelsFollowsTheMachine)
{
    const Band band = GetParam();
    Boot(band.scene);
    auto* bar = engine::Object::FindObjectOfType<RCMessageBar>();
    ASSERT_NE(bar, nullptr);
    auto* label = engine::GameObject::Find("Canvas/MessageBar/Text")->GetComponent<engine::Text>();
    Play(1);
    EXPECT_EQ(label->text(), band.idle);

    Click(SpinPath);
    Play(2);
    EXPECT_EQ(label->text(), RCMessageBar::SpinningText);
    PlayFor(4);
    // A spin that wins goes on showing its lines, and the strip reads them out. Stopping them here
    // brings the idle text back whatever the spin gave.
    reels->GetComponent<RCReelsAnimation>()->StopAnimatePlayLines();
    Play(1);
    EXPECT_EQ(label->text(), band.idle) << "after the spin and its lines";

    auto* presenter = reels->GetComponent<RCReelsAnimation>();
    RCPayline run(&reels->lines.at(6));
    for (int column = 0; column < 3; ++column)
        run.symbols.push_back(reels->lines.at(6).line.at(static_cast<std::size_t>(column)));
    run.type = band.low;
    run.win = 5;
    // The strip shows coins: a win of 5 line bets at 2 coins each is read out as 10.
    presenter->lineCoins = 2;
    presenter->ShowLineAmount(&run);
    EXPECT_EQ(label->text(), std::string("LINE 7  \u00B7  3 \u00D7 ") + band.name + "  \u00B7  10");
    // Null ends the reading and brings back the idle text at once, with no frame played in
    // between. It also comes before the local payline goes out of scope.
    presenter->ShowLineAmount(nullptr);
    EXPECT_EQ(label->text(), band.idle);
}

// The same symbol type has a different name on each machine, Cherries, Carrot or Bone, so the name
// read out has to come from the machine and not from the type alone.
INSTANTIATE_TEST_SUITE_P(
    Machines, EachScreen,
    testing::Values(Band{content::CrownSlotsScene, "3 or more Ruby symbols open free spins", RCSymbolType::Symbol_3, "Cherries"},
                    Band{content::LuckyFarmScene, "3 or more Sunflower symbols open the mill", RCSymbolType::Symbol_3, "Carrot"},
                    Band{content::ZombielandScene, "3 or more Headstone symbols open the graves", RCSymbolType::Symbol_3,
                         "Bone"}),
    [](const auto& info) { return std::string(info.param.scene); });

