/*
 * Checks how slot machine tables are parsed from JSON and loaded from disk. A valid two-line table
 * is the base: one test reads its values back, and another spoils a fresh copy of it in one
 * respect per case and expects a refusal. Refused input throws RCMachineTableError, whose text
 * starts with the file name, then the field path, then the reason, so the cases match on that
 * start. The last two tests go through the file system, with temporary files and with the shipped
 * machine.
 */
#include "Slots/RCMachineTable.h"

#include "support/Files.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <sys/stat.h>
#include <functional>
#include <string>

namespace {

using nlohmann::json;
using ::testing::HasSubstr;
using ::testing::StartsWith;

// Without SLOTS_SOURCE_DIR the path is relative to the working directory, so the shipped table is
// found only when the tests run from the source root.
std::filesystem::path MachinesFolder()
{
    const char* source = std::getenv("SLOTS_SOURCE_DIR");
    return std::filesystem::path(source ? source : ".") / "content" / "machines";
}

// The smallest table that loads: two lines, three types.
json SmallTable()
{
    // symbolEnabled has one row per percents entry and one column per reel, so its second row
    // keeps SymbolWild out of columns 0 and 4. minBet 4 is a multiple of the two lines, which the
    // loader requires.
    return json::parse(R"({
      "lines": [{"number": 1, "cells": [[0, 1], [1, 1], [2, 1], [3, 1], [4, 1]]},
                {"number": 2, "cells": [[0, 0], [1, 1], [2, 2], [3, 1], [4, 0]]}],
      "symbols": [{"type": "Symbol_3", "reward": [0, 0, 5, 10, 20], "emoji": "🍒"},
                  {"type": "SymbolWild", "reward": [0, 0, 10]},
                  {"type": "SymbolScatter", "reward": []}],
      "percents": [{"percent": 10, "type": "Symbol_3"}, {"percent": 1.5, "type": "SymbolWild"},
                   {"percent": 1, "type": "SymbolScatter"}],
      "symbolEnabled": [[true, true, true, true, true], [false, true, true, true, false],
                        [true, true, true, true, true]],
      "minBet": 4, "maxStep": 5, "holdDuration": 1.1
    })");
}

// Gives the refusal text, or "(loaded)" when the table was accepted. That marker never starts with
// "Bad.json: ", so a spoiled table that loads fails its case.
std::string Refusal(const std::string& text)
{
    // Only the table's own error type is caught; another exception escapes and fails the calling
    // test.
    try {
        ParseMachineTable(text, "Bad.json");
    } catch (const RCMachineTableError& e) {
        return e.what();
    }
    return "(loaded)";
}

} // namespace

TEST(RCMachineTableTest, SmallTableLoads)
{
    const RCMachineTable table = ParseMachineTable(SmallTable().dump(), "Small.json");
    // The sizes are asserted, not just expected, because the lines below index into these lists.
    ASSERT_EQ(table.lines.size(), 2u);
    EXPECT_EQ(table.lines[1].number, 2);
    EXPECT_EQ(table.lines[1][2], RCCell(2, 2));
    ASSERT_EQ(table.symbols.size(), 3u);
    EXPECT_EQ(table.Symbol(RCSymbolType::Symbol_3)->emoji, "🍒");
    // A type without a symbols entry gives a null pointer, so callers must check before using the
    // result.
    EXPECT_EQ(table.Symbol(RCSymbolType::Symbol_4), nullptr);
    // The wild's list stops at a run of 3. Its last reward, 10, also holds for the longer runs,
    // here 5.
    EXPECT_FLOAT_EQ(table.PayTable().Win(RCSymbolType::SymbolWild, 5), 10);
    EXPECT_EQ(table.percents[1].type, RCSymbolType::SymbolWild);
    EXPECT_FALSE(table.symbolEnabled(1, 0));
    // Column 0 leaves the wild out: 10 + 1 = 11. Column 2 takes all three entries: 10 + 1.5 + 1 =
    // 12.5.
    EXPECT_FLOAT_EQ(table.ReelRandom(0).totalChance(), 11);
    EXPECT_FLOAT_EQ(table.ReelRandom(2).totalChance(), 12.5f);
    EXPECT_EQ(table.minBet, 4);
    EXPECT_EQ(table.maxStep, 5);
    // The parsed JSON stays available in `document`, where holdDuration is read by its key.
    EXPECT_DOUBLE_EQ(table.document.at("holdDuration").get<double>(), 1.1);
}

