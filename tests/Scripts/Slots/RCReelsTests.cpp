// The reel set on a small real machine: building, one spin's timing and coin flow, auto-spin,
// free games, expanding wilds, and what leaving the machine pays.

#include "Scripts/Slots/SlotMachineFixture.h"

#include "engine/device/PlayerPrefs.h"

#include "Bonus/RCRCGamble.h"
#include "Bonus/RCZLGambleContent.h"

#include "engine/ui/CanvasGroup.h"

#include <cmath>

namespace {

// One letter per column, so a line reads A, B, A, B, A whatever rows it crosses. The run from the
// left is a single A, which pays nothing.
const std::array<std::string, 5> NoWin{"A", "B", "A", "B", "A"};
// Each of the five lines holds five A, the largest A prize, again whatever the rows.
const std::array<std::string, 5> AllA{"A", "A", "A", "A", "A"};

// The least a gamble needs to open and deal: blank cards on a deal with its canvas group.
template <typename Gamble> Gamble* BareGamble(RCBottomPanel* bottom)
{
    const engine::Prefab card = engine::Prefab::WithData(
        "Card", RCCardTemplateData{{10, 10}}, [](const RCCardTemplateData&, engine::Transform* parent) {
            auto* rect = engine::RectTransform::Create("Card", parent);
            rect->gameObject()->AddComponent<engine::Image>();
            rect->gameObject()->AddComponent<engine::Button>();
            rect->gameObject()->AddComponent<RCCard>();
            return rect->gameObject();
        });
    auto* object = engine::RectTransform::Create("Gamble", nullptr)->gameObject();
    auto* gamble = object->AddComponent<Gamble>();
    gamble->canvas = object->AddComponent<engine::CanvasGroup>();
    gamble->bottomPanel = bottom;
    gamble->contentPrefab = engine::Prefab("Deal", [card](engine::Transform* parent) {
        auto* rect = engine::RectTransform::Create("Deal", parent);
        rect->gameObject()->AddComponent<engine::CanvasGroup>();
        rect->gameObject()->AddComponent<RCZLGambleContent>()->cardPrefab = card;
        return rect->gameObject();
    });
    return gamble;
}

} // namespace

using ReelSetTest = SlotMachineTest;

// Checks the built hierarchy. Reels are siblings in reverse order, column 4 first and column 0
// fifth, and the "Line" child that was there before them ends up last, so it is drawn over them.
TEST_F(ReelSetTest, BuildsFiveColumnsDrawnBelowTheSceneChildrenWithViewsOnTheirRows)
{
    RCReels* reels = Build(1000, {"ABC", "ABC", "ABC", "ABC", "ABC"});
    engine::Transform* set = reels->transform();
    ASSERT_EQ(set->childCount(), 6);
    for (int place = 0; place < 5; ++place)
        EXPECT_EQ(set->GetChild(place)->gameObject(), reels->reels[static_cast<std::size_t>(4 - place)]->gameObject());
    EXPECT_EQ(set->GetChild(5)->gameObject()->name(), "Line");
    EXPECT_EQ(reels->tileSize(), engine::Vector2(100, 100));
    for (int c = 0; c < 5; ++c) {
        EXPECT_FLOAT_EQ(reels->reels[static_cast<std::size_t>(c)]->transform()->localPosition().x, 50 + 100 * c);
        // Four views for three visible rows: row 3 is centred at y 350, above the set's height of
        // 300.
        for (int row = 0; row < 4; ++row) {
            RCSymbol* view = reels->CellToSymbol({c, row});
            EXPECT_EQ(view->cell, RCCell(c, row));
            EXPECT_FLOAT_EQ(view->transform()->localPosition().y, 50 + 100 * row);
        }
    }
    EXPECT_TRUE(reels->enable());
    EXPECT_THROW(reels->CellToSymbol({5, 0}), std::out_of_range);
}

