// The exact bank and the cabinet meters: exact above single precision, kept beside the save,
// settled with the save's coins at load, and balanced after every change.

#include "Scripts/Game/GameTestFixture.h"

#include "Game/RCGameSettings.h"
#include "Game/RCMeters.h"
#include "Game/SaveFile.h"

#include <algorithm>
#include <fstream>
#include <functional>
#include <limits>

namespace {

// Shared by every money test in this file, including the later one on bad save values. The meters
// file and the save file sit side by side in the test's data folder, so a test can spoil, restore
// or remove one of them while the other stays as the game left it.
class MoneyTest : public GameTest {
protected:
    RCGameSettings* Start() { return Spawn<RCGameSettings>("Settings"); }
    // The game ends and starts again on the same folder.
    RCGameSettings* Restart()
    {
        // The reset has to come first: Start then spawns new settings that can know the earlier
        // bank only from the files on disk.
        engine::Engine::Reset();
        return Start();
    }
    std::filesystem::path MetersFile() const { return dataDir / RCGameSettings::MetersFileName; }
    std::filesystem::path SaveFile() const { return dataDir / RCGameSettings::FileName; }
    bool Logged(const std::string& fragment) const
    {
        // Matches a fragment anywhere in any logged message, so the tests pin the telling words of
        // a line and not its full text.
        const auto lines = log.Messages();
        return std::any_of(lines.begin(), lines.end(),
                           [&](const std::string& line) { return line.find(fragment) != std::string::npos; });
    }
};

TEST_F(MoneyTest, CoinsStayExactAboveSinglePrecisionAndAcrossARestart)
{
    // The float neighbours of the final bank show what would be lost: Big - 124 is 2,147,483,527,
    // and the nearest float is 2,147,483,520, seven coins less.
    constexpr Coins Big = (Coins{1} << 31) + 3; // single precision holds 2^31 exactly, not + 3
    auto* s = Start();
    s->SetBankOutsidePlay(Big);
    ASSERT_TRUE(s->Stake("CrownSlots", 125));
    s->Pay(CoinSource::LineWins, 1, "CrownSlots");
    EXPECT_EQ(s->coins(), Big - 124) << "a losing spin costs its stake, a one-coin win pays one";
    s->Flush();
    // The expected value is rounded to float in the same way as the save's field, so this compares
    // the rounded amounts; the exact one is checked in the meters file on the next line.
    EXPECT_EQ(ReadSaveFile(SaveFile()).coins, static_cast<float>(Big - 124)) << "the save keeps its single field";
    EXPECT_EQ(ReadSavedMeters(MetersFile()).bank, Big - 124);

    s = Restart();
    EXPECT_EQ(s->coins(), Big - 124);
    EXPECT_EQ(s->MetersViolation(), std::nullopt);
    EXPECT_FALSE(Logged("using the save's")) << "an exact copy that belongs to the save is used quietly";
}

TEST_F(MoneyTest, AnExactCopyThatIsMissingOrNotTheSavesFallsBackToTheSaveWithALogLine)
{
    // One way for the exact copy to be unusable. The spoiling runs between two runs of the game,
    // and the logged fragment tells which fallback was taken.
    struct Case {
        const char* name;
        std::function<void(const std::filesystem::path&)> spoil;
        const char* logged;
    };
    const Case cases[] = {
        {"missing", [](const std::filesystem::path& f) { std::filesystem::remove(f); }, "there is no meters.json"},
        {"another record's",
         [](const std::filesystem::path& f) { WriteMetersFile(f, RCMeters::StartingAt(999'999)); },
         "does not belong to the save's"},
        {"damaged", [](const std::filesystem::path& f) { std::ofstream(f) << "{\"bank\": "; }, "is damaged"},
    };
    // The loop does not clear the log itself, so each case looks for its own fragment; a line left
    // by an earlier case cannot stand in for it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* s = Start();
        s->SetBankOutsidePlay(40'000);
        ASSERT_TRUE(s->Stake("LuckyFarm", 600));
        s->Flush();
        // The game is ended before the file is touched, so the spoiled copy is what the next start
        // finds. The save file still holds 40,000 - 600 = 39,400.
        engine::Engine::Reset();
        c.spoil(MetersFile());

        s = Start();
        EXPECT_EQ(s->coins(), 39'400) << "the save's coins";
        EXPECT_TRUE(Logged(c.logged));
        EXPECT_EQ(s->MetersViolation(), std::nullopt) << "the meters start again where the bank is";
        // A payment after the fallback shows that the new meters are in working order: 39,400 +
        // 100 must reach the file as 39,500.
        s->Pay(CoinSource::Wheel, 100);
        s->Flush();
        EXPECT_EQ(ReadSavedMeters(MetersFile()).bank, 39'500) << "and the exact copy is written again";
        engine::Engine::Reset();
        // Both files go, so the next case starts without a bank or meters from this one.
        std::filesystem::remove(SaveFile());
        std::filesystem::remove(MetersFile());
    }
}

TEST_F(MoneyTest, ASaveCutShortAfterItsMoneyFileKeepsTheExactBank)
{
    auto* s = Start();
    s->SetBankOutsidePlay(10'000);
    s->Flush();
    // Taken while the save says 10,000. Putting these bytes back after the purchase leaves the two
    // files one flush apart: 10,000 in the save and 15,000 in the meters.
    const std::vector<std::uint8_t> before = ReadBytes(SaveFile());
    s->Pay(CoinSource::Purchase, 5'000);
    s->Flush();
    engine::Engine::Reset();
    // As if the game died after the money file and before the save file was replaced.
    WriteBytes(SaveFile(), before);

    s = Start();
    // The newer meters win here, unlike in the test above, where a record that does not belong to
    // the save gives way to it.
    EXPECT_EQ(s->coins(), 15'000);
    EXPECT_TRUE(Logged("cut short"));
    EXPECT_EQ(s->MetersViolation(), std::nullopt);
}

TEST_F(MoneyTest, MetersCountEveryCoinBySourceAndMachineAndBalance)
{
    auto* s = Start();
    const Coins start = s->coins();
    ASSERT_TRUE(s->Stake("Zombieland", 60));
    // The bank is down to start - 60, so a stake of the whole starting amount is 60 coins too
    // much. The staked count checked below stays at 60, which shows that a refused stake is not
    // metered.
    EXPECT_FALSE(s->Stake("Zombieland", start)) << "more than the bank holds is refused";
    s->Pay(CoinSource::LineWins, 120, "Zombieland");
    s->Pay(CoinSource::DailyReward, 1'000);
    s->Pay(CoinSource::LineWins, 0, "Zombieland");
    // Spin counts are raised by hand through the machine's meters; they move no coins, so the
    // balance check further down still holds.
    s->Meters("Zombieland").spinsPlayed += 1;
    s->Meters("Zombieland").spinsWon += 1;

    const RCMeters& m = s->meters();
    EXPECT_EQ(m.machines.at("Zombieland").staked, 60);
    EXPECT_EQ(m.machines.at("Zombieland").Paid(CoinSource::LineWins), 120);
    // The daily reward was paid without a machine name, and such payments are counted under the
    // Outside entry.
    EXPECT_EQ(m.machines.at(std::string(RCMeters::Outside)).Paid(CoinSource::DailyReward), 1'000);
    // Adds up across machines and sources: 120 + 0 + 1,000.
    EXPECT_EQ(m.Total().totalPaid(), 1'120);
    EXPECT_EQ(s->coins(), start - 60 + 1'120);
    EXPECT_EQ(s->MetersViolation(), std::nullopt);

    s->Flush();
    s = Restart();
    EXPECT_EQ(s->meters(), m) << "they survive a restart";

    // Works on a copy, so the settings' own meters stay balanced. One extra coin in the bank with
    // no payment to explain it is enough to break the balance.
    RCMeters broken = s->meters();
    broken.bank += 1;
    // Must be an ASSERT, because the next line dereferences the optional.
    ASSERT_TRUE(broken.FirstViolation());
    EXPECT_NE(broken.FirstViolation()->find("the bank holds"), std::string::npos) << *broken.FirstViolation();
}

TEST(RCMetersText, ReadsBackWhatItWritesAndNamesABadField)
{
    RCMeters m = RCMeters::StartingAt(7);
    m.Machine("CrownSlots").staked = 125;
    m.Machine("CrownSlots").paid[static_cast<std::size_t>(CoinSource::Gamble)] = 250;
    m.Machine("CrownSlots").gambleLost = 40;
    // Writing the fields directly does not move the bank, so it is worked out by hand: 7 - 125 +
    // 250 = 132. The lost gamble of 40 takes no part in this sum.
    m.bank = 7 - 125 + 250;
    m.RememberCredited("T-1");
    EXPECT_EQ(MetersFromJson(MetersToJson(m)), m);

    // Each text is paired with a fragment that the error must contain, down to the machine's key
    // or the index in the list. The last text is well-formed JSON, but an array where a record is
    // expected.
    const std::pair<const char*, const char*> bad[] = {
        {R"({"bank": -1})", "bank"},
        {R"({"bank": 1, "machines": {"A": {"staked": 1.5}}})", "machines[\"A\"].staked"},
        {R"({"bank": 1, "credited": [3]})", "credited[0]"},
        {R"([1])", "text"},
    };
    for (auto [text, field] : bad) {
        // Only invalid_argument is caught, so another exception type would escape and fail the
        // test. ADD_FAILURE does not throw, which lets the loop go on to the remaining texts.
        try {
            MetersFromJson(text);
            ADD_FAILURE() << text << " was read";
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find(field), std::string::npos) << e.what();
        }
    }
}

} // namespace

namespace {

// Values no play makes (written by hand or by a damaged tool) were kept silently, or fixed in
// memory only: each is corrected with one log line, and the corrected record is what is saved.
TEST_F(MoneyTest, BadSaveValuesAreCorrectedOnceAndSavedCorrected)
{
    // The same check for the corrected value is used twice, on the settings' data in memory and on
    // the save file read back after the flush.
    struct Case {
        const char* name;
        std::function<void(RCGameData&)> spoil;
        std::function<bool(const RCGameData&)> corrected;
    };
    // The replacement depends on the kind of damage: a negative amount becomes 0, but NaN, which
    // says nothing about the amount, becomes 2500. The level of 2,000,000,000 still fits an int,
    // so it reaches the settings as written and is held to MaxLevel there.
    const Case cases[] = {
        {"negative coins", [](RCGameData& d) { d.coins = -500; }, [](const RCGameData& d) { return d.coins == 0; }},
        {"NaN coins", [](RCGameData& d) { d.coins = std::numeric_limits<float>::quiet_NaN(); },
         [](const RCGameData& d) { return d.coins == 2500; }},
        {"a negative bet step", [](RCGameData& d) { d.luckyFarmBetStep = -3; },
         [](const RCGameData& d) { return d.luckyFarmBetStep == 1; }},
        {"a huge level", [](RCGameData& d) { d.level = 2'000'000'000; },
         [](const RCGameData& d) { return d.level == RCGameSettings::MaxLevel; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts from default values and spoils one field, which is why exactly one correction
        // line is expected below.
        RCGameData bad;
        c.spoil(bad);
        ASSERT_TRUE(SaveStore(SaveFile()).Save(bad).ok());
        // Cleared just before the start, and the messages are copied right after it, so the count
        // covers this one load.
        log.Clear();
        auto* s = Start();
        const auto lines = log.Messages();
        EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                                [](const std::string& l) { return l.find("the save holds") != std::string::npos; }),
                  1);
        EXPECT_TRUE(c.corrected(s->data)) << "in memory";
        EXPECT_EQ(s->coins(), CoinsFromFloat(s->data.coins));
        s->Flush();
        EXPECT_TRUE(c.corrected(ReadSaveFile(SaveFile()))) << "and on disk";
        EXPECT_EQ(s->MetersViolation(), std::nullopt);
        engine::Engine::Reset();
        // The next case overwrites the save file but not the meters, so the old meters are removed
        // to keep them from being weighed against the new save.
        std::filesystem::remove(MetersFile());
    }
}

} // namespace
