/*
 * Runs the bottom bar through its bet, win, gamble and lock rules. Build wires a panel, its bank
 * and its buttons under a sleeping root, then wakes it, so the panel starts from the stored step
 * and the settings already in place. Tests then call the panel's handlers directly and read back
 * the step, the total bet, the labels and the state of the buttons, stepping time by hand where a
 * count or a slide is running. Two tests stand apart: one wires a Zombieland panel itself, the
 * other calls Loaded on bad bet data.
 */
#include "Scripts/SlotUI/SlotUITestFixture.h"

#include "SlotUI/RCBankCoinPanel.h"
#include "SlotUI/RCBottomPanel.h"

#include "engine/tween/Tween.h"

namespace {

class RCBottomPanelTest : public SlotUITest {
protected:
    // A Ruby Crown bar: 25 coins a step, up to step 5, with a bank of 1000.
    RCRCBottomPanel* Build(int storedStep)
    {
        // The stored step and the bank go in before the root wakes, because the panel takes its
        // step from the settings when it loads.
        settings->rubyCrownBetStep(storedStep);
        settings->SetBankOutsidePlay(1000);
        auto* root = Sleeping("Bottom");
        bank = root->AddComponent<RCBankCoinPanel>();
        panel = root->AddComponent<RCRCBottomPanel>();
        panel->minBet = 25;
        panel->maxStep = 5;
        panel->coins = bank;
        panel->betLabel = Label("Bet", root->transform());
        panel->winLabel = Label("Win", root->transform());
        panel->spinButton = ButtonAt("Spin", root->transform());
        gamble = ButtonAt("Gamble", root->transform(), {200, 80});
        gamble->gameObject()->tag("GambleButton");
        // The place the button has on waking is its shown place. With a height of 80 and y at 40,
        // hidden means y = 40 - 80 = -40.
        gamble->transform()->localPosition({10, 40, 0});
        panel->gamble = gamble;
        plus = ButtonAt("Plus", root->transform());
        minus = ButtonAt("Minus", root->transform());
        // Max is only a child of the root and goes into no panel field, unlike plus and minus, yet
        // LockBet is expected to grey it too.
        max = ButtonAt("Max", root->transform());
        panel->betPlus = plus;
        panel->betMinus = minus;
        root->SetActive(true);
        Step(); // Start: Loaded
        return panel;
    }

