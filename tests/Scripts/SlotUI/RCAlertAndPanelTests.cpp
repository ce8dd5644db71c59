/*
 * Drives a reward alert and the pausing panels through simulated time, checking labels, bank
 * coins, time scale and sound along the way. A reward goes from AppearWithReward through the
 * ribbon's growth and the count on the label to OnCollect, which pays the bank and fades the alert
 * out. Open panels share one pause of time and sound, so closing, Escape and destruction are tried
 * with another panel open and with none. Two plain tests pin the text of mail links and of the
 * frame-rate display.
 */
#include "Scripts/SlotUI/SlotUITestFixture.h"

#include "SlotUI/RCAlert.h"
#include "SlotUI/RCBankCoinPanel.h"
#include "SlotUI/RCFPSDisplay.h"
#include "SlotUI/RCInfo.h"
#include "SlotUI/RCSettingsPanelSmall.h"

#include "engine/core/Time.h"
#include "engine/device/Input.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"

namespace {

class RCAlertTest : public SlotUITest {
protected:
    void SetUp() override
    {
        SlotUITest::SetUp();
        settings->SetBankOutsidePlay(100);
        auto* root = Sleeping("Alert");
        bank = root->AddComponent<RCBankCoinPanel>();
        alert = root->AddComponent<RCAlertRewardAnim>();
        alert->canvas = root->AddComponent<engine::CanvasGroup>();
        alert->coinPanel = bank;
        alert->rewardLabel = Label("Reward", root->transform());
        alert->ribbon = Rect("Ribbon", root->transform(), {600, 80});
        // The nesting matters: the alert is given just the board, not the two buttons, and has to
        // find them by their place under it.
        auto* board = Rect("Board", root->transform(), {500, 400});
        auto* layout = Rect("Layout", Rect("Sliding", board)); // the first child slides
        share = Rect("Share", layout)->gameObject();
        twice = Rect("Double", layout)->gameObject();
        alert->board = board;
        root->SetActive(true);
    }
    void TearDown() override
    {
        // The hook is static and outlives the fixture; left set, it would still refer to a test's
        // local counter after that test has returned.
        RCAlertRewardAnim::showRewardedVideo = nullptr;
        SlotUITest::TearDown();
    }

