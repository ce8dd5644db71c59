// The graves bonus on a Zombieland machine built from its real table and the real graves panel:
// the reel set, its presenter, the bottom and free-game bars and the coin bank, with plain
// sprites in place of the drawn art. The grid is set by hand and evaluated by the machine.

#include "Scripts/Game/GameTestFixture.h"

#include "content/ContentFolder.h"
#include "content/scenes/ZombielandGraves.h"
#include "uikit/Kit.h"

#include "Bonus/RCLFBGAlertBoard.h"
#include "Bonus/RCZLBGGrave.h"
#include "Bonus/RCZLBGGravesTable.h"
#include "Bonus/RCZLBGReward.h"
#include "Bonus/RCZLBGStartAlert.h"
#include "Bonus/RCZLBGWinAlert.h"
#include "Bonus/RCZLBGZombieHand.h"
#include "Bonus/RCZLBonusGame.h"
#include "Game/RCGameSettings.h"
#include "SlotUI/RCAlert.h"
#include "SlotUI/RCBankCoinPanel.h"
#include "SlotUI/RCBottomPanel.h"
#include "Slots/RCExpandWild.h"
#include "Slots/RCFindMatchManager.h"
#include "Slots/RCFreeGamePanel.h"
#include "Slots/RCMachineTable.h"
#include "Slots/RCReel.h"
#include "Slots/RCReelAutoSpin.h"
#include "Slots/RCReelsAnimation.h"
#include "Slots/RCZLReel.h"
#include "Slots/RCZLSymbol.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/media/Sprite.h"
#include "engine/media/Texture.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

#include <map>
#include <set>
#include <numeric>

namespace {

namespace ui = uikit;
using Reward = RCZLBGRewardTypes;

// The machine, recording the free-spin wins before its free-game bar multiplies them.
class RecordingReel final : public RCZLReel {
public:
    // One unmultiplied amount per result calculated during free games. Tests sum these and compare
    // the sum, times the panel's multiplier, with the reward alert's total.
    std::vector<float> freeGameWins;

    // Records first and then hands on to the real machine, so freeGame() and the bet are read
    // before the base class can change either.
    void CalculateResult(const Paylines& paylines) override
    {
        // The line bet is worked out from the total bet and the number of lines, so the recorded
        // figure is in coins and comparable with what the alert pays.
        if (freeGame())
            freeGameWins.push_back(RCFindMatchManager::WinAmountForPaylines(
                paylines, RCGridEvaluator::LineBet(basePanel->totalBet(), static_cast<int>(lines.size()))));
        RCZLReel::CalculateResult(paylines);
    }
};

// Builds one live machine per test. The helpers follow the order of play: Land a grid, StartBonus,
// Pick graves, FinishPicks, collect on the win alert, then PlayFreeGames. The steps depend on each
// other, since picks count only once the panel is in and free games start only on collecting.
class ZombielandGravesTest : public GameTest {
protected:
    // The balance before any win. Expected balances are written as this plus the pending line win
    // plus the bonus coins.
    static constexpr float StartCoins = 10000;

    // The order matters: Build reads both the machine table and the parsed graves, so they are
    // loaded first, and no grid can be set before the Step that creates the symbols.
    void SetUp() override
    {
        GameTest::SetUp();
        settings = Spawn<RCGameSettings>("Settings");
        settings->SetBankOutsidePlay(StartCoins);
        engine::GameObject::Create("FindMatchManager")->AddComponent<RCFindMatchManager>();
        table = LoadMachineTable(content::MachineTablePath("Zombieland"));
        graves = ParseGravesTable(table.document, "Zombieland.json");
        Build();
        Step(); // the reel set's Start builds the columns
    }