    RCBankCoinPanel* bank = nullptr;
    RCRCBottomPanel* panel = nullptr;
    engine::Button* gamble = nullptr;
    engine::Button* plus = nullptr;
    engine::Button* minus = nullptr;
    engine::Button* max = nullptr;
};

TEST_F(RCBottomPanelTest, BetStepsStayInRangeAndAreStoredPerTheme)
{
    struct Case {
        const char* name;
        int stored;
        std::vector<int> moves; // +1/-1 for the bet buttons, 0 for bet max
        int step;
        int storedAfter;
    };
    const Case cases[] = {
        {"stored step is used", 3, {}, 3, 3},
        {"a stored step above maxStep is cut, not rewritten", 9, {}, 5, 9},
        {"a damaged stored step below 1 plays at step 1", 0, {}, 1, 0},
        {"minus at step 1 keeps step 1", 1, {-1}, 1, 1},
        {"plus at maxStep keeps maxStep", 5, {+1}, 5, 5},
        {"up and down", 2, {+1, +1, -1}, 3, 3},
        {"bet max", 1, {0}, 5, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Engine::Reset();
        // SetUp's settings belong to the world before the reset, so each case needs a new holder
        // before Build writes through the pointer.
        settings = Spawn<RCGameSettings>("Settings");
        Build(c.stored);
        for (int move : c.moves)
            move == 0 ? panel->OnBetMax() : panel->OnChangeMultipiler(move);
        EXPECT_EQ(panel->step(), c.step);
        // The bet follows the step in play, not the stored one: a stored 9 is cut to 5 and bets
        // 125 while the settings still hold 9.
        EXPECT_EQ(panel->totalBet(), 25 * c.step);
        EXPECT_EQ(settings->rubyCrownBetStep(), c.storedAfter);
        EXPECT_EQ(settings->luckyFarmBetStep(), 1) << "other themes keep their own step";
    }
}

TEST_F(RCBottomPanelTest, TheBetLabelCountsOnlyWhenTheBetChanges)
{
    Build(1);
    // Lets the label settle on the starting bet, so a later tween can only come from a bet change.
    Frames(20);
    EXPECT_EQ(panel->betLabel->text(), "25");
    panel->OnChangeMultipiler(-1);
    EXPECT_FALSE(engine::Tween::IsTweening(panel->betLabel->gameObject())) << "an unchanged bet starts no count";
    panel->OnChangeMultipiler(+1);
    EXPECT_EQ(panel->totalBet(), 50) << "the bet changes at once";
    // The count takes 0.2 s. Halfway from 25 to 50 is 37.5, which the label shows rounded as 38.
    Step(0.1);
    EXPECT_EQ(panel->betLabel->text(), "38") << "halfway from 25 to 50";
    Step(0.1);
    EXPECT_EQ(panel->betLabel->text(), "50");
}

TEST_F(RCBottomPanelTest, AWinShowsTheGambleButtonAndNoWinSlidesItAway)
{
    Build(1);
    EXPECT_FALSE(panel->showGamble());
    EXPECT_FALSE(gamble->interactable());
    EXPECT_FLOAT_EQ(gamble->transform()->localPosition().y, 40 - 80) << "hidden below its place at once";

    panel->win(12);
    EXPECT_EQ(panel->winLabel->text(), "12");
    // The button is live as soon as the win is set, before the slide has moved it.
    EXPECT_TRUE(gamble->interactable());
    Step(0.15);
    // The slide runs from -40 to 40, so its middle is 0.
    EXPECT_NEAR(gamble->transform()->localPosition().y, 0, 0.5f) << "halfway through the 0.3 s slide";
    Step(0.15);
    EXPECT_FLOAT_EQ(gamble->transform()->localPosition().y, 40);

    panel->win(0);
    EXPECT_EQ(panel->winLabel->text(), "0");
    EXPECT_FALSE(gamble->interactable());
    Step(0.3);
    EXPECT_FLOAT_EQ(gamble->transform()->localPosition().y, -40);
    panel->win(0);
    EXPECT_FALSE(engine::Tween::IsTweening(gamble->gameObject())) << "the same visibility again does nothing";
}

TEST_F(RCBottomPanelTest, SetEnableLeavesTheGambleButtonAloneAndCanSpinReadsTheBank)
{
    Build(4); // bet 100
    EXPECT_TRUE(plus->interactable()) << "the buttons start live";
    panel->SetEnable(false);
    EXPECT_FALSE(plus->interactable());
    EXPECT_FALSE(panel->spinButton->interactable());
    EXPECT_FALSE(gamble->interactable()) << "hidden, so not interactable, but untouched by SetEnable";
    // The win makes the gamble button live. Switching the bar on and off again must leave it so,
    // which shows that SetEnable skips it in both directions.
    panel->win(5);
    panel->SetEnable(true);
    panel->SetEnable(false);
    EXPECT_TRUE(gamble->interactable());

    settings->SetBankOutsidePlay(100);
    EXPECT_TRUE(panel->CanSpin()) << "exactly the bet is enough";
    settings->SetBankOutsidePlay(99);
    EXPECT_FALSE(panel->CanSpin());
}

TEST_F(RCBottomPanelTest, MinusAndPlusAreGreyedAtTheirEndsAndTheLockGreysEveryBetButtonButSpin)
{
    struct Case {
        const char* name;
        int stored;
        std::vector<int> moves; // +1/-1 for the bet buttons, 0 for bet max
        bool minusLive, plusLive;
    };
    const Case cases[] = {
        {"at step 1", 1, {}, false, true},
        {"between the ends", 3, {}, true, true},
        {"at the top", 5, {}, true, false},
        {"plus to the top", 4, {+1}, true, false},
        {"minus to the bottom", 2, {-1}, false, true},
        {"bet max", 1, {0}, true, false},
        {"back down from the top", 5, {-1}, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Engine::Reset();
        settings = Spawn<RCGameSettings>("Settings");
        Build(c.stored);
        for (int move : c.moves)
            move == 0 ? panel->OnBetMax() : panel->OnChangeMultipiler(move);
        EXPECT_EQ(minus->interactable(), c.minusLive);
        EXPECT_EQ(plus->interactable(), c.plusLive);
        EXPECT_TRUE(max->interactable());

        panel->LockBet(true);
        for (engine::Button* b : {minus, plus, max})
            EXPECT_FALSE(b->interactable());
        EXPECT_TRUE(panel->spinButton->interactable()) << "the lock leaves Spin to the machine";
        const int step = panel->step();
        // Moves in a direction that is open when unlocked. At step 5 a plus would be stopped by
        // the range anyway and prove nothing about the lock, so that case tries minus.
        panel->OnChangeMultipiler(c.plusLive ? +1 : -1);
        panel->OnBetMax();
        EXPECT_EQ(panel->step(), step) << "a locked bet does not move";
        panel->LockBet(false);
        // Unlocking brings back the state that fits the step, so a button at its end stays grey
        // instead of every button going live.
        EXPECT_EQ(minus->interactable(), c.minusLive);
        EXPECT_EQ(plus->interactable(), c.plusLive);
    }
}

TEST_F(RCBottomPanelTest, ZombielandEnablesItsGambleButtonOnAWin)
{
    auto* root = Sleeping("Bottom");
    auto* zl = root->AddComponent<RCZLBottomPanel>();
    zl->minBet = 10;
    zl->maxStep = 3;
    auto* button = ButtonAt("Gamble", root->transform());
    // Only the gamble button is wired here, so loading and win must also work without labels, a
    // bank or bet buttons.
    zl->gambleButton = button;
    settings->zombielandBetStep(2);
    root->SetActive(true);
    Step();
    EXPECT_EQ(zl->totalBet(), 20);
    EXPECT_TRUE(button->interactable()) << "the scene's state until the first win write";
    // The button is written only when the win state changes. This first 0 matches the starting
    // false and leaves it live; after the 30 has made the state true, the next 0 is a change and
    // switches it off.
    zl->win(0);
    EXPECT_TRUE(button->interactable()) << "false is the starting value";
    zl->win(30);
    zl->win(0);
    EXPECT_FALSE(button->interactable());
}

TEST_F(RCBottomPanelTest, BetDataThatCannotMakeABetIsRefused)
{
    // Loaded is called directly so that its exception reaches the test.
    auto* panelOnly = Spawn<RCBottomPanel>("Bad", [](RCBottomPanel& p) { p.maxStep = 0; });
    EXPECT_THROW(panelOnly->Loaded(), std::invalid_argument);
    panelOnly->maxStep = 5;
    // The minimum bet itself fits an int, but the bet at the top step does not: 5 * 2^30 is above
    // 2^31 - 1.
    panelOnly->minBet = 1 << 30;
    EXPECT_THROW(panelOnly->Loaded(), std::invalid_argument);
}

} // namespace
