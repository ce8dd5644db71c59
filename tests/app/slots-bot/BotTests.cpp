/*
 * Runs the slots bot from start to finish and checks the report it returns. The fixture builds the
 * options and a scratch folder; each test opens a bot, runs it, and reads spins, totals, ledger
 * and problem from the report. Run is called, and the bank panel taken, only once Open has
 * succeeded.
 */
#include "Bot.h"

#include "support/Files.h"

#include "SlotUI/RCBankCoinPanel.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"

#include <gtest/gtest.h>

namespace {

class BotTest : public ::testing::Test {
protected:
    void SetUp() override { engine::Log::SetEcho(false); }
    void TearDown() override { engine::Log::SetEcho(true); }

    BotOptions Options(std::string machine, long spins, std::uint32_t seed, BotGamble gamble = BotGamble::Random)
    {
        return {.machine = std::move(machine), .spins = spins, .seed = seed, .gamble = gamble,
                .dataDir = dir.path().string()};
    }

    TempDir dir;
};

std::string Describe(const BotReport& r)
{
    return r.problem + " (spins " + std::to_string(r.spins) + ", bonuses " + std::to_string(r.totals.bonuses) +
           ", gambles " + std::to_string(r.totals.gambles) + ")";
}

// A short run on every machine: each spin's bank, save and ledger agree to the last bit.
TEST_F(BotTest, EveryMachineKeepsAnExactLedger)
{
    for (const char* machine : {"CrownSlots", "LuckyFarm", "Zombieland"}) {
        SCOPED_TRACE(machine);
        // A folder for each machine in place of the fixture's dir, so a save left by one machine
        // cannot become the start of the next.
        TempDir folder;
        BotOptions options = Options(machine, 40, 11);
        options.dataDir = folder.path().string();
        Bot bot(options);
        if (!bot.Open()) {
            // A machine whose scene is not there yet.
            EXPECT_NE(bot.report().problem.find("no machine scene"), std::string::npos) << bot.report().problem;
            continue;
        }
        const BotReport& report = bot.Run();
        EXPECT_TRUE(report.ok) << Describe(report);
        EXPECT_EQ(report.spins, 40) << Describe(report);
        EXPECT_GT(report.totals.lineWins, 0);
    }
}

// The clock's step while the reels stand still changes nothing the player gets.
TEST_F(BotTest, TheClockStepDoesNotChangeTheOutcome)
{
    BotReport reports[2];
    const double steps[2] = {0.05, 0.2};
    // Machine, seed and spin count are the same and each run has a fresh folder, so only the frame
    // time differs.
    for (int i = 0; i < 2; ++i) {
        TempDir folder;
        BotOptions options = Options("CrownSlots", 40, 5);
        options.dataDir = folder.path().string();
        options.frameTime = steps[i];
        Bot bot(options);
        ASSERT_TRUE(bot.Open()) << bot.report().problem;
        reports[i] = bot.Run();
        ASSERT_TRUE(reports[i].ok) << Describe(reports[i]);
    }
    EXPECT_EQ(reports[0].ledger, reports[1].ledger);
    EXPECT_EQ(reports[0].totals.lineWins, reports[1].totals.lineWins);
    EXPECT_EQ(reports[0].totals.gamblePaid, reports[1].totals.gamblePaid);
    EXPECT_EQ(reports[0].totals.levelRewards, reports[1].totals.levelRewards);
    // A frame of 0.2 s covers four frames of 0.05 s; equal counts would suggest that frameTime had
    // no effect.
    EXPECT_LT(reports[1].frames, reports[0].frames) << "the coarser step plays in fewer frames";
}

// A credit of one coin too many, slipped into the bank on its first rise, stops the run at
// that spin with the difference.
TEST_F(BotTest, AWrongCreditStopsTheRunAtItsSpin)
{
    Bot bot(Options("CrownSlots", 60, 3, BotGamble::Never));
    ASSERT_TRUE(bot.Open()) << bot.report().problem;
    RCBankCoinPanel* bank = bot.bank();
    ASSERT_NE(bank, nullptr);
    float last = bank->bank();
    long creditSpin = 0;
    // True while the handler itself writes the bank, so a nested bankValueChanged returns at once
    // and leaves last to the outer call.
    bool inside = false;
    bank->bankValueChanged.Subscribe(bank, [&](RCBankCoinPanel* panel) {
        if (inside)
            return;
        // A creditSpin of 0 means nothing has been slipped in yet, so only the first rise is
        // touched. If last is 100 and the bank comes to 150, it becomes 151, a difference of 1.
        if (creditSpin == 0 && panel->bank() > last) {
            creditSpin = bot.report().spins;
            inside = true;
            panel->bank(panel->bank() + 1);
            inside = false;
        }
        // Falls are recorded too: a bet lowers last, so the win after it counts as a rise.
        last = panel->bank();
    });
    const BotReport& report = bot.Run();
    ASSERT_NE(creditSpin, 0) << "nothing was credited in 60 spins";
    EXPECT_FALSE(report.ok);
    EXPECT_EQ(report.failedSpin, creditSpin) << report.problem;
    EXPECT_EQ(report.difference, 1.0f) << report.problem;
    EXPECT_NE(report.problem.find("spin " + std::to_string(creditSpin)), std::string::npos) << report.problem;
}

} // namespace