    // Wires the machine from the inside out. The bank comes first because the bottom bar, the
    // reward alert and the graves all hold it, and the bars and reward alert must exist before the
    // reels that point at them.
    void Build()
    {
        canvas = ui::Canvas("Canvas")->transform();
        auto* bar = ui::Box("Bar", canvas, ui::Frame::Stretch(ui::anchors::BottomStretch, {}, 300));
        bank = bar->gameObject()->AddComponent<RCBankCoinPanel>();
        bottom = bar->gameObject()->AddComponentWith<RCZLBottomPanel>([&](RCZLBottomPanel& p) {
            p.coins = bank;
            p.minBet = table.minBet;
            p.maxStep = table.maxStep;
            p.winLabel = ui::Label(bar, "Win", ui::Frame::Fill(), "");
        });
        auto* free = ui::Box("FreeGames", canvas, ui::Frame::Stretch(ui::anchors::BottomStretch, {}, 300));
        freePanel = free->gameObject()->AddComponentWith<RCZLFreeGamePanel>([&](RCZLFreeGamePanel& p) {
            p.freeSpinsLabel = ui::Label(free, "Spins", ui::Frame::Fill(), "");
            p.winLabel = ui::Label(free, "Total", ui::Frame::Fill(), "");
            p.multiplierLabel = ui::Label(free, "Multiplier", ui::Frame::Fill(), "");
        });
        auto* rewardObject = ui::Box("RewardAlert", canvas, ui::Frame::Fill());
        rewardAlert = rewardObject->gameObject()->AddComponentWith<RCAlertRewardAnim>([&](RCAlertRewardAnim& a) {
            a.canvas = rewardObject->gameObject()->AddComponent<engine::CanvasGroup>();
            a.coinPanel = bank;
        });

        auto* window = ui::Box("Reels", canvas, ui::Frame::At(ui::anchors::Center, {940, 630}));
        ui::Image(window, "Line", ui::Frame::Fill(), nullptr, false);
        reels = window->gameObject()->AddComponentWith<RecordingReel>([&](RecordingReel& r) {
            r.reel = ReelTemplate();
            r.lines = table.lines;
            r.basePanel = bottom;
            r.freeGamePanel = freePanel;
            r.rewardAlert = rewardAlert;
        });
        window->gameObject()->AddComponent<RCReelAutoSpin>();
        window->gameObject()->AddComponent<RCExpandWild>();
        window->gameObject()->AddComponent<RCReelsAnimation>();

        // The graves need the reels and the reels need the graves' start alert, so the alert can
        // only be assigned after both exist.
        bonus = content::BuildZombielandGraves(canvas, graves, bank, reels);
        reels->alert = bonus.startAlert;
    }

    // Nests two prefabs: the reel prefab carries the symbol prefab, which carries the symbol data.
    // Both lambdas capture by value, so the returned prefab stays usable after this function's
    // locals are gone.
    engine::Prefab ReelTemplate() const
    {
        RCSymbolTemplate data;
        for (const RCMachineSymbol& s : table.symbols) {
            RCSymbolData entry;
            entry.type = s.type;
            // Each symbol gets a small texture of its own, named after it, so no art files are
            // needed.
            entry.sprite = engine::Sprite::Create(engine::Texture::Create(2, 2, s.name));
            entry.rule = s.rule;
            data.data.push_back(std::move(entry));
        }
        data.percents = table.percents;
        // One frame texture per payline, named from 1: the texture at index 0 is "line1".
        auto frames = std::vector<std::shared_ptr<engine::Texture>>(table.lines.size());
        for (std::size_t i = 0; i < frames.size(); ++i)
            frames[i] = engine::Texture::Create(2, 2, "line" + std::to_string(i + 1));
        const auto symbol = engine::Prefab::WithData(
            "Symbol", std::move(data), [frames](const RCSymbolTemplate& d, engine::Transform* parent) {
                auto* rect = engine::RectTransform::Create("Symbol", parent);
                rect->gameObject()->AddComponent<engine::Image>();
                rect->gameObject()->AddComponentWith<RCZLSymbol>([&](RCZLSymbol& s) {
                    s.data = d.data;
                    s.percents = d.percents;
                    s.paylineFrameTextures = frames;
                });
                return rect->gameObject();
            });
        return engine::Prefab("Reel", [symbol, enabled = table.symbolEnabled](engine::Transform* parent) {
            auto* rect = engine::RectTransform::Create("Reel", parent);
            rect->gameObject()->AddComponentWith<RCReel>([&](RCReel& r) {
                r.symbol = symbol;
                r.symbolEnabled = enabled;
            });
            return rect->gameObject();
        });
    }

