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
// Two runs of one seed gave the player the same: the same grids stop by stop and the same coins.
void ExpectSameOutcome(const BotReport& r, const BotReport& first)
{
    ASSERT_EQ(r.grids.size(), first.grids.size());
    for (std::size_t g = 0; g < r.grids.size(); ++g)
        ASSERT_EQ(r.grids[g].types, first.grids[g].types) << "stop " << g;
    EXPECT_EQ(r.ledger, first.ledger);
    EXPECT_EQ(r.totals.lineWins, first.totals.lineWins);
    EXPECT_EQ(r.totals.bonusCoins, first.totals.bonusCoins);
    EXPECT_EQ(r.totals.freeGames, first.totals.freeGames);
    EXPECT_EQ(r.totals.gamblePaid, first.totals.gamblePaid);
    EXPECT_EQ(r.totals.levelRewards, first.totals.levelRewards);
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

// The frame length changes nothing the player gets: one seed at 240 Hz, 60 Hz, 20 Hz and in
// frames of 0.3 s (which carry a reel past several wraps at full speed) lands the same grids,
// free spins and bonuses included, and pays the same coins.
TEST_F(BotTest, TheFrameLengthDoesNotChangeTheOutcome)
{
    const double steps[] = {1.0 / 240, 1.0 / 60, 0.05, 0.3};
    std::vector<BotReport> reports;
    for (double step : steps) {
        SCOPED_TRACE(step);
        TempDir folder;
        BotOptions options = Options("LuckyFarm", 200, 12, BotGamble::Never);
        options.dataDir = folder.path().string();
        options.frameTime = step;
        options.keepGrids = true;
        Bot bot(options);
        ASSERT_TRUE(bot.Open()) << bot.report().problem;
        reports.push_back(bot.Run());
        ASSERT_TRUE(reports.back().ok) << Describe(reports.back());
    }
    const BotReport& first = reports.front();
    EXPECT_GT(first.totals.bonuses, 0) << "the seed should reach the mill and its free spins";
    for (std::size_t i = 1; i < reports.size(); ++i) {
        SCOPED_TRACE(steps[i]);
        ExpectSameOutcome(reports[i], first);
        EXPECT_LT(reports[i].frames, reports[i - 1].frames) << "longer frames play in fewer of them";
    }
}

// Stopping the reels early and the turbo spin change nothing the player gets: on every machine
// one seed lands the same grids stop by stop (free spins and bonuses included) and pays the same
// coins whether each spin runs out, is stopped by a second press of Spin, is a turbo spin, or
// both; and the stopped and turbo spins take less game time.
TEST_F(BotTest, QuickStopAndTurboDoNotChangeTheOutcome)
{
    struct Play {
        const char* name;
        bool quickStop, turbo;
    };
    const Play plays[] = {{"as they run", false, false}, {"quick stop", true, false}, {"turbo", false, true},
                          {"turbo, quick stop", true, true}};
    for (const char* machine : {"CrownSlots", "LuckyFarm", "Zombieland"}) {
        SCOPED_TRACE(machine);
        std::vector<BotReport> reports;
        for (const Play& play : plays) {
            SCOPED_TRACE(play.name);
            TempDir folder;
            BotOptions options = Options(machine, 150, 12, BotGamble::Random);
            options.dataDir = folder.path().string();
            options.keepGrids = true;
            options.quickStop = play.quickStop;
            options.turbo = play.turbo;
            Bot bot(options);
            ASSERT_TRUE(bot.Open()) << bot.report().problem;
            reports.push_back(bot.Run());
            ASSERT_TRUE(reports.back().ok) << Describe(reports.back());
            EXPECT_EQ(reports.back().totals.quickStops > 0, play.quickStop);
        }
        const BotReport& first = reports.front();
        EXPECT_GT(first.totals.bonuses + first.totals.freeSpins, 0) << "the seed should reach a bonus";
        for (std::size_t i = 1; i < reports.size(); ++i) {
            SCOPED_TRACE(plays[i].name);
            ExpectSameOutcome(reports[i], first);
            EXPECT_LT(reports[i].gameSeconds, first.gameSeconds);
        }
    }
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
    bool inside = false;
    bank->bankValueChanged.Subscribe(bank, [&](RCBankCoinPanel* panel) {
        if (inside)
            return;
        if (creditSpin == 0 && panel->bank() > last) {
            creditSpin = bot.report().spins;
            inside = true;
            panel->Pay(CoinSource::LineWins, 1); // one coin the player was never shown
            inside = false;
        }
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

namespace {

// A bank far past single precision (2^24 dropped whole coins, 2^31 made a losing spin free):
// every stake and win is still exact to the coin on screen, in the save and in the ledger.
TEST_F(BotTest, AHugeBankIsKeptToTheCoin)
{
    BotOptions options = Options("Zombieland", 30, 3);
    options.startCoins = (Coins{1} << 40) + 7;
    Bot bot(options);
    ASSERT_TRUE(bot.Open()) << bot.report().problem;
    const BotReport& report = bot.Run();
    EXPECT_TRUE(report.ok) << Describe(report);
    EXPECT_EQ(report.ledger, options.startCoins - static_cast<Coins>(report.totals.stakes) +
                                 static_cast<Coins>(report.totals.lineWins + report.totals.bonusCoins +
                                                    report.totals.freeGames + report.totals.levelRewards +
                                                    report.totals.gamblePaid - report.totals.gambleStaked));
}

} // namespace
