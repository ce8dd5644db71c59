// The Lucky Farm mill bonus with its real panel and table on a small real machine: the wheel's
// layout against the stop rule, the start from three scatters, a scripted mill through to the
// free games with the expanding wild, and what leaving in the middle pays.

#include "Scripts/Slots/SlotMachineFixture.h"

#include "content/ContentFolder.h"
#include "content/scenes/LuckyFarmMill.h"

#include "Bonus/RCLFBGAlertBoard.h"
#include "Bonus/RCLFBGArrow.h"
#include "Bonus/RCLFBGMill.h"
#include "Bonus/RCLFBGMillTable.h"
#include "Bonus/RCLFBGReward.h"
#include "Bonus/RCLFBGStartAlert.h"
#include "Bonus/RCLFBSWinAlert.h"
#include "Bonus/RCLFBonusGame.h"
#include "Slots/RCLFReels.h"
#include "Slots/RCMachineTable.h"

#include "engine/core/Random.h"

#include <cmath>
#include <set>
#include <numbers>

namespace {

using Type = RCLFBGRewardTypes;

class LuckyFarmMillTest : public SlotMachineTest {
protected:
    void SetUp() override
    {
        SlotMachineTest::SetUp();
        table = LoadMachineTable(content::MachineTablePath("LuckyFarm"));
        mill = ReadMillTable(table.document, "LuckyFarm.json");
    }

    // The machine with its bonus; column 3 lands three scatters beside a run of A on every line.
    RCLFReels* BuildFarm(std::array<std::string, 5> columns = {"A", "A", "A", "S", "C"})
    {
        RCLFReels* reels = Build<RCLFReels, RCLFFreeGamePanel>(1000, columns);
        bonus = content::BuildLuckyFarmBonus(reels->transform()->root(), mill, bank, reels);
        reels->alert = bonus.startAlert;
        game = bonus.bonusGame;
        wheel = game->mill.get();
        Step();
        return reels;
    }

    // The next mill spin stops at `segment`: the seed whose first draw over the wheel picks it.
    void StopAt(int segment) const
    {
        const int n = static_cast<int>(mill.segments.size());
        for (std::uint32_t seed = 1;; ++seed) {
            engine::Random::InitState(seed);
            if (engine::Random::Range(0, n) == segment) {
                engine::Random::InitState(seed);
                return;
            }
        }
    }

    engine::Button* ButtonOf(engine::Component* under, const char* path) const
    {
        engine::Transform* t = under->transform()->Find(path);
        return t ? t->gameObject()->GetComponent<engine::Button>() : nullptr;
    }
    static void Click(engine::Button* button)
    {
        ASSERT_NE(button, nullptr);
        button->onClick.Raise();
    }

    // One mill spin through the panel's spin button, played to its end.
    void SpinMill(int segment)
    {
        StopAt(segment);
        Click(ButtonOf(game, "Spin"));
        Play(RCLFBGMill::SpinSeconds + 0.05);
    }

    static std::string TextOf(const engine::Ref<engine::Text>& label) { return label ? label->text() : "(none)"; }
    static bool Shown(const engine::Ref<engine::GameObject>& object) { return object && object->activeSelf(); }

    int ShownArrows() const
    {
        int shown = 0;
        for (const auto& arrow : wheel->arrows)
            shown += arrow->activeSelf() ? 1 : 0;
        return shown;
    }

    // Degrees from the hub's centre to a node, in world space.
    float DirectionOf(engine::Transform* node) const
    {
        const engine::Vector3 c = wheel->transform()->position();
        const engine::Vector3 p = node->position();
        return std::atan2(p.y - c.y, p.x - c.x) * 180.0f / std::numbers::pi_v<float>;
    }
    static float AngleBetween(float a, float b)
    {
        const float d = std::fmod(std::fabs(a - b), 360.0f);
        return std::min(d, 360.0f - d);
    }
    // The segment an arrow points at: the one closest to its direction.
    int SegmentUnder(engine::GameObject* arrow) const
    {
        const float direction = DirectionOf(arrow->transform());
        int best = -1;
        float bestGap = 360;
        for (std::size_t k = 0; k < wheel->rewards.size(); ++k) {
            const float gap = AngleBetween(direction, DirectionOf(wheel->rewards[k]->transform()));
            if (gap < bestGap) {
                bestGap = gap;
                best = static_cast<int>(k);
            }
        }
        return best;
    }

