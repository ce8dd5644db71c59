/*
 * Checks that coins and experience reach the settings record at once while labels, bar and alert
 * catch up over later frames. The bank panel stores a change, announces it and then counts its
 * label up. The experience panel turns points into levels in the record, walks the bar through
 * them and opens the level-up alert, whose reward goes to the bank on collecting or when the alert
 * is destroyed. The panels read the record as they wake, so the tests set coins, level and
 * experience before Build.
 */
#include "Scripts/SlotUI/SlotUITestFixture.h"

#include "SlotUI/RCBankCoinPanel.h"
#include "SlotUI/RCExperiencePanel.h"
#include "SlotUI/RCLevelUpAlert.h"

#include "Game/SaveFile.h"

#include "engine/ui/CanvasGroup.h"

#include <cmath>

namespace {

class RCBankCoinPanelTest : public SlotUITest {
protected:
    RCBankCoinPanel* Build(bool formatText)
    {
        auto* root = Sleeping("Bank");
        auto* panel = root->AddComponent<RCBankCoinPanel>();
        panel->formatText = formatText;
        panel->text = Label("Coins", root->transform());
        // Subscribed before the panel wakes, so the list would also show an announcement made on
        // waking; the first test expects none.
        panel->bankValueChanged.Subscribe([this](RCBankCoinPanel* p) { announced.push_back(p->bank()); });
        root->SetActive(true);
        return panel;
    }
    // The coins in the settings file as a fresh holder would read them.
    float SavedCoins()
    {
        // Flush puts pending changes on disk, and the file is then read directly, so a value held
        // just in memory would not pass.
        settings->Flush();
        return ReadSaveFile(settings->filePath()).coins;
    }

    std::vector<float> announced;
};

TEST_F(RCBankCoinPanelTest, EveryChangeIsSavedThenAnnounced)
{
    settings->SetBankOutsidePlay(2500);
    auto* bank = Build(false);
    EXPECT_EQ(bank->text->text(), "2500.00") << "starts at the record's coins";
    EXPECT_TRUE(bank->Stake(25));
    EXPECT_EQ(bank->text->text(), "2475.00");
    EXPECT_EQ(announced, std::vector<float>{2475});
    EXPECT_FLOAT_EQ(SavedCoins(), 2475);

    bank->Add(CoinSource::LineWins, 25, false);
    bank->AddWithAnimation(CoinSource::Wheel, 100, 1.0f);
    EXPECT_FLOAT_EQ(bank->bank(), 2600) << "an add-style change is stored at once";
    EXPECT_EQ(announced, (std::vector<float>{2475, 2500, 2600}));
    EXPECT_FLOAT_EQ(SavedCoins(), 2600);
    EXPECT_EQ(Plays("slot_coins"), 1);
    // Halfway through the one-second count from 2500 to 2600, while bank() already gives the full
    // 2600.
    Step(0.5);
    EXPECT_EQ(bank->text->text(), "2550.00") << "the label counts up";
    Step(0.5);
    EXPECT_EQ(bank->text->text(), "2600.00");

    EXPECT_FALSE(bank->Stake(2601)) << "a stake the bank cannot cover takes nothing";
    // A negative credit is dropped like the refused stake: no change, no announcement and, as the
    // meters below show, nothing counted.
    bank->Add(CoinSource::LineWins, -5, true);
    EXPECT_EQ(bank->bank(), 2600);
    EXPECT_EQ(announced.size(), 3u);

    const RCMachineMeters total = settings->meters().Total();
    EXPECT_EQ(total.staked, 25);
    EXPECT_EQ(total.Paid(CoinSource::LineWins), 25);
    EXPECT_EQ(total.Paid(CoinSource::Wheel), 100);
    EXPECT_EQ(settings->MetersViolation(), std::nullopt);
}

TEST_F(RCBankCoinPanelTest, AbbreviatedFormatAndCountUpsThatOverlap)
{
    settings->SetBankOutsidePlay(2500);
    auto* bank = Build(true);
    EXPECT_EQ(bank->text->text(), "2.50K");

    // A bet taken while a credit still counts up: the label ends on the bank.
    bank->Add(CoinSource::LineWins, 1000, true);
    Step(0.5);
    // The credit is counting towards 2500 + 1000 = 3500 when the stake makes the bank 3400. Were
    // that count to run on to its own target, the label would end 100 too high.
    EXPECT_TRUE(bank->Stake(100));
    Frames(90);
    EXPECT_EQ(bank->text->text(), bank->Format(3400));

    // A short credit during a long one: the label ends on the bank, not on the first total.
    bank->AddWithAnimation(CoinSource::LineWins, 600, 3.0f);
    Step(0.5);
    // The bank is now 3400 + 600 + 1000 = 5000. The first count aims at 4000 and has 2.5 s left,
    // so it would outlast this one and overwrite the label if it went on.
    bank->AddWithAnimation(CoinSource::LineWins, 1000, 1.0f);
    Frames(240);
    EXPECT_EQ(bank->text->text(), bank->Format(5000));
}

class RCExperiencePanelTest : public SlotUITest {
protected:
    // Curve 10, +10 % a level: levels need 100, 121, 144, 169, ... points.
    void Build()
    {
        auto* root = Sleeping("XP");
        alertObject = Sleeping("LevelUp");
        alert = alertObject->AddComponent<RCLevelUpAlert>();
        alert->canvas = alertObject->AddComponent<engine::CanvasGroup>();
        alert->level = Label("Level", alertObject->transform());
        alert->rewardLabel = Label("Reward", alertObject->transform());
        panel = root->AddComponent<RCExperiencePanel>();
        // These two values give the costs above as a square: level 4 needs (10 × 1.3)² = 169.
        panel->power = 10;
        panel->increasePercent = 0.1f;
        panel->progress = Rect("Progress", root->transform(), {200, 20});
        panel->bar = Rect("Bar", panel->progress->transform());
        panel->bar->Stretch();
        panel->levelText = Label("LevelText", root->transform());
        panel->percentText = Label("Percent", root->transform());
        panel->alert = alert;
        // The alert wakes before the panel, which may find finished levels in the saved record and
        // then needs an alert ready to open.
        alertObject->SetActive(true);
        root->SetActive(true);
    }