// Follows one spin through its stops: at 2.55 s only column 0 has stopped, at 2.85 s column 4
// still turns, and at 2.95 s all are done. The reel set is enabled again only with the last stop.
TEST_F(ReelSetTest, ASpinStopsLeftToRightAfterTwoPointNineSecondsWithEveryViewBackOnItsRow)
{
    RCReels* reels = Build(1000, {"ABC", "ABC", "ABC", "ABC", "ABC"});
    reels->Spin();
    EXPECT_FALSE(reels->enable());
    EXPECT_EQ(Plays("spin_start"), 1);
    EXPECT_EQ(Plays("reel_spin"), 1);
    // Column c stops at 2.5 + 0.1 c s.
    Play(2.55);
    EXPECT_FALSE(reels->reels[0]->spinning());
    EXPECT_TRUE(reels->reels[1]->spinning());
    EXPECT_EQ(Plays("reel_stop"), 1);
    Play(0.3);
    EXPECT_TRUE(reels->reels[4]->spinning());
    EXPECT_FALSE(reels->enable());
    Play(0.1);
    EXPECT_FALSE(reels->reels[4]->spinning());
    EXPECT_EQ(Plays("reel_stop"), 5);
    EXPECT_EQ(Plays("spin_stop"), 1);
    EXPECT_TRUE(reels->enable());
    for (int c = 0; c < 5; ++c)
        for (int row = 0; row < 4; ++row) {
            RCSymbol* view = reels->CellToSymbol({c, row});
            EXPECT_EQ(view->cell, RCCell(c, row));
            EXPECT_NEAR(view->transform()->localPosition().y, 50 + 100 * row, 1e-3);
        }
}

// The machine is built with one order of letters and forced to the reverse before the spin. Column
// 0 can then show scatters only if the spin draws from the generator set last.
TEST_F(ReelSetTest, TheLastPassDrawsTheOutcomeFromTheColumnsOwnEntries)
{
    RCReels* reels = Build(1000, {"A", "B", "C", "W", "S"});
    Force(reels, {"S", "W", "C", "B", "A"});
    reels->Spin();
    Play(3.0);
    const RCSymbolGrid grid = reels->Grid();
    for (int row = 0; row < 3; ++row) {
        EXPECT_EQ(grid[RCCell(0, row)], RCSymbolType::SymbolScatter);
        EXPECT_EQ(grid[RCCell(4, row)], RCSymbolType::Symbol_3);
    }
}

// The outcome is drawn when the spin starts; stopping at once lands on it and the spin goes on
// to its evaluation and win as a full scroll would.
TEST_F(ReelSetTest, ASpinDecidesItsOutcomeAtTheStartAndStopNowLandsOnIt)
{
    RCReels* reels = Build(1000, {"AB", "AB", "AB", "AB", "AB"});
    for (int round = 0; round < 6; ++round) {
        SCOPED_TRACE(round);
        const float before = bank->bank();
        reels->Spin();
        const RCSymbolGrid decided = reels->outcome();
        Play(round % 2 ? 0.5 : 0.05);
        reels->StopNow();
        EXPECT_EQ(reels->Grid().types, decided.types);
        EXPECT_TRUE(reels->enable());
        for (int c = 0; c < 5; ++c) {
            EXPECT_FALSE(reels->reels[static_cast<std::size_t>(c)]->spinning());
            for (int row = 0; row < 4; ++row)
                EXPECT_NEAR(reels->CellToSymbol({c, row})->transform()->localPosition().y, 50 + 100 * row, 1e-3);
        }
        RCGridResult result;
        reels->evaluator().Evaluate(decided, false, result);
        EXPECT_FLOAT_EQ(bottom->win(), RCGridEvaluator::WinAmount(result, 5));
        // Nothing more happens when the scroll would have ended.
        Play(3.0);
        EXPECT_EQ(reels->Grid().types, decided.types);
        EXPECT_EQ(Plays("spin_stop"), round + 1);
        EXPECT_EQ(Plays("reel_stop"), 5 * (round + 1));
        bottom->CreditWin(bank);
        EXPECT_FLOAT_EQ(bank->bank(), before - 25 + RCGridEvaluator::WinAmount(result, 5));
    }
}

