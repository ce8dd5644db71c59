// The player record as JSON, for the save tool.

#include "Game/SaveJson.h"
#include "SaveCases.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The counters of a map read from JSON are those of a new map; the rest must survive exactly.
std::string DumpWithoutCounters(const RCGameData& data)
{
    std::string dump = savecases::Dump(data);
    // Each label is cut together with its value and newline. If Dump stopped printing one of them,
    // find would return npos and erase would throw std::out_of_range, so a renamed line fails the
    // test instead of being compared by accident.
    for (const char* line : {"timers.version=", "timers.hashSize="}) {
        const size_t at = dump.find(line);
        dump.erase(at, dump.find('\n', at) + 1 - at);
    }
    return dump;
}

// Swaps the first occurrence of `from` and leaves later ones alone. A pattern that is not found is
// recorded as a failure and the text comes back unchanged, so an edit that no longer matches the
// printed layout shows up by its pattern rather than as a puzzling parser message.
std::string Replaced(std::string text, const std::string& from, const std::string& to)
{
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

TEST(SaveJson, PrintsMembersInFileOrder)
{
    // The comparison is exact down to the two-space indentation, the timer on a single line and
    // the newline at the end. RefusesBadInputNamingTheField edits this same text and expects line
    // and column numbers in it, so a change of layout here moves those numbers too.
    EXPECT_EQ(GameDataToJson(savecases::Build("one")),
              R"({
  "sound": true,
  "music": true,
  "highscore": 0,
  "playcount": 0,
  "ads": true,
  "coins": 12345.5,
  "installDate": {"ticks": 638400000000000000, "kind": 2},
  "timers": {
    "wheel": {"startDate": {"ticks": 638400864000000000, "kind": 2}, "time": 864000000000, "key": "wheel"}
  },
  "xp": 0,
  "level": 1,
  "installDays": -1,
  "selectedTheme": "CrownSlots",
  "zombielandBetStep": 1,
  "luckyFarmBetStep": 1,
  "rubyCrownBetStep": 1,
  "volume": 1
}
)");
    // JSON has no numbers for NaN and the infinities, so they are printed as strings. The other
    // parts are limits: the smallest positive float in its shortest digits, the lowest Int64 and
    // Int32, and the highest UInt32, which would come out negative if it passed through a signed
    // 32-bit type.
    const std::string extremes = GameDataToJson(savecases::Build("extremes"));
    for (const char* part : {R"("highscore": "NaN")", R"("coins": "Infinity")", R"("xp": "-Infinity")",
                             R"("volume": 1e-45)", R"("time": -9223372036854775808)", R"("level": -2147483648)",
                             R"("playcount": 4294967295)"})
        EXPECT_NE(extremes.find(part), std::string::npos) << part;
}

TEST(SaveJson, ReadsBackEveryValueExactly)
{
    for (const std::string& name : savecases::Names()) {
        SCOPED_TRACE(name);
        const RCGameData data = savecases::Build(name);
        // Goes through both directions in one step, so a value that is printed with too few digits
        // is caught as well as one that is read wrongly.
        const RCGameData read = GameDataFromJson(GameDataToJson(data));
        EXPECT_EQ(DumpWithoutCounters(read), DumpWithoutCounters(data));
    }
    // Escapes and surrogate pairs become UTF-8; a timer's own key may differ from its map key.
    const std::string json = Replaced(
        Replaced(GameDataToJson(savecases::Build("one")), R"("CrownSlots")", R"("\u00e9\ud83c\udfb0\"\\\n")"),
        R"("key": "wheel")", R"("key": "other")");
    const RCGameData read = GameDataFromJson(json);
    EXPECT_EQ(read.selectedTheme, "\u00e9\U0001F3B0\"\\\n");
    EXPECT_EQ(read.timers.Find("wheel")->key, "other");
    // Printing has to escape the quote, the backslash and the newline again, or this second
    // reading would fail or return another theme.
    EXPECT_EQ(GameDataFromJson(GameDataToJson(read)).selectedTheme, read.selectedTheme);
}