    RCExperiencePanel* panel = nullptr;
    RCLevelUpAlert* alert = nullptr;
    engine::GameObject* alertObject = nullptr;
};

TEST_F(RCExperiencePanelTest, ExperienceCrossingSeveralLevelsJumpsTheRecordAndWalksTheBar)
{
    Build();
    EXPECT_EQ(panel->level(), 1);
    EXPECT_FLOAT_EQ(panel->max(), 100);

    panel->AddValue(400, nullptr); // 100 + 121 + 144 finish levels 1 to 3; 35 into level 4
    EXPECT_EQ(settings->level(), 4) << "the stored level jumps at once";
    EXPECT_FLOAT_EQ(settings->xp(), 35);
    EXPECT_FLOAT_EQ(panel->max(), 169);

    std::vector<std::string> shown;
    for (int frame = 0; frame < 70; ++frame) {
        Step();
        // Notes a label just when it changes, so a level that is skipped or shown again would
        // alter the list.
        if (shown.empty() || shown.back() != panel->levelText->text())
            shown.push_back(panel->levelText->text());
        if (frame < 55) {
            EXPECT_FALSE(alert->active()) << "no alert before the walk ends";
        }
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"1", "2", "3", "4"})) << "one level at a time";
    EXPECT_TRUE(alert->active());
    EXPECT_EQ(alert->shownLevel(), 4);
    EXPECT_FLOAT_EQ(alert->reward(), 7040) << "the reward of the final level only";
    EXPECT_EQ(Plays("levelup"), 1);
    EXPECT_EQ(panel->percentText->text(), RCExperiencePanel::PercentText(35.0f / 169));
}

// Spins quicker than the bar's walk (quick stops) cut every walk short: the level one of them
// reached is greeted at the cut, not held back until the player pauses for a whole walk.
TEST_F(RCExperiencePanelTest, AWalkCutShortByTheNextOpensTheAlertAtOnce)
{
    Build();
    panel->AddValue(150, nullptr); // level 2
    Step(0.2);
    EXPECT_FALSE(alert->active());
    for (int spin = 0; spin < 10; ++spin) {
        // Level 2 starts with 50 of its 121 points, and ten spins bring it to 60, so no further
        // level-up can be what opens the alert.
        panel->AddValue(1, nullptr); // cuts the walk, stays in level 2
        Step(0.2);
        EXPECT_TRUE(alert->active()) << "spin " << spin;
    }
    Frames(70);
    EXPECT_EQ(alert->shownLevel(), 2);
    EXPECT_EQ(Plays("levelup"), 1) << "greeted once";
}

TEST_F(RCExperiencePanelTest, ASecondLevelUpWhileTheAlertIsOpenPaysBothRewards)
{
    settings->SetBankOutsidePlay(0);
    Build();
    auto* bank = Sleeping("Bank")->AddComponent<RCBankCoinPanel>();
    bank->gameObject()->SetActive(true);
    alert->coinPanel = bank;
    panel->AddValue(100, nullptr); // level 2: 1760
    Frames(70);
    ASSERT_TRUE(alert->active());
    // Points that exactly fill a level finish it. The rewards are 440 × 2² = 1760 and 440 × 3² =
    // 3960, and the open alert must hold their sum, 5720.
    panel->AddValue(121, nullptr); // level 3: 3960, before the first is collected
    Frames(70);
    EXPECT_EQ(alert->shownLevel(), 3);
    EXPECT_EQ(alert->reward(), 1760 + 3960);
    alert->OnCollect();
    Frames(90);
    EXPECT_EQ(settings->coins(), 1760 + 3960);

    panel->AddValue(144, nullptr); // level 4 after the collect: its own reward only
    Frames(70);
    EXPECT_EQ(alert->reward(), 7040);
}