// Spin pressed while the reels turn stops them at once on the decided outcome, in the base game
// and in free games; the button is live only while they turn. Under auto-spin the press ends
// auto-spin and stops the spin under way, while the release of the hold that started auto-spin
// leaves its first spin turning.
TEST_F(ReelSetTest, PressingSpinWhileTheReelsTurnStopsThemAtOnce)
{
    RCReels* reels = Build(1000, NoWin);
    auto* hold = reels->GetComponent<RCReelAutoSpin>();
    const auto landsAtOnce = [&](const char* when) {
        SCOPED_TRACE(when);
        EXPECT_TRUE(reels->turning());
        EXPECT_TRUE(spinButton->interactable()) << "the press must reach the button";
        const RCSymbolGrid decided = reels->outcome();
        const int starts = Plays("spin_start");
        reels->OnSpinPressed();
        EXPECT_FALSE(reels->turning());
        EXPECT_EQ(reels->Grid().types, decided.types);
        EXPECT_EQ(Plays("spin_stop"), starts);
        EXPECT_EQ(Plays("spin_start"), starts) << "a stop is not a new spin";
    };

    reels->OnSpinPressed();
    Play(0.3);
    landsAtOnce("base game");
    EXPECT_FLOAT_EQ(bank->bank(), 975);
    EXPECT_TRUE(reels->enable());

    hold->OnSpinDown();
    Play(1.2);
    ASSERT_TRUE(reels->autoSpin());
    hold->OnSpinUp();
    reels->OnSpinPressed(); // the release of that hold
    EXPECT_TRUE(reels->turning());
    Play(0.2);
    hold->OnSpinDown();
    EXPECT_FALSE(reels->autoSpin());
    hold->OnSpinUp();
    landsAtOnce("auto-spin");
    Play(6.0);
    EXPECT_EQ(Plays("spin_start"), 2) << "no spin follows";
    EXPECT_FLOAT_EQ(bank->bank(), 950);

    reels->freeGame(true);
    freePanel->freeSpins(1);
    EXPECT_FALSE(spinButton->interactable());
    Play(1.2);
    landsAtOnce("free games");
    EXPECT_FLOAT_EQ(bank->bank(), 950);
}

// The turbo switch shortens the spin to about a second; it is off when the stored preference is
// missing or anything but on.
TEST_F(ReelSetTest, TurboSpinsLandInAboutASecond)
{
    RCReels* reels = Build(1000, NoWin);
    for (const char* stored : {"", "2", "yes"}) {
        SCOPED_TRACE(stored);
        if (*stored)
            engine::PlayerPrefs::SetString(RCGameSettings::TurboKey, stored);
        EXPECT_FALSE(settings->turbo());
    }
    engine::PlayerPrefs::SetInt(RCGameSettings::TurboKey, 2);
    EXPECT_FALSE(settings->turbo());
    settings->turbo(true);
    reels->Spin();
    Play(1.05);
    EXPECT_FALSE(reels->turning());
    EXPECT_TRUE(reels->enable());
    settings->turbo(false);
    reels->Spin();
    Play(1.05);
    EXPECT_TRUE(reels->turning());
}