    // Shows `grid` (rows top to bottom, 5 columns) on the reels and lets the machine evaluate it.
    void Land(const std::array<std::array<RCSymbolType, 5>, 3>& grid)
    {
        // The grid is indexed row first, while CellToSymbol takes the column first, so the two are
        // swapped here on purpose.
        for (int row = 0; row < 3; ++row)
            for (int column = 0; column < 5; ++column)
                reels->CellToSymbol({column, row})->SetType(grid[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)]);
        // Evaluation is called directly instead of spinning, so the result depends on the grid
        // given and not on a random stop.
        reels->FindPayLines();
        Step(0.1);
    }

    // Three scatters on the top row and three Symbol_3 from the left on line 1, the middle row.
    void LandScattersWithALineWin(int scatters = 3)
    {
        using S = RCSymbolType;
        // The middle row holds the winning three and is never overwritten below, so the line win
        // survives any number of scatters used here.
        std::array<std::array<S, 5>, 3> grid{{{S::Symbol_4, S::Symbol_5, S::Symbol_6, S::Symbol_4, S::Symbol_5},
                                              {S::Symbol_3, S::Symbol_3, S::Symbol_3, S::Symbol_7, S::Symbol_8},
                                              {S::Symbol_9, S::Symbol_10, S::Symbol_9, S::Symbol_10, S::Symbol_9}}};
        // Scatters fill the top row first and then the bottom one. With 6, columns 0 to 4 of row 0
        // are taken and the sixth lands in row 2, column 0. The two rows have room for 10.
        for (int i = 0; i < scatters; ++i)
            grid[i < 5 ? 0 : 2][static_cast<std::size_t>(i < 5 ? i : i - 5)] = S::SymbolScatter;
        Land(grid);
    }

    // Every grave's hands replaced by one holding `reward`, so a pick is the test's choice.
    void ScriptGraves(Reward reward)
    {
        // Only later picks are affected. A grave opened before the call keeps the reward it has
        // already given, which lets a test call this between picks to mix rewards.
        for (const auto& ref : bonus.bonusGame->graves)
            ref->animations = {content::ZombieHandTemplate({reward}, 0)};
    }

    // The start button, then the panel's slide.
    void StartBonus()
    {
        // A failed ASSERT leaves only this helper, not the calling test, so the test goes on and
        // later checks may fail as a consequence. The first message is the one to read.
        ASSERT_TRUE(bonus.startAlert->active()) << "the start alert is open";
        bonus.startAlert->OnCollect();
        Step(RCZLBonusGame::MoveSeconds + 0.1);
        ASSERT_TRUE(bonus.bonusGame->enable()) << "the panel takes picks once it is in";
    }

    // Turns the toggle on directly, as a touch would. The step is kept short so that a test can
    // still see the hand's reward near the start of its fade.
    void Pick(int grave)
    {
        bonus.bonusGame->graves[static_cast<std::size_t>(grave)]->toggle()->isOn(true);
        Step(0.05);
    }

    // The last pick, the second's wait and the win alert's opening.
    void FinishPicks()
    {
        Step(RCZLBonusGame::AlarmDelaySeconds + 0.1);
        Step(2.0);
    }

    // Lets the three running totals be compared in a single check. The order is coins, free spins,
    // multiplier, so {4000, 5, 2} means 4000 coins, 5 free spins and a multiplier total of 2. That
    // total is 0 without a multiplier hand, although the free-game bar then shows X1.
    struct Totals {
        int coins, freeSpins, multiplier;
        bool operator==(const Totals&) const = default;
    };
    // The search includes inactive children, because one test needs to find the button while it is
    // hidden. If there is none, the failure is recorded and the alert's own object is returned, so
    // callers can use the result without a null check.
    engine::GameObject* DoubleButton() const
    {
        for (engine::Button* b : bonus.winAlert->GetComponentsInChildren<engine::Button>(true))
            if (b->gameObject()->name() == "Double")
                return b->gameObject();
        ADD_FAILURE() << "the win alert has no Double button";
        return bonus.winAlert->gameObject();
    }
    Totals Current() const { return {bonus.bonusGame->coins, bonus.bonusGame->freeSpins, bonus.bonusGame->multiplier}; }

    std::string GravesLeft() const { return bonus.bonusGame->selectCount->text(); }

