// Alerts take turns: one asked for while another is opening or open waits and opens after it,
// and whatever each holds is paid once, also when the screen goes with alerts still waiting.

#include "Scripts/SlotUI/SlotUITestFixture.h"

#include "Bonus/RCZLGambleAlert.h"
#include "SlotUI/RCAlert.h"
#include "SlotUI/RCBankCoinPanel.h"
#include "SlotUI/RCLevelUpAlert.h"

#include "uikit/BackStack.h"
#include "uikit/PopupQueue.h"

#include "engine/ui/CanvasGroup.h"

namespace {

class AlertTurnTest : public SlotUITest {
protected:
    void SetUp() override
    {
        SlotUITest::SetUp();
        settings->SetBankOutsidePlay(100);
        bank = engine::RectTransform::Create("Bank")->gameObject()->AddComponent<RCBankCoinPanel>();
        payout = Make<RCZLGambleAlert>("Payout");
        levelUp = Make<RCLevelUpAlert>("LevelUp");
    }
    template <typename A> A* Make(const std::string& name)
    {
        auto* root = Sleeping(name);
        auto* alert = root->AddComponent<A>();
        alert->canvas = root->AddComponent<engine::CanvasGroup>();
        alert->coinPanel = bank;
        alert->rewardLabel = Label("Reward", root->transform());
        alert->ribbon = Rect("Ribbon", root->transform(), {600, 80});
        alert->board = Rect("Board", root->transform(), {500, 400});
        root->SetActive(true);
        return alert;
    }
    static bool Shown(const RCAlert* alert) { return alert->active() && alert->canvas->alpha() > 0; }

    RCBankCoinPanel* bank = nullptr;
    RCZLGambleAlert* payout = nullptr;
    RCLevelUpAlert* levelUp = nullptr;
};

TEST_F(AlertTurnTest, ALevelUpDuringAnotherAlertsEntranceWaitsAndEachIsPaidOnce)
{
    payout->Appear(Coins{500});
    Step(0.1); // its ribbon is still growing
    levelUp->Appear(2, nullptr);
    levelUp->Appear(3, nullptr); // a second level-up while the first waits
    EXPECT_TRUE(levelUp->waiting());
    EXPECT_FALSE(Shown(levelUp)) << "never over another alert's entrance";
    EXPECT_EQ(Plays("levelup"), 0) << "nor heard before its turn";
    EXPECT_EQ(levelUp->reward(), RCLevelUpAlert::Reward(2) + RCLevelUpAlert::Reward(3)) << "nothing lost";
    levelUp->OnCollect();
    EXPECT_EQ(bank->bank(), 100) << "a waiting alert cannot be collected";

    Step(1.5);
    EXPECT_TRUE(Shown(payout));
    EXPECT_FALSE(Shown(levelUp));
    payout->OnCollect();
    Step(0.2);
    EXPECT_FALSE(levelUp->active()) << "not over the closing fade either";
    Step(0.25);
    EXPECT_FALSE(payout->active());
    EXPECT_TRUE(Shown(levelUp)) << "its turn once the first has closed";
    EXPECT_EQ(Plays("levelup"), 1);
    EXPECT_TRUE(uikit::PopupQueue::IsShowing(levelUp));

    Step(1.5);
    levelUp->OnCollect();
    Step(1.5);
    EXPECT_EQ(bank->bank(), 100 + 500 + RCLevelUpAlert::Reward(2) + RCLevelUpAlert::Reward(3));
    EXPECT_FALSE(uikit::PopupQueue::anyShowing());
}

// An open alert must be answered: going back stops at it (a machine's Escape used to leave the
// screen from under a win alert), and once it is collected the way back is free again.
TEST_F(AlertTurnTest, AnOpenAlertHoldsTheWayBackUntilItIsAnswered)
{
    int left = 0;
    auto* screen = engine::GameObject::Create("Screen");
    uikit::BackStack::SetSceneBack(screen, [&] { ++left; });
    payout->Appear(Coins{500});
    Step(1.5);
    ASSERT_TRUE(Shown(payout));
    EXPECT_TRUE(uikit::BackStack::IsTop(payout));
    EXPECT_TRUE(uikit::BackStack::Back());
    EXPECT_EQ(left, 0) << "the screen stayed under the alert";
    EXPECT_TRUE(Shown(payout));
    payout->OnCollect();
    Step(1.5);
    EXPECT_FALSE(uikit::BackStack::anyOpen());
    uikit::BackStack::Back();
    EXPECT_EQ(left, 1);
    EXPECT_EQ(bank->bank(), 600);
}

TEST_F(AlertTurnTest, TheScreenGoingMidQueuePaysTheOpenAndTheWaitingAlertOnce)
{
    payout->Appear(Coins{500});
    levelUp->Appear(2, nullptr);
    Step(1.5);
    ASSERT_TRUE(levelUp->waiting());
    engine::Object::Destroy(payout->gameObject());
    engine::Object::Destroy(levelUp->gameObject());
    Step();
    Step();
    EXPECT_EQ(bank->bank(), 100 + 500 + RCLevelUpAlert::Reward(2));
    EXPECT_EQ(uikit::PopupQueue::waitingCount(), 0u);
    EXPECT_FALSE(uikit::PopupQueue::anyShowing());
}

} // namespace