// The coin flow of one base-game spin, row by row.
TEST_F(ReelSetTest, CoinFlowOfBaseGameSpins)
{
    struct Case {
        const char* name;
        float coins;
        float pending;
        bool spins;
        // Bank right after the press, before the reels stop: coins + pending, less the bet of 25
        // if the spin starts. For 10 and 20 that is 5; for 2 and 20 it is 22, too few, so nothing
        // is taken.
        float bankAfterSpin;
    };
    const Case cases[] = {
        {"bet is taken", 100, 0, true, 75},
        {"bank exactly the bet", 25, 0, true, 0},
        {"pending win pays for the spin", 10, 20, true, 5},
        {"too few coins", 10, 0, false, 10},
        {"too few even with the pending win, which is still credited once", 2, 20, false, 22},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All rows share one test object, so the engine and settings are rebuilt by hand;
        // otherwise coins, sound counts and store openings would carry over from the row before.
        TearDown();
        SetUp();
        RCReels* reels = Build(c.coins, NoWin);
        bottom->win(c.pending);
        reels->Spin();
        EXPECT_FLOAT_EQ(bank->bank(), c.bankAfterSpin);
        // The stored coins follow the bank at once, without waiting for the spin to end.
        EXPECT_FLOAT_EQ(settings->coins(), c.bankAfterSpin);
        EXPECT_FLOAT_EQ(bottom->win(), 0);
        EXPECT_EQ(reels->enable(), !c.spins);
        EXPECT_EQ(store->opened, c.spins ? 0 : 1);
        EXPECT_EQ(Plays("spin_start"), c.spins ? 1 : 0);
        // A second press credits nothing again.
        Play(3.0);
        if (!c.spins) {
            // The pending win was set to 0 by the first press, so pressing again leaves the bank
            // as it is.
            reels->Spin();
            EXPECT_FLOAT_EQ(bank->bank(), c.bankAfterSpin);
        }
    }
}

// The whole bet of 27 leaves the bank although only 5 x 5 = 25 counts towards the prize. The win
// of 500 sits in the bottom panel until the next press moves it to the bank and takes the next
// bet: 973 + 500 - 27 = 1446.
TEST_F(ReelSetTest, AWinStaysPendingUntilTheNextSpinAndTheRemainderOfTheBetIsNotPlayed)
{
    // 27 on 5 lines plays 5 a line; five A on every line pays 20 line bets each.
    RCReels* reels = Build(1000, AllA, 27);
    reels->Spin();
    Play(3.0);
    EXPECT_FLOAT_EQ(bank->bank(), 973);
    EXPECT_FLOAT_EQ(bottom->win(), 5 * 20 * 5);
    EXPECT_EQ(Plays("Win_1"), 1);
    Force(reels, NoWin);
    reels->Spin();
    EXPECT_FLOAT_EQ(bank->bank(), 973 + 500 - 27);
    EXPECT_FLOAT_EQ(bottom->win(), 0);
}

// Drives the button handler directly, with Play between down and up as the time the button is
// held. The checks at 1.05 s and 1.15 s enclose the threshold of 1.1 s.
TEST_F(ReelSetTest, HoldingTheSpinButtonStartsAutoSpinWhichRepeatsUntilPressedAgain)
{
    auto* reels = Build(1000, NoWin);
    auto* hold = reels->GetComponent<RCReelAutoSpin>();
    // A short press never starts it.
    hold->OnSpinDown();
    Play(1.0);
    hold->OnSpinUp();
    Play(0.5);
    EXPECT_FALSE(reels->autoSpin());
    // Holding past 1.1 s starts it before the release, with one spin at once.
    hold->OnSpinDown();
    Play(1.05);
    EXPECT_FALSE(reels->autoSpin());
    Play(0.1);
    EXPECT_TRUE(reels->autoSpin());
    EXPECT_EQ(Plays("spin_start"), 1);
    hold->OnSpinUp();
    // A spin that pays nothing is followed at once by the next.
    Play(3.0);
    EXPECT_EQ(Plays("spin_start"), 2);
    // Pressing again ends it at the press; the spin under way finishes and none follows.
    hold->OnSpinDown();
    EXPECT_FALSE(reels->autoSpin());
    hold->OnSpinUp();
    // Six seconds would be enough for further spins of 2.9 s each, so a count still at 2 shows
    // that auto-spin really ended.
    Play(6.0);
    EXPECT_EQ(Plays("spin_start"), 2);
}