    // Runs the free games to their end.
    void PlayFreeGames()
    {
        // The cap stops a free game that never ends from hanging the run: 5000 steps of 0.1 is 500
        // seconds of game time.
        for (int i = 0; i < 5000 && reels->freeGame(); ++i)
            Step(0.1);
        ASSERT_FALSE(reels->freeGame()) << "the free games ended";
    }

    // These pointers only observe. Everything built under the canvas goes when the canvas is
    // destroyed, while the settings are spawned apart from it and can still be read afterwards.
    RCGameSettings* settings = nullptr;
    engine::Transform* canvas = nullptr;
    RCMachineTable table;
    RCZLBGGravesTable graves;
    RCBankCoinPanel* bank = nullptr;
    RCZLBottomPanel* bottom = nullptr;
    RCZLFreeGamePanel* freePanel = nullptr;
    RCAlertRewardAnim* rewardAlert = nullptr;
    RecordingReel* reels = nullptr;
    content::ZombielandGraves bonus;
};

// The count is held between 3 and 5: 0 and 2 scatters give 3 picks, and 15, a full grid of 3 rows
// by 5 columns, gives 5. The function is static, so no machine is built.
TEST(RCZLReelTest, PicksFollowTheScatterCountWithSixOrMoreAsFive)
{
    const std::map<int, int> picks{{0, 3}, {2, 3}, {3, 3}, {4, 4}, {5, 5}, {6, 5}, {15, 5}};
    for (const auto& [scatters, expected] : picks)
        EXPECT_EQ(RCZLReel::SettingsForScatter(scatters), expected) << scatters << " scatters";
}

TEST_F(ZombielandGravesTest, ThreeScattersGiveThreePicksCountedDownAndNoMore)
{
    LandScattersWithALineWin(3);
    EXPECT_EQ(bonus.startAlert->graveCount, 3);
    EXPECT_EQ(bonus.startAlert->countLabel->text(), "3");
    StartBonus();
    EXPECT_EQ(GravesLeft(), "Graves left: 3");

    Pick(0);
    EXPECT_EQ(GravesLeft(), "Graves left: 2");
    const RCZLBGGrave& opened = *bonus.bonusGame->graves[0];
    EXPECT_FALSE(opened.interactable()) << "an opened grave takes no second touch";
    ASSERT_NE(opened.hand(), nullptr);
    EXPECT_TRUE(opened.hand()->appear());
    Pick(4);
    Pick(8);
    EXPECT_EQ(GravesLeft(), "Graves left: 0");
    EXPECT_FALSE(bonus.bonusGame->enable()) << "input goes with the last pick";

    // A pick after the last is ignored.
    const Totals before = Current();
    // The count must stay at 0 and not go negative, and the totals must not move, even though this
    // grave is still closed.
    Pick(1);
    EXPECT_EQ(bonus.bonusGame->select(), 0);
    EXPECT_EQ(Current(), before);

    FinishPicks();
    EXPECT_TRUE(bonus.winAlert->active());
    EXPECT_EQ(Current(), before);
    EXPECT_FLOAT_EQ(bonus.winAlert->reward(), static_cast<float>(before.coins))
        << "the graves closing again report their hands, which is not taken as picks";
}