TEST(SaveJson, RefusesBadInputNamingTheField)
{
    // The cases are mostly small edits of this one valid text, so the edited spot is the reason
    // for the refusal. Replaced takes the first match: the edits of "kind" and of the ticks
    // 638400000000000000 therefore hit installDate, and its path is the one in the message.
    const std::string good = GameDataToJson(savecases::Build("one"));
    struct Case {
        std::string json;
        // A fragment that the error text must contain, not the whole of it; it also identifies the
        // case when a failure is printed.
        std::string message;
    };
    const Case cases[] = {
        {"hello", "invalid JSON at line 1, column 1: syntax error while parsing value - invalid literal"},
        {good.substr(0, 200), "invalid JSON at line 10, column 21: syntax error while parsing object key - invalid string: missing closing quote"},
        {Replaced(good, "\"volume\": 1\n", "\"volume\": 1,\n"), "invalid JSON at line 20, column 1: syntax error while parsing object key - unexpected '}'"},
        {Replaced(good, "\"xp\": 0", "\"coins\": 0"), "member \"coins\" appears twice"},
        {"[" + good + "]", "(top level): expected an object, found an array"},
        {std::string(100, '[') + std::string(100, ']'), "nested too deeply"},
        {"", "invalid JSON at line 1, column 1: syntax error while parsing value - unexpected end of input"},
        {good + "{}", "invalid JSON at line 21, column 1: syntax error while parsing value - unexpected '{'; expected end of input"},
        {Replaced(good, "\"level\": 1", "\"level\": 1 /* one */"), "invalid JSON at line 13, column 14"},
        {Replaced(good, ",\n  \"volume\": 1", ""), "volume: missing member"},
        {Replaced(good, "\"coins\"", "\"coin\""), "coin: unknown member"},
        {Replaced(good, "12345.5", "\"lots\""),
         "coins: expected a number, \"NaN\", \"Infinity\" or \"-Infinity\", found a string (\"lots\")"},
        {Replaced(good, "12345.5", "1e39"), "coins: 1e39 is out of range for a 32-bit float"},
        {Replaced(good, "\"level\": 1", "\"level\": 2147483648"), "level: 2147483648 is out of range for Int32"},
        {Replaced(good, "\"level\": 1", "\"level\": 1.5"), "level: expected a whole number (Int32), found a number (1.5)"},
        {Replaced(good, "\"playcount\": 0", "\"playcount\": -1"), "playcount: -1 is out of range for UInt32"},
        {Replaced(good, "\"sound\": true", "\"sound\": 1"), "sound: expected true or false, found a number (1)"},
        {Replaced(good, "\"kind\": 2}", "\"kind\": 4}"), "installDate.kind: 4 is not a kind (0 to 3)"},
        {Replaced(good, "638400000000000000", "3155378976000000000"),
         "installDate.ticks: 3155378976000000000 is outside 0 to 3155378975999999999"},
        {Replaced(good, "\"installDate\": {\"ticks\": 638400000000000000, \"kind\": 2}", "\"installDate\": 5"),
         "installDate: expected an object, found a number"},
        {Replaced(good, ", \"time\": 864000000000", ""), "timers[\"wheel\"].time: missing member"},
        {Replaced(good, "\"time\": 864000000000", "\"time\": \"1d\""),
         "timers[\"wheel\"].time: expected a whole number (Int64), found a string (\"1d\")"},
        {Replaced(good, "\"key\": \"wheel\"", "\"key\": null"), "timers[\"wheel\"].key: expected a string, found null"},
        {Replaced(good, "\"startDate\": {\"ticks\": 638400864000000000, \"kind\": 2}",
                  "\"startDate\": {\"ticks\": -1, \"kind\": 2}"),
         "timers[\"wheel\"].startDate.ticks: -1 is outside"},
        {Replaced(good.substr(0, good.find("\"timers\"")) + "\"timers\": [],\n" +
                      good.substr(good.find("  \"xp\"")),
                  "", ""),
         "timers: expected an object keyed by timer key, found an array"},
        {Replaced(good, "\"CrownSlots\"", "\"\\ud800\""), "invalid JSON at line 15, column 27: syntax error while parsing value - invalid string: surrogate U+D800..U+DBFF must be followed by U+DC00..U+DFFF"},
        {Replaced(good, "\"CrownSlots\"", "\"a\tb\""), "invalid JSON at line 15, column 22: syntax error while parsing value - invalid string: control character U+0009 (HT) must be escaped"},
        {Replaced(good, "\"CrownSlots\"", "\"\xC3\""), "invalid JSON at line 15, column 22: syntax error while parsing value - invalid string: ill-formed UTF-8 byte"},
    };
    for (const Case& c : cases) {
        try {
            GameDataFromJson(c.json);
            // Not fatal, so the remaining cases still run after one was wrongly accepted.
            ADD_FAILURE() << "accepted: " << c.message;
        } catch (const SaveJsonError& e) {
            // Only SaveJsonError is caught. An exception of an unrelated type from the parser
            // leaves the loop and fails the test, which holds GameDataFromJson to one error type
            // for syntax, range and structure problems alike.
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos)
                << "got: " << e.what() << "\nwanted: " << c.message;
        }
    }
}

} // namespace