    RCMachineTable table;
    RCLFBGMillTable mill;
    content::LuckyFarmBonus bonus;
    RCLFBonusGame* game = nullptr;
    RCLFBGMill* wheel = nullptr;
};

TEST_F(LuckyFarmMillTest, TheTableGivesTheMachineItsOwnLinesAndAWheelTheArrowsFit)
{
    EXPECT_EQ(table.minBet % static_cast<int>(table.lines.size()), 0);
    EXPECT_NE(table.lines.size(), 25u); // not Ruby Crown's count
    EXPECT_EQ(mill.segments.size(), 12u);
    EXPECT_EQ(mill.arrows, 4);
    EXPECT_EQ(mill.segments[4], Type::MillArrow_1);
    EXPECT_EQ(mill.segments[7], Type::MillSpins_1);
}

TEST_F(LuckyFarmMillTest, TheStopRuleLeavesArrowZeroOverTheChosenSegmentAndTheOthersThreeOnWithOneWrap)
{
    BuildFarm();
    game->Appear({1, 3, 0}); // every arrow shown
    const int n = static_cast<int>(wheel->rewards.size());
    for (int k = 0; k < n; ++k) {
        SCOPED_TRACE("segment " + std::to_string(k));
        StopAt(k);
        const float target = wheel->RandomAngle();
        ASSERT_EQ(wheel->stopIdx(), k);
        EXPECT_GE(target, 1808.0f);
        EXPECT_LT(target, 1808.0f + 360.0f);
        wheel->transform()->localEulerAngles({0, 0, target});
        for (int i = 0; i < static_cast<int>(wheel->arrows.size()); ++i) {
            EXPECT_EQ(SegmentUnder(wheel->arrows[static_cast<std::size_t>(i)].get()), (k + 3 * i) % n) << "arrow " << i;
            EXPECT_EQ(wheel->GetNextRewardForArrowIndex(k, i), wheel->rewards[static_cast<std::size_t>((k + 3 * i) % n)].get());
        }
        // Arrow 0 stands right over the segment, not merely nearest to it.
        EXPECT_LT(AngleBetween(DirectionOf(wheel->arrows[0]->transform()), DirectionOf(wheel->rewards[static_cast<std::size_t>(k)]->transform())), 0.5f);
    }
}

TEST_F(LuckyFarmMillTest, EverySpinTurnsTheHubFiveTimesForwardsAndStopsWhereTheRuleSays)
{
    BuildFarm();
    game->Appear({2, 0, 5});
    for (int k : {7, 2}) {
        const float before = wheel->transform()->localEulerAngles().z;
        SpinMill(k);
        const float after = wheel->transform()->localEulerAngles().z;
        EXPECT_GE(after - std::fmod(before, 360.0f), 1800.0f - 360.0f);
        EXPECT_GE(after, 1808.0f);
        EXPECT_EQ(SegmentUnder(wheel->arrows[0].get()), k);
    }
}

TEST_F(LuckyFarmMillTest, LuckyFarmScatterTableSixOrMoreCountAsFive)
{
    EXPECT_EQ(RCLFReels::SettingsForScatter(2), RCLFBonusGameSettings::Zero());
    EXPECT_EQ(RCLFReels::SettingsForScatter(3), RCLFBonusGameSettings(3, 0, 5));
    EXPECT_EQ(RCLFReels::SettingsForScatter(4), RCLFBonusGameSettings(4, 0, 7));
    EXPECT_EQ(RCLFReels::SettingsForScatter(5), RCLFBonusGameSettings(5, 0, 10));
    EXPECT_EQ(RCLFReels::SettingsForScatter(6), RCLFBonusGameSettings(5, 0, 10));
}

TEST_F(LuckyFarmMillTest, AScriptedMillRunsFromThreeScattersToFreeGamesWithTheExpandingWild)
{
    RCLFReels* reels = BuildFarm();
    RCLFBGStartAlert* start = bonus.startAlert;
    RCLFBSWinAlert* winAlert = bonus.winAlert;

    // Three scatters: the start alert opens with 3 mill spins and 5 free spins.
    reels->Spin();
    for (int frame = 0; frame < 15 * 60 && !start->active(); ++frame)
        Step();
    ASSERT_TRUE(start->active());
    EXPECT_EQ(start->settings, RCLFBonusGameSettings(3, 0, 5));
    const float pending = bottom->win();
    ASSERT_GT(pending, 0); // the triggering spin's line win waits
    const float bankBefore = bank->bank();

    Click(ButtonOf(start, "BoardHolder/Board/Layout/Start"));
    Click(ButtonOf(start, "BoardHolder/Board/Layout/Start")); // a second press starts nothing more
    Play(0.5);
    EXPECT_FALSE(start->active());
    EXPECT_TRUE(game->active());
    EXPECT_EQ(game->millSpins(), 3);
    EXPECT_EQ(game->freeSpins(), 5);
    EXPECT_EQ(TextOf(game->millSpinLabel), "Mill \nSpins: 3");
    EXPECT_EQ(TextOf(game->millArrowsLabel), "Mill \nArrows: 1");
    EXPECT_EQ(ShownArrows(), 1);
    // The multiplier starts at 1 and its display stays hidden until one is won.
    EXPECT_EQ(game->multiplier(), 1);
    EXPECT_FALSE(Shown(game->multilierEnable));

    SpinMill(2); // Multiplier_1
    EXPECT_EQ(game->multiplier(), 2);
    EXPECT_EQ(TextOf(game->multiplierLabel), "X2");
    EXPECT_TRUE(Shown(game->multilierEnable));

    StopAt(9); // ExpandWild; pressed twice, spun once
    Click(ButtonOf(game, "Spin"));
    Click(ButtonOf(game, "Spin"));
    EXPECT_EQ(game->millSpins(), 1);
    Play(RCLFBGMill::SpinSeconds + 0.05);
    EXPECT_TRUE(game->expandWild());
    EXPECT_FALSE(reels->expandWild()) << "the free games take it when the win alert is collected";

    SpinMill(4); // the last spin: MillArrow_1 under the only arrow pays the next position, MillSpins_1
    EXPECT_EQ(game->millArrows(), 1);
    EXPECT_EQ(ShownArrows(), 2);
    EXPECT_EQ(game->millSpins(), 1);
    Play(1.5);
    EXPECT_FALSE(winAlert->active()); // the game goes on

    SpinMill(10); // Coins_500 and, past the last segment, FreeSpins_2
    EXPECT_EQ(game->coins(), 500);
    EXPECT_EQ(game->freeSpins(), 7);
    EXPECT_FALSE(winAlert->active());
    Play(1.0);
    ASSERT_TRUE(winAlert->active());
    Play(0.5);
    EXPECT_FALSE(game->active());
    EXPECT_FLOAT_EQ(winAlert->reward(), 500);
    RCLFBGAlertBoard* board = winAlert->boardScript.get();
    EXPECT_EQ(TextOf(board->multiplierLabel), "X2");
    EXPECT_EQ(TextOf(board->freeSpinsLabel), "7");
    EXPECT_TRUE(Shown(board->expandWildObject));
    EXPECT_FLOAT_EQ(bank->bank(), bankBefore);

    // Collect: the pending line win once and the bonus coins; the free games take the totals.
    Force(reels, {"A", "A", "W", "C", "C"});
    Click(ButtonOf(winAlert, "BoardHolder/Board/Layout/Collect"));
    Click(ButtonOf(winAlert, "BoardHolder/Board/Layout/Collect"));
    EXPECT_FLOAT_EQ(bank->bank(), bankBefore + pending + 500);
    EXPECT_FLOAT_EQ(bottom->win(), 0);
    ASSERT_TRUE(reels->freeGame());
    auto* panel = static_cast<RCLFFreeGamePanel*>(freePanel);
    EXPECT_EQ(panel->freeSpins(), 7);
    EXPECT_EQ(panel->multiplier(), 2);
    EXPECT_EQ(panel->totalBet(), bottom->totalBet());
    Play(0.5);
    // Reset: the board and the bonus totals are empty; the free games have the expanding wild.
    EXPECT_EQ(board->multiplier(), 0);
    EXPECT_FALSE(Shown(board->expandWildObject));
    EXPECT_EQ(game->coins(), 0);
    EXPECT_EQ(game->multiplier(), 0);
    EXPECT_EQ(game->freeSpins(), 0);
    EXPECT_FALSE(game->expandWild());
    EXPECT_EQ(ShownArrows(), 1);
    EXPECT_TRUE(reels->expandWild());

    // Every free spin runs the expanding-wild step: column 2's wild covers the column.
    std::set<int> expanded;
    for (int frame = 0; frame < 120 * 60 && reels->freeGame(); ++frame) {
        Step();
        if (reels->CellToSymbol({2, 0})->replacement)
            expanded.insert(panel->freeSpins());
    }
    EXPECT_FALSE(reels->freeGame());
    EXPECT_EQ(expanded.size(), 7u);
    EXPECT_FALSE(reels->expandWild());
    EXPECT_TRUE(rewardAlert->active());
    EXPECT_GT(rewardAlert->reward(), 0);
    EXPECT_FLOAT_EQ(bank->bank(), bankBefore + pending + 500);
}

TEST_F(LuckyFarmMillTest, WithEveryArrowShownAMillArrowAddsNoMoreAndTheScanWrapsOnce)
{
    BuildFarm();
    game->Appear({1, 3, 0});
    EXPECT_EQ(ShownArrows(), 4);
    EXPECT_EQ(TextOf(game->millArrowsLabel), "Mill \nArrows: 4");
    std::vector<Type> paid;
    const auto token = wheel->RotatetionEnded.Subscribe([&](const std::vector<RCLFBGReward*>& rewards) {
        for (const RCLFBGReward* r : rewards)
            paid.push_back(r->type);
    });
    SpinMill(4);
    wheel->RotatetionEnded.Unsubscribe(token);
    EXPECT_EQ(paid, (std::vector<Type>{Type::MillArrow_1, Type::MillSpins_1, Type::Coins_500, Type::FreeSpins_2}));
    EXPECT_EQ(game->millArrows(), 3);
    EXPECT_EQ(game->millSpins(), 1);
    EXPECT_EQ(game->coins(), 500);
    EXPECT_EQ(game->freeSpins(), 2);
}

TEST_F(LuckyFarmMillTest, ABonusThatWonNoMultiplierPlaysItsFreeGamesAtOne)
{
    RCLFReels* reels = BuildFarm();
    game->Appear({1, 0, 5});
    SpinMill(0); // Coins_500
    Play(1.5);
    ASSERT_TRUE(bonus.winAlert->active());
    // The panel never showed a multiplier; the board shows the 1 the free games play at.
    EXPECT_FALSE(Shown(game->multilierEnable));
    EXPECT_EQ(TextOf(bonus.winAlert->boardScript->multiplierLabel), "X1");
    bonus.winAlert->OnCollect();
    auto* panel = static_cast<RCLFFreeGamePanel*>(freePanel);
    EXPECT_EQ(panel->multiplier(), 1);
    panel->SetWin(40);
    EXPECT_FLOAT_EQ(panel->win(), 40);
    EXPECT_TRUE(reels->freeGame());
}

TEST_F(LuckyFarmMillTest, LeavingDuringTheBonusPaysTheMillCoinsShownSoFar)
{
    BuildFarm({"C", "C", "C", "C", "C"});
    game->Appear({3, 0, 5});
    SpinMill(10); // Coins_500
    const float coins = settings->coins();
    engine::Object::Destroy(bank->transform()->root()->gameObject());
    Step();
    EXPECT_FLOAT_EQ(settings->coins(), coins + 500);
}

} // namespace