// Two hands of 1000 and one multiplier hand should give 2000 coins, the 5 free spins that come
// without any free-spin hand, and X2.
TEST_F(ZombielandGravesTest, OneMultiplierStepRunsTheFreeGamesAtTwoAndCollectPaysTheLineWinOnce)
{
    LandScattersWithALineWin(3);
    // Read now, because collecting the bonus banks this win and sets the bar's figure back to 0.
    const float lineWin = bottom->win();
    ASSERT_GT(lineWin, 0) << "the scatter spin also won on a line";
    StartBonus();
    ScriptGraves(Reward::Coins_1000);
    Pick(0);
    Pick(1);
    // Overrides the third grave alone, after the first two have been opened with coins.
    bonus.bonusGame->graves[2]->animations = {content::ZombieHandTemplate({Reward::Multiplier_1}, 1)};
    Pick(2);
    FinishPicks();

    RCLFBGAlertBoard& board = *bonus.winAlert->boardScript;
    EXPECT_EQ(board.multiplier(), 2) << "the multiplier the free games will run at";
    EXPECT_TRUE(board.multiplierObject->activeSelf());
    EXPECT_EQ(board.multiplierLabel->text(), "X2");
    EXPECT_TRUE(DoubleButton()->activeInHierarchy()) << "2000 coins to double";
    EXPECT_EQ(board.freeSpinsLabel->text(), "5");

    bonus.winAlert->OnCollect();
    bonus.winAlert->OnCollect(); // a second press while it fades pays nothing more
    ASSERT_TRUE(reels->freeGame());
    EXPECT_EQ(freePanel->multiplier(), 2);
    EXPECT_EQ(freePanel->multiplierLabel->text(), "X2");
    EXPECT_EQ(freePanel->freeSpins(), 5);
    // Time for the alert to close. The board is emptied only then, so the checks on its zeros
    // below need this step.
    Step(1.5);
    EXPECT_FLOAT_EQ(bank->bank(), StartCoins + lineWin + 2000);
    EXPECT_FLOAT_EQ(settings->coins(), StartCoins + lineWin + 2000);
    EXPECT_FLOAT_EQ(bottom->win(), 0) << "the line win is no longer pending";
    EXPECT_EQ(board.multiplier(), 0) << "the board is emptied once the alert has closed";
    EXPECT_EQ(board.freeSpins(), 0);

    PlayFreeGames();
    ASSERT_FALSE(reels->freeGameWins.empty()) << "the seed gives the free games a win to check";
    // The recorded wins are before multiplication. If they add up to 150, the reward alert must
    // show 300 at X2.
    const float won = std::accumulate(reels->freeGameWins.begin(), reels->freeGameWins.end(), 0.0f);
    EXPECT_FLOAT_EQ(rewardAlert->reward(), 2 * won) << "each free-spin win doubled";
    EXPECT_FLOAT_EQ(bank->bank(), StartCoins + lineWin + 2000) << "no bet was taken during the free games";
}

TEST_F(ZombielandGravesTest, WithoutAMultiplierStepTheFreeGamesShowX1AndPayWinsAsTheyAre)
{
    // Fixes the random sequence so that the free spins repeat from run to run. The check below
    // that something was won relies on it, so a change in how many random numbers are drawn, or in
    // what order, may call for another seed.
    engine::Random::InitState(77);
    LandScattersWithALineWin(4);
    EXPECT_EQ(bonus.startAlert->graveCount, 4);
    StartBonus();
    ScriptGraves(Reward::FreeSpins_3);
    for (int g = 0; g < 4; ++g)
        Pick(g);
    FinishPicks();

    RCLFBGAlertBoard& board = *bonus.winAlert->boardScript;
    EXPECT_FALSE(board.multiplierObject->activeSelf()) << "no multiplier to show";
    // The 5 spins every bonus starts with plus four hands of 3: 5 + 4 * 3 = 17.
    EXPECT_EQ(board.freeSpinsLabel->text(), "17");
    EXPECT_FLOAT_EQ(bonus.winAlert->reward(), 0);
    EXPECT_FALSE(DoubleButton()->activeSelf()) << "no coins, no double";
    int videos = 0;
    // The hook is static and the lambda refers to a local counter, so it is cleared right after
    // the press. Left in place, it would outlive the counter and reach other tests.
    RCAlertRewardAnim::showRewardedVideo = [&videos](std::function<void(bool)>) { ++videos; };
    bonus.winAlert->OnDouble();
    RCAlertRewardAnim::showRewardedVideo = nullptr;
    EXPECT_EQ(videos, 0) << "a press asks for no video";
    bonus.winAlert->OnCollect();
    EXPECT_EQ(freePanel->multiplier(), 1);
    EXPECT_EQ(freePanel->multiplierLabel->text(), "X1");
    EXPECT_EQ(freePanel->freeSpins(), 17);
    PlayFreeGames();
    const float won = std::accumulate(reels->freeGameWins.begin(), reels->freeGameWins.end(), 0.0f);
    ASSERT_GT(won, 0) << "the seed gives the free games a win to check";
    EXPECT_FLOAT_EQ(rewardAlert->reward(), won);
}