// Each case needs its own machine, hence the TearDown and SetUp between the blocks.
TEST_F(ReelSetTest, AutoSpinAlsoEndsWhenCoinsRunShortAndWhenABonusStarts)
{
    {
        SCOPED_TRACE("coins run short at the next spin");
        auto* reels = Build(60, NoWin);
        reels->SetAutoSpin(true);
        // Two spins take 60 down to 10 by about 2.9 s. The third attempt near 5.8 s finds less
        // than 25, opens the store and ends auto-spin.
        Play(6.5);
        EXPECT_FALSE(reels->autoSpin());
        EXPECT_EQ(Plays("spin_start"), 2);
        EXPECT_EQ(store->opened, 1);
        EXPECT_FLOAT_EQ(bank->bank(), 10);
    }
    TearDown();
    SetUp();
    {
        SCOPED_TRACE("a scatter result switches it off when it is shown");
        auto* reels = Build(1000, {"S", "S", "S", "B", "A"});
        reels->SetAutoSpin(true);
        Play(3.0);
        EXPECT_FALSE(reels->autoSpin());
        // Waiting far longer than a spin takes shows that auto-spin does not resume by itself.
        Play(10.0);
        EXPECT_EQ(Plays("spin_start"), 1);
    }
}

TEST_F(ReelSetTest, TheBetIsLockedFromThePressOfSpinUntilTheMachineIsIdleAutoSpinIncluded)
{
    auto* reels = Build(1000, NoWin);
    auto locked = [&] { return !betButton->interactable() && bottom->betLocked(); };
    ASSERT_FALSE(locked());
    {
        SCOPED_TRACE("one spin");
        reels->Spin();
        EXPECT_TRUE(locked());
        EXPECT_TRUE(spinButton->interactable()) << "Spin stays live to stop the reels";
        Play(3.0);
        EXPECT_FALSE(locked());
    }
    {
        SCOPED_TRACE("auto-spin: locked between its spins too, with Spin live to end it");
        reels->SetAutoSpin(true);
        for (int i = 0; i < 40; ++i) {
            Play(0.1);
            EXPECT_TRUE(locked());
            EXPECT_TRUE(spinButton->interactable());
        }
        // Ended mid-spin: still locked until that spin has stopped.
        reels->SetAutoSpin(false);
        EXPECT_TRUE(locked());
        Play(3.0);
        EXPECT_FALSE(locked());
        EXPECT_TRUE(spinButton->interactable());
    }
    {
        SCOPED_TRACE("a locked bet ignores the bet actions");
        reels->Spin();
        bottom->OnBetMax();
        bottom->OnChangeMultipiler(1);
        EXPECT_EQ(bottom->totalBet(), 25);
    }
}

TEST_F(ReelSetTest, ASpinThatCannotRunTakesNoBetAndLeavesNothingLocked)
{
    RCReels* reels = Build(1000, NoWin);
    bottom->win(40);
    engine::Object::Destroy(reels->GetComponent<RCReelsAnimation>());
    Step();
    EXPECT_THROW(reels->Spin(), std::logic_error);
    EXPECT_EQ(bank->bank(), 1000) << "no bet taken, the pending win still pending";
    EXPECT_EQ(bottom->win(), 40);
    EXPECT_EQ(settings->coins(), 1000);
    EXPECT_TRUE(reels->enable());
    EXPECT_TRUE(betButton->interactable());
    EXPECT_TRUE(spinButton->interactable());
}

TEST_F(ReelSetTest, AWinIsPaidOnTheBetThatWasChargedWhateverTheBetShowsAtTheStop)
{
    // Five A on every line pay 20 line bets each: 5 lines x 20 x 5 = 500 on a bet of 25.
    for (const bool autoSpin : {false, true}) {
        SCOPED_TRACE(autoSpin ? "under auto-spin" : "one spin");
        TearDown();
        SetUp();
        RCReels* reels = Build(1000, AllA);
        autoSpin ? reels->SetAutoSpin(true) : reels->Spin();
        // However the bet moves under a turning reel (a key, the console), the spin was bought at 25.
        bottom->totalBet(100);
        Play(3.0);
        EXPECT_FLOAT_EQ(bank->bank(), 975);
        EXPECT_FLOAT_EQ(bottom->win(), 500);
        EXPECT_EQ(reels->stakedBet(), 25);
    }
}

