// The win presenter on a real machine, and Ruby Crown's bonus through to its free games.

#include "Scripts/Slots/SlotMachineFixture.h"

#include "Slots/RCListNavigation.h"
#include "Slots/RCRCReels.h"

#include "Bonus/RCRCWinAlert.h"

namespace {

// Makes a run over the first `count` cells of a line, whatever the reels show. The payline is
// given the line's address, so callers pass one of the machine's own lines and not a temporary;
// `count` must not exceed the line's cells.
std::shared_ptr<RCPayline> LineRun(const RCLine& line, int count)
{
    auto payline = std::make_shared<RCPayline>(&line);
    for (int j = 0; j < count; ++j)
        payline->AddSymbol(line[j], RCSymbolType::Symbol_3);
    return payline;
}

} // namespace

using PresenterTest = SlotMachineTest;

TEST_F(PresenterTest, TheLineGoesBelowTheColumnsThatHoldTheRunAndAboveTheRest)
{
    RCReels* reels = Build(1000, {"A", "B", "C", "C", "C"});
    auto* presenter = reels->GetComponent<RCReelsAnimation>();
    engine::Transform* set = reels->transform();
    engine::Transform* line = set->Find("Line");
    presenter->SetLineForPayline(*LineRun(reels->lines[0], 2));
    EXPECT_EQ(line->GetSiblingIndex(), 3);
    // Drawn after columns 4, 3, 2 and before 1 and 0.
    EXPECT_EQ(set->GetChild(4)->gameObject(), reels->reels[1]->gameObject());
    presenter->SetLineForPayline(*LineRun(reels->lines[0], 5));
    // A run over all five columns puts the line beneath every one of them.
    EXPECT_EQ(line->GetSiblingIndex(), 0);
    EXPECT_EQ(presenter->line()->color(), engine::Color::white());
}

TEST_F(PresenterTest, WithoutAContinuationTheResultsCycleUntilTheNextSpin)
{
    RCReels* reels = Build(1000, {"A", "B", "C", "C", "C"});
    auto* presenter = reels->GetComponent<RCReelsAnimation>();
    RCReelsAnimation::Paylines results{LineRun(reels->lines[0], 2), LineRun(reels->lines[1], 2)};
    presenter->StartAnimatePlayLines(results, nullptr);
    EXPECT_EQ(presenter->line()->color().a, 1);
    // By 1.55 s the first result's line is hidden, and by 2.05 s the second is showing, so a full
    // turn through both results takes about 4 s.
    Play(1.55);
    EXPECT_EQ(presenter->line()->color().a, 0);
    Play(0.5);
    EXPECT_EQ(presenter->paylines()->idx(), 1);
    EXPECT_EQ(presenter->line()->color().a, 1);
    Play(2.1); // each wait ends on a frame, so the cycle drifts by up to a frame a step
    EXPECT_EQ(presenter->paylines()->idx(), 0);
    // A second start while results are held is ignored; a stop hides the line and lets go.
    presenter->StartAnimatePlayLines({LineRun(reels->lines[2], 2)}, nullptr);
    // Still the two results from the first start, not the single one just passed.
    EXPECT_EQ(presenter->paylines()->size(), 2u);
    presenter->StopAnimatePlayLines();
    EXPECT_FALSE(presenter->holdsResults());
    EXPECT_EQ(presenter->line()->color().a, 0);
    // Longer than a whole cycle, so a wait left running after the stop would show the line again.
    Play(5.0);
    EXPECT_EQ(presenter->line()->color().a, 0);
}

TEST_F(PresenterTest, ASinglePassShowsEachResultForOneSecondThenRunsTheContinuationOnce)
{
    RCReels* reels = Build(1000, {"A", "B", "C", "C", "C"});
    auto* presenter = reels->GetComponent<RCReelsAnimation>();
    int continued = 0;
    presenter->StartAnimatePlayLines({LineRun(reels->lines[0], 2), LineRun(reels->lines[1], 2)}, [&] { ++continued; });
    // Two results of 1 s each end at 2 s, so the checks sit just before and just after that.
    Play(1.95);
    EXPECT_EQ(continued, 0);
    Play(0.1);
    EXPECT_EQ(continued, 1);
    // Finishing the pass doesn't release the results, and the further 5 s show that the
    // continuation isn't run again.
    EXPECT_TRUE(presenter->holdsResults());
    Play(5.0);
    EXPECT_EQ(continued, 1);
}