// Plays a full bonus with mixed rewards and then a second one on the same objects, so anything
// left over from the first would show up in the second's totals or graves.
TEST_F(ZombielandGravesTest, ReenteringStartsFromNothingWithEveryGraveClosed)
{
    LandScattersWithALineWin(3);
    StartBonus();
    ScriptGraves(Reward::Multiplier_2);
    Pick(3);
    ScriptGraves(Reward::Coins_2000);
    Pick(5);
    Pick(7);
    FinishPicks();
    // Two hands of 2000 make 4000, the 5 spins are the starting ones, and the 2 comes from the
    // first pick, made before the graves were scripted again.
    EXPECT_EQ(Current(), (Totals{4000, 5, 2}));
    bonus.winAlert->OnCollect();
    Step(1.5);
    PlayFreeGames();
    // The free games end with the reward alert open, so it is collected and given time to close
    // before the next grid is set.
    rewardAlert->OnCollect();
    Step(1.0);

    // The hands have sunk and gone; every grave is closed and can be opened.
    for (const auto& grave : bonus.bonusGame->graves) {
        EXPECT_FALSE(grave->enable());
        EXPECT_TRUE(grave->interactable());
        EXPECT_EQ(grave->hand(), nullptr);
        EXPECT_EQ(grave->GetComponentInChildren<RCZLBGZombieHand>(true), nullptr);
    }

    LandScattersWithALineWin(6);
    EXPECT_EQ(bonus.startAlert->graveCount, 5) << "six scatters count as five";
    StartBonus();
    // Starting from nothing still means 5 free spins; only the coins and the multiplier begin at
    // 0.
    EXPECT_EQ(Current(), (Totals{0, 5, 0}));
    EXPECT_EQ(GravesLeft(), "Graves left: 5");
    ScriptGraves(Reward::Coins_500);
    for (int g = 0; g < 5; ++g)
        Pick(g);
    FinishPicks();
    // Five hands of 500 make 2500. A total carried over from the first round would make it 6500.
    EXPECT_EQ(Current(), (Totals{2500, 5, 0}));
    EXPECT_EQ(bonus.winAlert->boardScript->multiplier(), 0);
}

TEST_F(ZombielandGravesTest, HandsRiseWithTheirRewardFadingInAndSinkAway)
{
    LandScattersWithALineWin(3);
    StartBonus();
    ScriptGraves(Reward::FreeSpins_8);
    Pick(0);
    RCZLBGZombieHand* hand = bonus.bonusGame->graves[0]->hand();
    ASSERT_NE(hand, nullptr);
    auto* image = hand->GetComponent<engine::Image>();
    auto* label = hand->reward()->GetComponent<engine::CanvasGroup>();
    EXPECT_EQ(hand->RewardType(), Reward::FreeSpins_8);
    // Only the short step inside Pick has passed, so the reward has barely begun to fade in.
    EXPECT_LT(label->alpha(), 0.2f);
    Step(RCZLBGReward::FadeSeconds + 0.1);
    EXPECT_FLOAT_EQ(label->alpha(), 1);
    EXPECT_EQ(image->sprite(), hand->animationData.frames.back()) << "the hand stands whole";

    bonus.bonusGame->graves[0]->Disappear();
    EXPECT_FALSE(hand->appear());
    // Half way down the hand still exists, so its sprite and duration can be read. The next step
    // takes the total to one and a half durations, well past the end, and from there the hand is
    // looked up through its grave because the old pointer is no longer valid.
    Step(hand->animationData.duration / 2);
    EXPECT_NE(image->sprite(), hand->animationData.frames.back()) << "it sinks back";
    Step(hand->animationData.duration);
    EXPECT_EQ(bonus.bonusGame->graves[0]->hand(), nullptr) << "and is gone";
}

// Two of the three picks are made, so the win alert has not opened yet. The pending line win and
// the 2 * 1000 coins must reach the settings all the same.
TEST_F(ZombielandGravesTest, CoinsPickedWhenTheScreenGoesAreKept)
{
    LandScattersWithALineWin(3);
    StartBonus();
    ScriptGraves(Reward::Coins_1000);
    Pick(0);
    Pick(1);
    // Read before the canvas goes, because the bottom bar is destroyed with it.
    const float pending = bottom->win();
    ASSERT_GT(pending, 0);
    engine::Object::Destroy(canvas->gameObject()); // the scene goes
    Step();
    EXPECT_FLOAT_EQ(settings->coins(), StartCoins + pending + 2000);
}