TEST_F(ReelSetTest, OpeningTheGambleUnderAutoSpinEndsItOnBothMachinesAndNoSpinChargesUnderIt)
{
    for (const bool zombieland : {true, false}) {
        SCOPED_TRACE(zombieland ? "Zombieland" : "Ruby Crown");
        TearDown();
        SetUp();
        RCZLGamble* gamble = nullptr;
        RCReels* reels = nullptr;
        if (zombieland) {
            reels = Build<RCReels, RCFreeGamePanel, RCZLBottomPanel>(1000, AllA);
            auto* panel = static_cast<RCZLBottomPanel*>(bottom);
            panel->gamble = gamble = BareGamble<RCZLGamble>(panel);
        } else {
            reels = Build<RCReels, RCFreeGamePanel, RCRCBottomPanel>(1000, AllA);
            auto* panel = static_cast<RCRCBottomPanel*>(bottom);
            RCRCGamble* crown = BareGamble<RCRCGamble>(panel);
            panel->gambleGame = crown;
            gamble = crown;
        }
        bottom->reels = reels;
        reels->SetAutoSpin(true);
        Play(3.0);
        ASSERT_FLOAT_EQ(bottom->win(), 500) << "the lines are being shown";
        zombieland ? static_cast<RCZLBottomPanel*>(bottom)->OnGameble() : static_cast<RCRCBottomPanel*>(bottom)->OnGamble();
        EXPECT_FALSE(reels->autoSpin());
        EXPECT_TRUE(gamble->open());
        EXPECT_TRUE(gamble->canvas->blocksRaycasts()) << "from the first frame of the opening";
        Play(20.0);
        EXPECT_EQ(Plays("spin_start"), 1) << "no spin under the open gamble";
        EXPECT_FLOAT_EQ(bank->bank(), 975);
        EXPECT_FLOAT_EQ(gamble->bet(), 500);
    }
}

// Walks through a whole free game of two spins: switching on, a wait of about 1 s, two rounds of
// 2.9 s spin plus 5 s of line display, then switching off. The wins add up in the free-game panel,
// and the bank stays at 0 until the reward of 2 x 500 is collected.
TEST_F(ReelSetTest, FreeGamesSpinForNothingAddUpTheirWinsAndPayThemThroughTheRewardAlert)
{
    auto* reels = Build(0, AllA);
    bool heard = false;
    reels->FreeGameValueChangedEvent.Subscribe([&](bool value) { heard = value; });
    reels->freeGame(true);
    // The spins are granted after the mode is switched on, which works because the first one
    // starts only about 1 s later.
    freePanel->freeSpins(2);
    EXPECT_TRUE(heard);
    EXPECT_FALSE(spinButton->interactable());
    EXPECT_EQ(scrollView->currentPage(), 1);
    Play(0.95);
    EXPECT_EQ(Plays("spin_start"), 0);
    Play(0.1);
    EXPECT_EQ(Plays("spin_start"), 1);
    // A free spin is counted off when it starts, not when it stops.
    EXPECT_EQ(freePanel->freeSpins(), 1);
    // A bank of 0 does not stop free spins; each pays 500 and is shown once (5 lines, 1 s each).
    Play(2.9 + 5.0 + 0.1);
    EXPECT_EQ(Plays("spin_start"), 2);
    EXPECT_FLOAT_EQ(freePanel->win(), 500);
    Play(2.9 + 5.0 + 0.1);
    EXPECT_FALSE(reels->freeGame());
    EXPECT_FALSE(heard);
    EXPECT_TRUE(spinButton->interactable());
    EXPECT_EQ(scrollView->currentPage(), 0);
    EXPECT_FLOAT_EQ(bank->bank(), 0);
    EXPECT_TRUE(rewardAlert->active());
    EXPECT_FLOAT_EQ(rewardAlert->reward(), 1000);
    rewardAlert->OnCollect();
    Play(1.5);
    EXPECT_FLOAT_EQ(bank->bank(), 1000);
}