    RCBankCoinPanel* bank = nullptr;
    RCAlertRewardAnim* alert = nullptr;
    engine::GameObject* share = nullptr;
    engine::GameObject* twice = nullptr;
};

TEST_F(RCAlertTest, OpeningTwiceRestartsTheCountAndCollectPaysOnce)
{
    EXPECT_FALSE(alert->active());
    EXPECT_FLOAT_EQ(alert->canvas->alpha(), 0) << "closed until opened";
    alert->AppearWithReward(500, nullptr);
    EXPECT_EQ(alert->rewardLabel->text(), "");
    EXPECT_FALSE(share->activeSelf());
    EXPECT_TRUE(twice->activeSelf());
    Step(0.5); // the ribbon has grown: the count starts
    Step(0.5);
    EXPECT_EQ(alert->rewardLabel->text(), "<sprite=0> 250");

    alert->Appear(nullptr);
    EXPECT_EQ(alert->rewardLabel->text(), "") << "a second opening clears the label";
    Step(0.25);
    EXPECT_EQ(alert->rewardLabel->text(), "") << "and the old count does not go on";
    // The new ribbon takes its 0.5 s over two steps, then 0.1 s of the one-second count gives 0.1
    // × 500 = 50. The second Appear names no amount, so the reward of 500 is kept.
    Step(0.25);
    Step(0.1);
    EXPECT_EQ(alert->rewardLabel->text(), "<sprite=0> 50") << "the count starts again at 0";

    // Both presses fall in the same frame, so the first must bar the second at once, before the
    // fade has run: 100 + 500 = 600.
    alert->OnCollect();
    alert->OnCollect();
    EXPECT_FLOAT_EQ(bank->bank(), 600) << "a second press while it fades pays nothing";
    Step(0.4);
    EXPECT_FALSE(alert->active());
    EXPECT_FLOAT_EQ(alert->canvas->alpha(), 0);
}

TEST_F(RCAlertTest, OneWatchedVideoDoublesTheRewardOnce)
{
    alert->AppearWithReward(300, nullptr);
    alert->OnDouble(); // no ads yet: nothing happens
    EXPECT_FLOAT_EQ(alert->reward(), 300);

    int shown = 0;
    // Calls done before it returns, so the reward can be checked right after OnDouble.
    RCAlertRewardAnim::showRewardedVideo = [&](std::function<void(bool)> done) {
        ++shown;
        done(shown == 2); // the first video is skipped
    };
    alert->OnDouble();
    EXPECT_FLOAT_EQ(alert->reward(), 300) << "a skipped video changes nothing";
    alert->OnDouble();
    EXPECT_FLOAT_EQ(alert->reward(), 600);
    EXPECT_TRUE(share->activeSelf());
    EXPECT_FALSE(twice->activeSelf()) << "the double button gives way to share";
    Frames(90);
    EXPECT_EQ(alert->rewardLabel->text(), "<sprite=0> 600");
    alert->OnCollect();
    EXPECT_FLOAT_EQ(bank->bank(), 700);
}

class RCModalPanelTest : public SlotUITest {
protected:
    template <typename T> T* Build(const std::string& name)
    {
        auto* root = Sleeping(name);
        root->AddComponent<engine::Image>();
        root->AddComponent<engine::CanvasGroup>();
        auto* panel = root->AddComponent<T>();
        // One Step(0.4) outlasts this duration and so carries an opening or a closing to its end.
        panel->duration = 0.3f;
        auto* board = Rect("Board", root->transform());
        board->gameObject()->AddComponent<engine::CanvasGroup>();
        panel->board = board->gameObject();
        root->SetActive(true);
        return panel;
    }
};

TEST_F(RCModalPanelTest, AnOpenPanelPausesTheGameAndAnimatesOnRealTime)
{
    auto* info = Build<RCInfo>("Info");
    RCSoundManager::instance->Play("reel_spin");
    info->Appear(0.75f);
    EXPECT_EQ(engine::Time::timeScale(), 0);
    EXPECT_FALSE(RCSoundManager::instance->Find("reel_spin")->isPlaying());
    // The time scale is 0 here, so an animation fed by scaled time would stand still and the board
    // would not reach scale 1.
    Step(0.4);
    EXPECT_FLOAT_EQ(info->board->transform()->localScale().x, 1) << "scaled in with the game paused";
    EXPECT_FLOAT_EQ(info->GetComponent<engine::Image>()->color().a, 0.75f);

    info->OnClose();
    EXPECT_EQ(engine::Time::timeScale(), 0) << "paused until the background has faded";
    Step(0.4);
    EXPECT_EQ(engine::Time::timeScale(), 1);
    EXPECT_TRUE(RCSoundManager::instance->Find("reel_spin")->isPlaying());
    EXPECT_FALSE(info->active());
}

TEST_F(RCModalPanelTest, EscapeClosesTheTopmostAndTimeResumesOnlyWhenTheLastOpenPanelCloses)
{
    auto* first = Build<RCInfo>("First");
    auto* second = Build<RCLFInfo>("Second");
    RCSoundManager::instance->Play("reel_spin");
    first->Appear(0.75f);
    second->Appear(0.75f);
    Step(0.4);
    // The key stays down over a step so that the press is seen. Of the two panels, second was
    // opened last and is the one that closes.
    engine::Input::OnKeyEvent(engine::KeyCode::Escape, true);
    Step(0.4);
    engine::Input::OnKeyEvent(engine::KeyCode::Escape, false);
    EXPECT_FALSE(second->active());
    EXPECT_TRUE(first->active());
    EXPECT_EQ(engine::Time::timeScale(), 0) << "another panel is still open";
    EXPECT_FALSE(RCSoundManager::instance->Find("reel_spin")->isPlaying());

    second->Appear(0.75f);
    // No OnClose here: destruction alone has to take this panel out of the shared pause, without
    // ending the pause that first still holds.
    engine::Object::Destroy(second->gameObject());
    Step();
    EXPECT_EQ(engine::Time::timeScale(), 0) << "a panel destroyed while another is open keeps the pause";

    first->OnClose();
    Step(0.4);
    EXPECT_EQ(engine::Time::timeScale(), 1) << "the last one closed";
    EXPECT_TRUE(RCSoundManager::instance->Find("reel_spin")->isPlaying());

    first->Appear(0.75f);
    engine::Object::Destroy(first->gameObject());
    Step();
    EXPECT_EQ(engine::Time::timeScale(), 1) << "a panel destroyed while open leaves the game running";
}

TEST(RCSettingsPanelSmallMail, EscapesSubjectAndBodyForMailClients)
{
    const std::pair<const char*, const char*> table[] = {
        {"Hi", "Hi"}, {"", ""}, {"a b", "a%20b"}, {"1+1", "1%2B1"}, {"x&y=z?", "x%26y%3Dz%3F"}, {"\xC3\xA9", "%C3%A9"},
    };
    for (auto [text, escaped] : table)
        EXPECT_EQ(RCSettingsPanelSmall::MyEscapeURL(text), escaped) << text;
    // The address keeps its @ unescaped, and an empty body still leaves its body= key in the link.
    EXPECT_EQ(RCSettingsPanelSmall::MailLink("help@studio.test", "Hi", ""), "mailto:help@studio.test?subject=Hi&body=");
    EXPECT_EQ(RCSettingsPanelSmall::MailLink("a@b.test", "Big win", "see you"),
              "mailto:a@b.test?subject=Big%20win&body=see%20you");
}

TEST(RCFPSDisplayText, ShowsMillisecondsAndFrames)
{
    // 0.02 s is 20.0 ms, and 1 / 0.02 gives 50 frames a second.
    EXPECT_EQ(RCFPSDisplay::Text(0.02f), "20.0 ms (50 fps)");
    EXPECT_EQ(RCFPSDisplay::Text(0.1f), "100.0 ms (10 fps)");
}

} // namespace