TEST_F(PresenterTest, AScatterResultStartsTheBonusOnceHoweverOftenItIsShown)
{
    // Records the bonus call in place of playing it, so the presenter can be tested without a
    // bonus game.
    struct CountingReels final : RCReels {
        void BonusGame(int scatterCount) override
        {
            ++bonuses;
            scatters = scatterCount;
        }
        int bonuses = 0;
        int scatters = 0;
    };
    auto* reels = Build<CountingReels>(1000, {"A", "B", "C", "C", "C"});
    auto scatter = std::make_shared<RCScatterPlayLine>();
    for (int c = 0; c < 3; ++c)
        scatter->AddSymbol({c, 0}, RCSymbolType::SymbolScatter);
    reels->GetComponent<RCReelsAnimation>()->StartAnimatePlayLines({scatter}, nullptr);
    // Long enough for a single result, at about 2 s a turn, to come round more than once.
    Play(6.1);
    EXPECT_EQ(reels->bonuses, 1);
    EXPECT_EQ(reels->scatters, 3);
}

TEST(RubyCrownTable, ScatterCountsGiveTheirAwardsAndSixOrMoreCountAsFive)
{
    // Fewer than three scatters give no award. The numbers are free spins, coins and multiplier,
    // in that order.
    EXPECT_EQ(RCRCReels::SettingsForScatter(2), RCRCBonusGameSettings::Zero());
    EXPECT_EQ(RCRCReels::SettingsForScatter(3), RCRCBonusGameSettings(8, 1000, 2));
    EXPECT_EQ(RCRCReels::SettingsForScatter(4), RCRCBonusGameSettings(12, 2500, 3));
    EXPECT_EQ(RCRCReels::SettingsForScatter(5), RCRCBonusGameSettings(15, 5000, 3));
    EXPECT_EQ(RCRCReels::SettingsForScatter(9), RCRCBonusGameSettings(15, 5000, 3));
}

TEST_F(PresenterTest, RubyCrownBonusPaysItsCoinsThenFreeSpinsWithTheMultiplierAndTheTotalAtTheEnd)
{
    // Column 0 holds the only scatters: three, and no line result.
    auto* reels = Build<RCRCReels, RCRCFreeGamePanel>(1000, {"S", "A", "A", "A", "A"});
    auto* alert = Rect("WinAlert", reels->transform()->root())->gameObject()->AddComponentWith<RCRCWinAlert>(
        [&](RCRCWinAlert& a) {
            a.reels = reels;
            a.coinPanel = bank;
        });
    reels->alert = alert;
    bottom->win(40); // a win still pending from before
    // Auto spin starts the paid spin, and the bonus must switch it off again.
    reels->SetAutoSpin(true);
    Play(3.0);
    EXPECT_FALSE(reels->autoSpin());
    ASSERT_TRUE(alert->active());
    EXPECT_FLOAT_EQ(alert->reward(), 1000);
    // The pending 40 reaches the bank and the bet of 25 leaves it: 1015. The bonus coins are not
    // in it until the alert is collected.
    const float afterBet = 1000 + 40 - 25;
    EXPECT_FLOAT_EQ(bank->bank(), afterBet);

    // Set before collecting, because OnCollect starts the free games and they must draw these
    // symbols.
    Force(reels, {"A", "A", "A", "A", "A"});
    alert->OnCollect();
    EXPECT_TRUE(reels->freeGame());
    EXPECT_FLOAT_EQ(bank->bank(), afterBet + 1000);
    // The cast holds because Build was given RCRCFreeGamePanel as its panel type.
    auto* panel = static_cast<RCRCFreeGamePanel*>(freePanel);
    EXPECT_EQ(panel->freeSpins(), 8);
    EXPECT_EQ(panel->multiplier(), 2);
    EXPECT_EQ(panel->totalBet(), 25);
    // Eight spins of 500, doubled: 2.9 s each and 5 results of 1 s, each wait ending on a frame.
    Play(1.0 + 8 * 7.9 - 1);
    EXPECT_TRUE(reels->freeGame());
    // Waits end on whole frames, so the exact end drifts. This steps frame by frame until the free
    // games finish, for at most 360 frames, so a game that never ends fails the next check instead
    // of hanging.
    for (int frame = 0; frame < 6 * 60 && reels->freeGame(); ++frame)
        Step();
    EXPECT_FALSE(reels->freeGame());
    EXPECT_FLOAT_EQ(panel->win(), 8 * 1000);
    EXPECT_TRUE(rewardAlert->active());
    EXPECT_FLOAT_EQ(rewardAlert->reward(), 8000);
    // Free spins cost no bet, and their winnings stay out of the bank until the reward alert is
    // collected: 1015 + 1000 now, 10015 afterwards.
    EXPECT_FLOAT_EQ(bank->bank(), afterBet + 1000);
    rewardAlert->OnCollect();
    EXPECT_FLOAT_EQ(bank->bank(), afterBet + 1000 + 8000);
}