TEST_F(ReelSetTest, FreeGamesThatWinNothingShowNoRewardAlert)
{
    auto* reels = Build(0, NoWin);
    reels->freeGame(true);
    freePanel->freeSpins(1);
    // 1 s of waiting, one spin, and no time for showing lines, as none of them win.
    Play(1.0 + 3.0 + 0.1);
    EXPECT_FALSE(reels->freeGame());
    EXPECT_FALSE(rewardAlert->active());
    // Switching off a free game that has already ended leaves the base page showing.
    reels->freeGame(false);
    EXPECT_EQ(scrollView->currentPage(), 0);
}

TEST_F(ReelSetTest, ExpandingWildsMoveToTheTopRowGrowAndDelayTheEvaluation)
{
    auto* reels = Build(1000, {"A", "B", "C", "C", "C"});
    reels->expandWild(true);
    auto* expand = reels->GetComponent<RCExpandWild>();
    RCSymbol* wild = reels->CellToSymbol({0, 0});
    RCSymbol* top = reels->CellToSymbol({0, 2});
    wild->SetType(RCSymbolType::SymbolWild);
    reels->CellToSymbol({2, 2})->SetType(RCSymbolType::SymbolWild);
    double evaluatedAt = -1;
    const double start = engine::Time::timeAsDouble();
    expand->CheckExpandWild([&] { evaluatedAt = engine::Time::timeAsDouble() - start; });
    // Two tiles of 100 at 10 units of 100 a second: 0.2 s.
    EXPECT_EQ(reels->CellToSymbol({0, 2}), wild);
    EXPECT_EQ(wild->cell, RCCell(0, 2));
    EXPECT_EQ(top->cell, RCCell(0, 0));
    Play(0.25);
    EXPECT_NEAR(wild->transform()->localPosition().y, 250, 1e-3);
    EXPECT_FALSE(reels->CellToSymbol({0, 1})->replacement);
    // Covered at 0.2 + 0.7 x 0.5 s.
    Play(0.35);
    EXPECT_EQ(reels->CellToSymbol({0, 1})->replacement.get(), wild);
    EXPECT_EQ(reels->CellToSymbol({2, 0})->replacement.get(), reels->CellToSymbol({2, 2}));
    // Every covered cell counts as a wild.
    const RCSymbolGrid grid = reels->Grid();
    for (int column : {0, 2})
        for (int row = 0; row < 3; ++row)
            EXPECT_EQ(grid[RCCell(column, row)], RCSymbolType::SymbolWild) << column << "," << row;
    EXPECT_EQ(grid[RCCell(1, 0)], RCSymbolType::Symbol_4);
    EXPECT_LT(evaluatedAt, 0);
    Play(0.65);
    EXPECT_NEAR(evaluatedAt, 1.2, 0.02);
    // The next spin clears every replacement.
    reels->Spin();
    Play(3.0);
    EXPECT_FALSE(reels->CellToSymbol({0, 1})->replacement);
}

