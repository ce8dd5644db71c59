/*
 * Checks the alert that announces a free-game bonus, together with the small board that shows its
 * multiplier, free spins and wild. The fixture wires a reduced machine of bank, bottom panel,
 * reels, board and alert, and starts the player at 1000 coins. The tests then follow the coins:
 * collecting pays the pending win, switches the reels to free games and pays the bonus, in that
 * order, and leaving with the alert open still pays the bonus.
 */
#include "Scripts/Game/GameTestFixture.h"

#include "Bonus/RCLFBGAlertBoard.h"
#include "Bonus/RCRCWinAlert.h"
#include "Game/RCGameSettings.h"
#include "SlotUI/RCBankCoinPanel.h"
#include "SlotUI/RCBottomPanel.h"
#include "Slots/RCFreeGamePanel.h"
#include "Slots/RCReels.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <string>
#include <vector>

namespace {

class RCRCWinAlertTest : public GameTest {
protected:
    // The base set-up runs first. The settings get their 1000 coins and a frame before the machine
    // exists, so the bank panel finds the balance in place when it starts.
    void SetUp() override
    {
        GameTest::SetUp();
        settings = Spawn<RCGameSettings>("Settings");
        settings->SetBankOutsidePlay(1000);
        Step();

        machine = engine::RectTransform::Create("Machine")->gameObject();
        // The machine stays inactive while it is put together and is switched on only when every
        // reference is set; a part added later must be wired before that point too.
        machine->SetActive(false);
        auto* root = machine->transform();
        bank = machine->AddComponent<RCBankCoinPanel>();
        bottom = machine->AddComponent<RCBottomPanel>();
        bottom->coins = bank;
        reels = machine->AddComponent<RCReels>();
        reels->enabled(false); // no columns here: only the free-game switch is used
        reels->basePanel = bottom;
        reels->freeGamePanel = machine->AddComponent<RCFreeGamePanel>();

        auto* boardObject = engine::RectTransform::Create("Board", root)->gameObject();
        board = boardObject->AddComponent<RCLFBGAlertBoard>();
        board->multiplierObject = engine::RectTransform::Create("Multiplier", boardObject->transform())->gameObject();
        board->multiplierLabel = board->multiplierObject->AddComponent<engine::Text>();
        board->freeSpinsObject = engine::RectTransform::Create("FreeSpins", boardObject->transform())->gameObject();
        board->freeSpinsLabel = board->freeSpinsObject->AddComponent<engine::Text>();
        board->expandWildObject = engine::RectTransform::Create("Wild", boardObject->transform())->gameObject();

        auto* alertObject = engine::RectTransform::Create("WinAlert", root)->gameObject();
        alertObject->AddComponent<engine::Image>();
        alert = alertObject->AddComponent<RCRCWinAlert>();
        alert->canvas = alertObject->AddComponent<engine::CanvasGroup>();
        alert->coinPanel = bank;
        alert->boardScript = board;
        alert->reels = reels;
        machine->SetActive(true);
        Step();
    }

    // Plain pointers that own nothing. The settings are spawned apart from the machine and can
    // still be read after it is destroyed; the others go with it.
    RCGameSettings* settings = nullptr;
    engine::GameObject* machine = nullptr;
    RCBankCoinPanel* bank = nullptr;
    RCBottomPanel* bottom = nullptr;
    RCReels* reels = nullptr;
    RCLFBGAlertBoard* board = nullptr;
    RCRCWinAlert* alert = nullptr;
};

TEST_F(RCRCWinAlertTest, BoardShowsWhatItHasAndStartsEmpty)
{
    // Nothing has been given to the board yet, so all three parts must be hidden. Each value set
    // below shows its own part, the multiplier with an X in front: 3 reads as X3.
    EXPECT_FALSE(board->multiplierObject->activeSelf());
    EXPECT_FALSE(board->freeSpinsObject->activeSelf());
    EXPECT_FALSE(board->expandWildObject->activeSelf());
    board->multiplier(3);
    board->freeSpins(12);
    board->expandWild(true);
    EXPECT_EQ(board->multiplierLabel->text(), "X3");
    EXPECT_EQ(board->freeSpinsLabel->text(), "12");
    EXPECT_TRUE(board->multiplierObject->activeSelf());
    EXPECT_TRUE(board->freeSpinsObject->activeSelf());
    EXPECT_TRUE(board->expandWildObject->activeSelf());
}

TEST_F(RCRCWinAlertTest, CollectCreditsThePendingWinThenStartsFreeGamesThenPaysTheBonusCoins)
{
    bottom->win(75);
    // The three numbers are 8 free spins, 1000 coins and a multiplier of 2, as the checks below
    // show.
    alert->Appear(RCRCBonusGameSettings(8, 1000, 2), nullptr);
    EXPECT_TRUE(alert->active());
    EXPECT_FLOAT_EQ(alert->reward(), 1000);
    EXPECT_EQ(board->multiplierLabel->text(), "X2");
    EXPECT_EQ(board->freeSpinsLabel->text(), "8");
    Step(1.5);

    // Both events write to one list, with the balance at that moment, so the list proves the order
    // and not just the final sum. Subscribing only now keeps earlier changes out of it.
    std::vector<std::string> order;
    reels->FreeGameValueChangedEvent.Subscribe([&](bool on) {
        order.push_back(std::string(on ? "free games" : "base") + " at " + std::to_string(int(bank->bank())));
    });
    bank->bankValueChanged.Subscribe([&](RCBankCoinPanel* b) { order.push_back("bank " + std::to_string(int(b->bank()))); });
    alert->OnCollect();
    alert->OnCollect(); // a second press while it fades pays nothing
    // From 1000, the pending 75 give 1075, free games start at that balance, and the bonus then
    // gives 2075. No Step has run, so all of this happens inside the collect call.
    EXPECT_EQ(order, (std::vector<std::string>{"bank 1075", "free games at 1075", "bank 2075"}));
    EXPECT_TRUE(reels->freeGame());
    EXPECT_FLOAT_EQ(bottom->win(), 0) << "credited once: nothing is left pending for a gamble or the next spin";
    EXPECT_FLOAT_EQ(settings->coins(), 2075);

    // Right after the press the board still shows its values, so it does not go blank while the
    // alert fades; 0.4 s later they are zero and hidden.
    EXPECT_EQ(board->multiplier(), 2) << "the board empties once the alert has closed";
    Step(0.4);
    EXPECT_FALSE(alert->active());
    EXPECT_EQ(board->multiplier(), 0);
    EXPECT_EQ(board->freeSpins(), 0);
    EXPECT_FALSE(board->multiplierObject->activeSelf());
    EXPECT_FALSE(board->freeSpinsObject->activeSelf());
    EXPECT_FALSE(board->expandWild());
}

TEST_F(RCRCWinAlertTest, LeavingWithTheAlertOpenPaysItsCoinsOnce)
{
    alert->Appear(RCRCBonusGameSettings(12, 2500, 3), nullptr);
    // The alert has neither been collected nor had a frame to appear. Its 2500 coins must still be
    // paid on the way out: 1000 + 2500.
    engine::Object::Destroy(machine);
    Step();
    EXPECT_FLOAT_EQ(settings->coins(), 3500);
}

} // namespace