TEST_F(RCExperiencePanelTest, AnOpenLevelUpAlertIsPaidOnceWhenTheScreenGoes)
{
    for (const bool collected : {false, true}) {
        SCOPED_TRACE(collected ? "collected first" : "left open");
        // The reset clears the first pass's objects, so settings is spawned again and its coins,
        // level and experience are put back to the start.
        engine::Engine::Reset();
        settings = Spawn<RCGameSettings>("Settings");
        settings->SetBankOutsidePlay(0);
        settings->level(1);
        settings->xp(0);
        Build();
        auto* bank = Sleeping("Bank")->AddComponent<RCBankCoinPanel>();
        bank->gameObject()->SetActive(true);
        alert->coinPanel = bank;
        panel->AddValue(100, nullptr);
        Frames(70);
        ASSERT_TRUE(alert->active());
        if (collected) {
            alert->OnCollect();
            Frames(90);
            ASSERT_EQ(settings->coins(), 1760);
        }
        const Coins before = settings->coins();
        // Destroyed without a collect: an alert left open has to pay its 1760 now, and one already
        // collected must not pay it again, which would give 3520.
        engine::Object::Destroy(alertObject);
        Step();
        EXPECT_EQ(settings->coins(), collected ? before : 1760);
        EXPECT_EQ(settings->MetersViolation(), std::nullopt);
    }
}

TEST_F(RCExperiencePanelTest, ExperienceSavedAboveTheLevelsMaximumIsCarriedIntoLevelsOnLoad)
{
    settings->level(1);
    settings->xp(250); // 100 finishes level 1, 121 level 2: 29 into level 3
    Build();
    EXPECT_EQ(panel->level(), 3);
    EXPECT_EQ(settings->level(), 3);
    EXPECT_FLOAT_EQ(settings->xp(), 29);
    EXPECT_EQ(panel->levelText->text(), "3");
    EXPECT_EQ(panel->percentText->text(), RCExperiencePanel::PercentText(29.0f / 144)) << "never 250.0%";
    // One step is enough because levels found on loading are not walked through by the bar.
    Step();
    EXPECT_TRUE(alert->active()) << "the levels it made open their alert, as a stake would";
    EXPECT_EQ(alert->shownLevel(), 3);
}

TEST_F(RCExperiencePanelTest, BarPercentAndCurveEdges)
{
    Build();
    panel->UpdateBar(0.425f);
    EXPECT_EQ(panel->percentText->text(), "42.5%");
    // The bar is stretched over a parent 200 wide, so its right edge is drawn in: 200 × 0.425 −
    // 200 = −115, which leaves 85 filled.
    EXPECT_FLOAT_EQ(panel->bar->offsetMax().x, 200 * 0.425f - 200);

    panel->AddValue(0, nullptr);
    panel->AddValue(-5, nullptr);
    // NaN compares false with everything, so a test that merely turns away values of 0 or less
    // would let it in.
    panel->AddValue(NAN, nullptr);
    EXPECT_FLOAT_EQ(settings->xp(), 0) << "nothing but positive experience counts";

    // A record whose experience is too large for a level's worth to change it must not hang.
    settings->xp(1e30f);
    engine::Engine::Reset();
    settings = Spawn<RCGameSettings>("Settings");
    Build();
    // Near 1e30 neighbouring floats lie far more than 100 apart, so taking a level's cost away
    // gives the same number back and a loop waiting for it to shrink would not end.
    panel->AddValue(1, nullptr);
    EXPECT_EQ(panel->level(), 1) << "no level's worth changes it: the loop ends";
    Frames(70);
}

TEST(RCLevelUpAlertReward, IsExactToTheCoin)
{
    // Single precision made level 17 pay 127159.99 and dropped whole coins at high levels.
    const std::pair<int, Coins> table[] = {{1, 440}, {2, 1760}, {17, 127160}, {50000, 1'100'000'000'000}};
    // The rows follow 440 × level²: level 17 gives 440 × 289 = 127160.
    for (auto [level, reward] : table)
        EXPECT_EQ(RCLevelUpAlert::Reward(level), reward) << "level " << level;
    // The square alone is about 4.6 × 10^18, and 440 times that no longer fits in 64 bits, so the
    // limit has to apply before the product overflows.
    EXPECT_EQ(RCLevelUpAlert::Reward(std::numeric_limits<std::int32_t>::max()), MaxCoins) << "stops at the bank's limit";
}

} // namespace
