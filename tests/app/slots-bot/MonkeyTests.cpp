/*
 * Runs the Monkey with fixed seeds and judges each run by its report. One test runs the same
 * options twice, in two folders, and compares the counts of both reports. The other plants a fault
 * from the afterAction hook and expects the run to end at that very action, with a message that
 * names the seed, the action and the kind of fault. The fixture's Options supplies the common
 * settings, and each test then changes what it needs.
 */
#include "Monkey.h"

#include "support/Files.h"

#include "Game/RCGameSettings.h"
#include "SlotUI/RCBankCoinPanel.h"

#include "engine/core/Object.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

namespace {

class MonkeyTest : public ::testing::Test {
protected:
    // The echo switch is shared by the whole process, so TearDown turns it on again for the tests
    // that follow.
    void SetUp() override { engine::Log::SetEcho(false); }
    void TearDown() override { engine::Log::SetEcho(true); }

    MonkeyOptions Options(long actions, std::uint32_t seed) const
    {
        MonkeyOptions options;
        options.actions = actions;
        options.seed = seed;
        options.dataDir = dir.path().string();
        options.flushEvery = 10;
        return options;
    }

    TempDir dir;
};

// A seed replays the same run: the same presses, taps, keys and frames.
TEST_F(MonkeyTest, ASeedReplaysTheSameRunAndEveryCheckHolds)
{
    // A copy, since the first monkey is destroyed at the end of the block, before the second one
    // is built.
    MonkeyReport first;
    {
        Monkey monkey(Options(30, 5));
        first = monkey.Run();
    }
    // The replay gets a folder of its own, so it cannot start from what the first run saved.
    TempDir other;
    MonkeyOptions options = Options(30, 5);
    options.dataDir = other.path().string();
    Monkey monkey(options);
    const MonkeyReport& second = monkey.Run();
    EXPECT_TRUE(first.ok) << first.problem;
    EXPECT_TRUE(second.ok) << second.problem;
    EXPECT_EQ(second.actions, 30);
    EXPECT_EQ(first.frames, second.frames);
    EXPECT_EQ(first.presses, second.presses);
    EXPECT_EQ(first.taps, second.taps);
    EXPECT_EQ(first.keys, second.keys);
    EXPECT_GT(first.presses, 0);
    // A flush every 10 actions gives three within 30: at 10, 20 and 30.
    EXPECT_GE(first.flushChecks, 3);
}

// Coins changed behind a bank panel's back, meters that do not balance, or a record saved wrong
// stop the run at that action, named with the seed that replays it.
TEST_F(MonkeyTest, TheFirstViolationStopsTheRunWithItsSeedAndAction)
{
    struct Case {
        const char* name;
        std::function<void()> fault;
        const char* says;
        bool onABank; // planted only while a bank panel shows (not on a loading screen)
    };
    const Case cases[] = {
        {"the record paid behind the bank", [] { RCGameSettings::instance->Pay(CoinSource::LineWins, 7); },
         "the player record", true},
        {"a stake counted that the bank never lost", [] { RCGameSettings::instance->Meters("CrownSlots").staked += 5; },
         "the meters do not balance", false},
        {"the saved file left behind", [] {
             // The flush comes before the overwriting; the other way round it could put a good
             // record over the planted text.
             RCGameSettings* settings = RCGameSettings::instance.get();
             settings->Flush();
             WriteFile(settings->filePath(), "not a save file");
         },
         "the saved record", false},
    };
    const auto bankShown = [] {
        for (RCBankCoinPanel* bank : engine::Object::FindObjectsOfType<RCBankCoinPanel>())
            if (bank->isActiveAndEnabled())
                return true;
        return false;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir folder;
        MonkeyOptions options = Options(200, 3);
        options.dataDir = folder.path().string();
        options.flushEvery = 12;
        // Zero means not planted yet; afterwards it holds the action number, which also keeps the
        // fault from being planted twice.
        long planted = 0;
        options.afterAction = [&](long action) {
            // With flushEvery at 12, the saved file is checked at action 12 too, so a fault
            // planted there is reported at the same action and not at a later flush.
            if (!planted && action >= 12 && RCGameSettings::instance && (!c.onABank || bankShown())) {
                c.fault();
                planted = action;
            }
        };
        Monkey monkey(options);
        const MonkeyReport& report = monkey.Run();
        ASSERT_GT(planted, 0);
        // A fault that needs no bank goes in at the first action allowed; the other may have to
        // wait for a bank to show.
        if (!c.onABank) {
            EXPECT_EQ(planted, 12);
        }
        EXPECT_FALSE(report.ok);
        EXPECT_EQ(report.failedAction, planted);
        EXPECT_EQ(report.actions, planted) << "the run stops at the first violation";
        EXPECT_NE(report.problem.find("seed 3, action " + std::to_string(planted)), std::string::npos) << report.problem;
        EXPECT_NE(report.problem.find(c.says), std::string::npos) << report.problem;
    }
}

} // namespace