// Here all picks are done and the coins have reached the win alert. Three hands of 2000 must add
// 6000 once; if both the graves panel and the alert paid them, the balance would rise by 12000.
TEST_F(ZombielandGravesTest, BonusCoinsOnAWinAlertLeftOpenAreKeptOnce)
{
    LandScattersWithALineWin(3);
    StartBonus();
    ScriptGraves(Reward::Coins_2000);
    for (int g = 0; g < 3; ++g)
        Pick(g);
    FinishPicks();
    ASSERT_TRUE(bonus.winAlert->active());
    const float pending = bottom->win();
    engine::Object::Destroy(canvas->gameObject());
    Step();
    EXPECT_FLOAT_EQ(settings->coins(), StartCoins + pending + 6000);
}

// The first text is the JSON value put under the "graves" key, the second the beginning of the
// error expected for it.
struct BadGraves {
    const char* graves;
    const char* message;
};

// The table nests graves, then hands, then rewards, and errors give the zero-based path to the bad
// entry. In the first case "Coins_100" is the second reward of the second hand of the second
// grave, hence graves[1][1][1].
TEST(RCZLBGGravesTableTest, RefusesUnknownRewardsAndEmptyListsNamingTheEntry)
{
    const BadGraves cases[] = {
        {R"([[["Coins_500"]], [["Coins_500", "FreeSpins_5"], ["Coins_1000", "Coins_100"]]])",
         "Zombieland.json: graves[1][1][1]: unknown reward type \"Coins_100\""},
        {R"([])", "Zombieland.json: graves: an empty list"},
        {R"([[["Coins_500"]], []])", "Zombieland.json: graves[1]: an empty list"},
        {R"([[["Coins_500"], []]])", "Zombieland.json: graves[0][1]: an empty list"},
        {R"([[["Coins_500", 6]]])", "Zombieland.json: graves[0][0][1]: expected a reward type name"},
        {R"([["Coins_500"]])", "Zombieland.json: graves[0][0]: expected a list"},
        {R"({"a": 1})", "Zombieland.json: graves: expected a list"},
    };
    for (const BadGraves& c : cases) {
        const auto document = nlohmann::json::parse(std::string(R"({"graves": )") + c.graves + "}");
        try {
            ParseGravesTable(document, "Zombieland.json");
            // Reached only when the parser did not throw. An exception of another type is not
            // caught here and fails the test too.
            ADD_FAILURE() << c.graves << " was taken";
        } catch (const RCMachineTableError& e) {
            // A find result of 0 means the message starts with the expected text, so whatever
            // follows that text is left open.
            EXPECT_EQ(std::string(e.what()).rfind(c.message, 0), 0u) << e.what();
        }
    }
    // A document with no "graves" key at all is refused as well.
    EXPECT_THROW(ParseGravesTable(nlohmann::json::object(), "Zombieland.json"), RCMachineTableError);

    const auto good = ParseGravesTable(nlohmann::json::parse(R"({"graves": [[["Multiplier_2", "Coins_500"]]]})"), "x");
    EXPECT_EQ(good, (RCZLBGGravesTable{{{Reward::Multiplier_2, Reward::Coins_500}}}));
}

TEST(RCZLBGGravesTableTest, TheZombielandTableLoadsWithItsGraves)
{
    const RCMachineTable table = LoadMachineTable(content::MachineTablePath("Zombieland"));
    // The total bet is spread over the lines, so the smallest bet must divide evenly for a line
    // bet to be a whole number of coins.
    EXPECT_EQ(table.minBet % static_cast<int>(table.lines.size()), 0);
    const RCZLBGGravesTable graves = ParseGravesTable(table.document, "Zombieland.json");
    // Five is the most picks a bonus can give, and each one needs a grave that is still closed.
    EXPECT_GE(graves.size(), 5u) << "enough graves for five picks";
    std::set<Reward> offered;
    for (const auto& grave : graves)
        for (const auto& hand : grave)
            offered.insert(hand.begin(), hand.end());
    // The set merges repeats, so 8 counts different rewards and not hands. A reward type missing
    // from every grave would lower it.
    EXPECT_EQ(offered.size(), 8u) << "every reward can come up";
}

} // namespace