TEST(RCMachineTableTest, BadTablesAreRefusedNamingFileFieldAndIndex)
{
    struct Case {
        const char* what;
        // Edits the parsed table in place, before it is turned back into text and given to the
        // parser.
        std::function<void(json&)> spoil;
        const char* message; // after "Bad.json: "
    };
    const Case cases[] = {
        {"unknown type in percents", [](json& t) { t["percents"][1]["type"] = "Symbol_99"; },
         "percents[1].type: unknown symbol type \"Symbol_99\""},
        {"unknown type in symbols", [](json& t) { t["symbols"][2]["type"] = "Scatter"; },
         "symbols[2].type: unknown symbol type"},
        {"SymbolNone drawn", [](json& t) { t["percents"][0]["type"] = "SymbolNone"; }, "percents[0].type: SymbolNone"},
        {"negative weight", [](json& t) { t["percents"][2]["percent"] = -1; }, "percents[2].percent: the weight -1"},
        {"weight past a float", [](json& t) { t["percents"][0]["percent"] = 1e39; }, "percents[0].percent: the weight"},
        {"weight not a number", [](json& t) { t["percents"][0]["percent"] = "ten"; }, "percents[0].percent: expected a number"},
        {"negative reward", [](json& t) { t["symbols"][0]["reward"][3] = -10; }, "symbols[0].reward[3]: the reward -10"},
        {"reward of 1e38", [](json& t) { t["symbols"][1]["reward"][2] = 1e38; },
         "symbols[1].reward[2]: the reward 1e+38 must be a number from 0 to 1000000"},
        {"weight past its bound", [](json& t) { t["percents"][1]["percent"] = 2e6; },
         "percents[1].percent: the weight 2000000.0 must be a number from 0 to 1000000"},
        {"largest win past exact coins at the top bet",
         [](json& t) {
             // The reward sits exactly on its own upper bound, so only the combined check can
             // refuse it. The line bet is 2,000,000 / 2 lines = 1,000,000, times 1000 steps = 1e9;
             // one line alone would then pay 1e6 x 1e9 = 1e15 coins, far past the limit in the
             // message.
             t["symbols"][0]["reward"][4] = 1e6;
             t["minBet"] = 2'000'000;
             t["maxStep"] = 1000;
         },
         "symbols[0].reward[4]: a reward of 1000000 line bets on all 2 lines and the scatter at the top line bet of 1000000000 could pay past 8796093022208 coins in one spin"},
        {"row of the wrong length", [](json& t) { t["symbolEnabled"][1] = json::array({true, true, true, true}); },
         "symbolEnabled[1]: expected a row of 5 booleans"},
        {"row entry not a boolean", [](json& t) { t["symbolEnabled"][2][4] = 1; }, "symbolEnabled[2][4]: expected true or false"},
        {"a row short", [](json& t) { t["symbolEnabled"].erase(2); }, "symbolEnabled: 2 rows for 3 percents entries"},
        {"column with no enabled entry",
         [](json& t) {
             // The matrix keeps its 3 x 5 shape, so the row checks pass and the column check is
             // the one reached.
             for (auto& row : t["symbolEnabled"])
                 row[3] = false;
         },
         "symbolEnabled column 3: the column enables no entry"},
        {"column whose entries all weigh 0",
         [](json& t) {
             // The wild keeps its 1.5 but is disabled in column 0, which leaves 0 + 0 there.
             // Column 4 is in the same state; the error names the first such column.
             t["percents"][0]["percent"] = 0;
             t["percents"][2]["percent"] = 0;
         },
         "symbolEnabled column 0: the column's enabled entries all weigh 0"},
        {"cell right of the grid", [](json& t) { t["lines"][1]["cells"][4] = json::array({5, 0}); },
         "lines[1].cells[4]: cell (5, 0) is outside the 5 x 3 grid"},
        {"cell on the hidden row", [](json& t) { t["lines"][0]["cells"][2] = json::array({2, 3}); },
         "lines[0].cells[2]: cell (2, 3) is outside"},
        {"cell below the grid", [](json& t) { t["lines"][0]["cells"][0] = json::array({0, -1}); }, "lines[0].cells[0]"},
        {"cell not a pair", [](json& t) { t["lines"][0]["cells"][1] = json::array({1}); },
         "lines[0].cells[1]: expected [column, row]"},
        {"line without cells", [](json& t) { t["lines"][1]["cells"] = json::array(); }, "lines[1].cells: a line needs"},
        {"line number 0", [](json& t) { t["lines"][0]["number"] = 0; }, "lines[0].number: line numbers start at 1"},
        {"no lines", [](json& t) { t["lines"] = json::array(); }, "lines: a machine needs at least one line"},
        {"drawn type without a symbol", [](json& t) { t["symbols"].erase(1); },
         "percents[1].type: SymbolWild can be drawn but has no entry in symbols"},
        {"a type twice", [](json& t) { t["symbols"][2]["type"] = "Symbol_3"; },
         "symbols[2].type: Symbol_3 has a symbol entry already"},
        {"minimum bet the lines do not divide", [](json& t) { t["minBet"] = 5; },
         "minBet: 5 is not a multiple of the 2 lines"},
        {"minimum bet of 0", [](json& t) { t["minBet"] = 0; }, "minBet: the minimum bet must be at least 1"},
        {"fractional bet step", [](json& t) { t["maxStep"] = 2.5; }, "maxStep: expected a whole number"},
        {"bet step past 32 bits", [](json& t) { t["maxStep"] = 4294967296LL; }, "maxStep: number out of range"},
        {"missing field", [](json& t) { t.erase("maxStep"); }, "(file): missing \"maxStep\""},
        {"symbols not an array", [](json& t) { t["symbols"] = json::object(); }, "symbols: expected an array"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new copy for each case, so that one case's damage cannot cause the next one's refusal.
        json table = SmallTable();
        c.spoil(table);
        // Only the start is compared, so a case may give a shortened message.
        EXPECT_THAT(Refusal(table.dump()), StartsWith(std::string("Bad.json: ") + c.message));
    }

    EXPECT_THAT(Refusal(R"({"lines": [)"), StartsWith("Bad.json: (file): invalid JSON at line 1"));
    EXPECT_THAT(Refusal(""), StartsWith("Bad.json: (file): invalid JSON"));
    // The brackets balance, so depth is the only fault. Parsing stops at the 33rd opening bracket
    // instead of following all 100,000 levels.
    EXPECT_THAT(Refusal(std::string(100'000, '[') + std::string(100'000, ']')),
                StartsWith("Bad.json: (file): invalid JSON at line 1, column 33: nested too deeply"));
    // This is valid JSON, but a table must be an object at the top level.
    EXPECT_THAT(Refusal("[1, 2]"), StartsWith("Bad.json: (file): expected an object"));
}

TEST(RCMachineTableTest, FilesAreReadWhole)
{
    TempDir dir;
    WriteFile(dir / "Small.json", SmallTable().dump(2));
    EXPECT_EQ(LoadMachineTable(dir / "Small.json").lines.size(), 2u);
    try {
        LoadMachineTable(dir / "Missing.json");
        FAIL() << "a missing file loaded";
    } catch (const RCMachineTableError& e) {
        // The message carries the file's name alone, without the temporary folder's path.
        EXPECT_THAT(e.what(), StartsWith("Missing.json: (file): missing"));
    }
    // Read as the other data files are: a FIFO, a link or a folder in the table's place is
    // refused at once (a FIFO would otherwise hang the loading screen), and so is a huge file.
    ASSERT_EQ(mkfifo((dir / "Fifo.json").c_str(), 0600), 0);
    // The link points at a table that loads by its own name, so the refusal can only be due to the
    // link.
    std::filesystem::create_symlink(dir / "Small.json", dir / "Link.json");
    std::filesystem::create_directory(dir / "Folder.json");
    // 3 << 20 is 3,145,728 bytes of blanks.
    WriteFile(dir / "Huge.json", std::string(3 << 20, ' '));
    for (const char* name : {"Fifo.json", "Link.json", "Folder.json", "Huge.json"}) {
        SCOPED_TRACE(name);
        try {
            LoadMachineTable(dir / name);
            // FAIL returns from the whole test, so the names after a file that loaded are not
            // tried.
            FAIL() << "loaded";
        } catch (const RCMachineTableError& e) {
            EXPECT_THAT(e.what(), StartsWith(std::string(name) + ": (file): "));
        }
    }
}

// The shipped table: loads, every line crosses all five columns, and the bets are whole per line.
TEST(RCMachineTableTest, CrownSlotsTable)
{
    const RCMachineTable table = LoadMachineTable(MachinesFolder() / "CrownSlots.json");
    ASSERT_EQ(table.lines.size(), 25u);
    for (std::size_t i = 0; i < table.lines.size(); ++i) {
        EXPECT_EQ(table.lines[i].number, static_cast<int>(i) + 1);
        // Asserted because the loop below reads cells 0 to 4.
        ASSERT_EQ(table.lines[i].count(), 5);
        for (int c = 0; c < 5; ++c)
            EXPECT_EQ(table.lines[i][c].column, c);
        // Compares each line with the ones before it, so every pair is met once: 25 x 24 / 2 = 300
        // pairs. Two equal lines would pay the same run twice.
        for (std::size_t j = 0; j < i; ++j)
            EXPECT_NE(table.lines[i].line, table.lines[j].line) << "lines " << j + 1 << " and " << i + 1;
    }
    EXPECT_EQ(table.minBet % 25, 0);
    EXPECT_GE(table.maxStep, 1);
    EXPECT_NE(table.Symbol(RCSymbolType::SymbolWild), nullptr);
    EXPECT_NE(table.Symbol(RCSymbolType::SymbolScatter), nullptr);
    // The loader accepts a symbol without an emoji, as the small table's wild shows, so this check
    // is what holds the shipped table to having one for each symbol.
    for (const RCMachineSymbol& symbol : table.symbols)
        EXPECT_FALSE(symbol.emoji.empty()) << SymbolTypeName(symbol.type);
}
