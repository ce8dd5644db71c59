// The mill section of the Lucky Farm table: what is refused, with the file, field and index.

#include "Bonus/RCLFBGMillTable.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Hands the parsed text to the reader under the file name that the expected messages begin with,
// and turns the outcome into one comparable string. Only RCMachineTableError is caught, so
// malformed JSON or any other exception escapes and fails the calling test instead of passing as a
// refusal.
std::string Refusal(const char* json)
{
    try {
        ReadMillTable(nlohmann::json::parse(json), "LuckyFarm.json");
    } catch (const RCMachineTableError& e) {
        return e.what();
    }
    return "(accepted)";
}

TEST(MillTable, ReadsTheSegmentsInWheelOrderAndTheArrows)
{
    // The whole vector is compared, so a reader that sorted or dropped segments would fail.
    // MillArrow_1 is a segment like the others here; the arrow count comes from its own field.
    const RCLFBGMillTable mill = ReadMillTable(
        nlohmann::json::parse(R"({"mill": {"segments": ["ExpandWild", "Coins_500", "MillArrow_1", "FreeSpins_10"], "arrows": 2}})"),
        "LuckyFarm.json");
    EXPECT_EQ(mill.segments, (std::vector<RCLFBGRewardTypes>{RCLFBGRewardTypes::ExpandWild, RCLFBGRewardTypes::Coins_500,
                                                             RCLFBGRewardTypes::MillArrow_1, RCLFBGRewardTypes::FreeSpins_10}));
    EXPECT_EQ(mill.arrows, 2);
}

TEST(MillTable, RefusesWhatTheMillCannotPlayNamingTheField)
{
    struct Case {
        const char* json;
        const char* message;
    };
    // A missing field is reported against the object that should hold it, with "(file)" for the
    // root, while a bad value is reported under its own path and a zero-based index. The largest
    // unsigned 64-bit number must be printed in full, not wrapped to a negative one. The row with
    // 5 arrows has 16 segments on purpose: the arrows would reach offset 12 and fit, so the
    // refusal can come only from the limit of 4.
    const Case cases[] = {
        {R"({"lines": []})", "LuckyFarm.json: (file): missing \"mill\""},
        {R"({"mill": []})", "LuckyFarm.json: mill: expected an object"},
        {R"({"mill": {"arrows": 1}})", "LuckyFarm.json: mill: missing \"segments\""},
        {R"({"mill": {"segments": [], "arrows": 1}})", "LuckyFarm.json: mill.segments: a mill needs at least one segment"},
        {R"({"mill": {"segments": ["Coins_500", "Coins_1000", "Coins_700"], "arrows": 1}})",
         "LuckyFarm.json: mill.segments[2]: unknown reward type \"Coins_700\""},
        {R"({"mill": {"segments": ["Coins_500", 7], "arrows": 1}})", "LuckyFarm.json: mill.segments[1]: expected a reward type name"},
        {R"({"mill": {"segments": ["Coins_500"]}})", "LuckyFarm.json: mill: missing \"arrows\""},
        {R"({"mill": {"segments": ["Coins_500"], "arrows": 1.5}})", "LuckyFarm.json: mill.arrows: expected a whole number"},
        {R"({"mill": {"segments": ["Coins_500"], "arrows": 0}})", "LuckyFarm.json: mill.arrows: 0 arrows; a mill shows 1 to 4"},
        {R"({"mill": {"segments": ["Coins_500"], "arrows": -2}})", "LuckyFarm.json: mill.arrows: -2 arrows; a mill shows 1 to 4"},
        {R"({"mill": {"segments": ["Coins_500"], "arrows": 18446744073709551615}})",
         "LuckyFarm.json: mill.arrows: 18446744073709551615 arrows; a mill shows 1 to 4"},
        {R"({"mill": {"segments": ["Coins_500", "Coins_500", "Coins_500", "Coins_500", "Coins_500", "Coins_500",
                                   "Coins_500", "Coins_500", "Coins_500", "Coins_500", "Coins_500", "Coins_500",
                                   "Coins_500", "Coins_500", "Coins_500", "Coins_500"], "arrows": 5}})",
         "LuckyFarm.json: mill.arrows: 5 arrows; a mill shows 1 to 4"},
        // Three arrows three apart reach segment s + 6: on six segments that is arrow 0's own.
        {R"({"mill": {"segments": ["Coins_500", "Coins_500", "Coins_500", "Coins_500", "Coins_500", "Coins_500"], "arrows": 3}})",
         "LuckyFarm.json: mill.arrows: 3 arrows three segments apart do not fit 6 segments; at most 2 do"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Refusal(c.json), c.message) << c.json;
    // Seven segments is the smallest mill that takes three arrows: they stand at offsets 0, 3 and
    // 6, and 6 is still short of a full turn.
    EXPECT_EQ(Refusal(R"({"mill": {"segments": ["Coins_500", "Coins_500", "Coins_500", "Coins_500", "Coins_500", "Coins_500", "Coins_500"], "arrows": 3}})"),
              "(accepted)");
}

} // namespace