// A grown wild pays as the column of wilds it shows: the middle line's wild makes A A W A A a
// run of five, and the wild of column 4 grown from the bottom row pays the top and bottom lines.
TEST_F(ReelSetTest, TheGrownWildPaysEveryCellItCovers)
{
    auto* reels = Build(1000, {"A", "A", "W", "A", "C"});
    Force(reels, {"A", "A", "B", "A", "C"});
    reels->expandWild(true);
    reels->Spin();
    Play(3.0);
    // Column 4 gets one wild, on its bottom row.
    reels->CellToSymbol({4, 0})->SetType(RCSymbolType::SymbolWild);
    reels->CellToSymbol({2, 1})->SetType(RCSymbolType::SymbolWild);
    reels->GetComponent<RCExpandWild>()->CheckExpandWild([] {});
    Play(1.5);
    RCGridResult result;
    reels->evaluator().Evaluate(reels->Grid(), true, result);
    // A pays 20 for five on the three rows; the V and inverted V run A A W A W too.
    EXPECT_FLOAT_EQ(RCGridEvaluator::WinAmount(result, 1), 5 * 20);
}

// The expanding wild belongs to the free games that won it: they end it, and so does leaving
// the machine, whose next screen (any machine) starts without it.
TEST_F(ReelSetTest, TheExpandingWildEndsWithItsFreeGamesAndWithItsMachine)
{
    {
        auto* reels = Build(1000, NoWin);
        reels->expandWild(true);
        freePanel->freeSpins(1);
        reels->freeGame(true);
        Play(8.0);
        ASSERT_FALSE(reels->freeGame());
        EXPECT_FALSE(reels->expandWild());
        engine::Object::Destroy(reels->transform()->root()->gameObject());
        Step();
    }
    auto* reels = Build(1000, NoWin);
    reels->expandWild(true);
    freePanel->freeSpins(5);
    reels->freeGame(true);
    Play(2.0);
    engine::Object::Destroy(reels->transform()->root()->gameObject());
    Step();
    auto* next = Build(1000, {"W", "B", "C", "C", "C"});
    EXPECT_FALSE(next->expandWild());
    bool evaluated = false;
    next->GetComponent<RCExpandWild>()->CheckExpandWild([&] { evaluated = true; });
    EXPECT_TRUE(evaluated) << "a base spin on the next machine grows no wild";
}

// The column of wilds would qualify, but expandWild is not switched on here. The callback must run
// inside the call itself, as no frame is played.
TEST_F(ReelSetTest, WithoutTheSwitchTheGridIsEvaluatedAtOnce)
{
    auto* reels = Build(1000, {"W", "B", "C", "C", "C"});
    bool evaluated = false;
    reels->GetComponent<RCExpandWild>()->CheckExpandWild([&] { evaluated = true; });
    EXPECT_TRUE(evaluated);
}

// Three ways out, none of which may lose coins: leaving with a pending win gives 100 - 25 + 500 =
// 575, leaving in a free game gives 100 + 500 = 600, and quitting with an open alert gives 100 +
// 300 = 400.
TEST_F(ReelSetTest, LeavingTheMachinePaysThePendingWinAndTheFreeGameTotalSoFar)
{
    {
        auto* reels = Build(100, AllA);
        reels->Spin();
        Play(3.0);
        ASSERT_FLOAT_EQ(bottom->win(), 500);
        engine::Object::Destroy(reels->transform()->root()->gameObject());
        // The payout is checked after one frame, in which the destruction requested above is
        // carried out.
        Step();
        EXPECT_FLOAT_EQ(settings->coins(), 575);
    }
    TearDown();
    SetUp();
    {
        auto* reels = Build(100, AllA);
        reels->freeGame(true);
        freePanel->freeSpins(3);
        // Long enough for the first free spin to land and be credited to the panel, while two more
        // are still due.
        Play(1.0 + 3.0);
        ASSERT_FLOAT_EQ(freePanel->win(), 500);
        engine::Object::Destroy(reels->transform()->root()->gameObject());
        Step();
        EXPECT_FLOAT_EQ(settings->coins(), 600);
    }
    TearDown();
    SetUp();
    {
        auto* reels = Build(100, AllA);
        reels->ShowAlert(300);
        engine::Engine::Reset(); // the game quits with the alert open
        EXPECT_FLOAT_EQ(settings->coins(), 400);
        (void)reels;
    }
}
