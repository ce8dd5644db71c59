/*
 * Turns a machine's JSON text into an RCMachineTable, or throws an RCMachineTableError at the
 * first problem met. LoadMachineTable reads the file and passes its text to ParseMachineTable,
 * which runs the Read functions over the parsed root with one shared TableReader. That reader
 * holds the file name while the callers pass down the path of the value being read, so a message
 * names both. The order of the steps counts: weights are checked against the symbols, enabled rows
 * against the weights, and the largest win against lines, rewards and bets together. The root
 * moves into the table last.
 */
#include "Slots/RCMachineTable.h"

#include "Slots/RCSymbolGrid.h"

#include "sdk/SandboxFiles.h"

#include "engine/core/JsonReader.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <limits>

namespace {

using Json = nlohmann::json;

// A figure as a person writes it: "1000000", "2.5".
std::string Figure(double value)
{
    // Fifteen significant digits without padding keep 2.5 as "2.5" and print the 2^43 of
    // MaxSpinWin in full; the longest such text, with sign, point and exponent, is 22 characters,
    // so 32 hold it.
    char text[32];
    std::snprintf(text, sizeof text, "%.15g", value);
    return text;
}

// Typed access to JSON values. In Member, Array and Text, `field` is the path of the object that
// holds the key, empty at the root; in the other checks it is the path of the value itself.
class TableReader {
public:
    explicit TableReader(std::string_view fileName) : _file(fileName) { }

    // Being noreturn, this lets callers go on without an else branch: Member dereferences its
    // iterator right after the check that calls it.
    [[noreturn]] void Fail(const std::string& field, const std::string& problem) const
    {
        throw RCMachineTableError(_file + ": " + field + ": " + problem);
    }

    // The reference returned points into `object`, so it holds only while the parsed document
    // stays alive and is not moved or changed.
    const Json& Member(const Json& object, const std::string& field, const char* key) const
    {
        auto it = object.find(key);
        if (it == object.end())
            Fail(field.empty() ? std::string("(file)") : field, std::string("missing \"") + key + "\"");
        return *it;
    }

    const Json& Array(const Json& object, const std::string& field, const char* key) const
    {
        // Member goes first, so an absent key is reported as missing under the parent's path, and
        // a key of the wrong kind under its own path.
        const Json& value = Member(object, field, key);
        if (!value.is_array())
            Fail(Join(field, key), "expected an array");
        return value;
    }

    int Int(const Json& value, const std::string& field) const
    {
        // 5.0 counts as a floating-point number and is refused here, even though its value is
        // whole.
        if (!value.is_number_integer())
            Fail(field, "expected a whole number");
        // The library keeps non-negative parsed integers as unsigned and negative ones as signed,
        // so each kind is compared in its own type. Without the test the final get would narrow
        // silently: 4294967297 would become 1.
        const bool fits = value.is_number_unsigned()
                              ? value.get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<int>::max())
                              : value.get<std::int64_t>() >= std::numeric_limits<int>::min() &&
                                    value.get<std::int64_t>() <= std::numeric_limits<int>::max();
        if (!fits)
            Fail(field, "number out of range");
        return value.get<int>();
    }

    // A number from 0 to `most`, kept as a 32-bit float.
    float Amount(const Json& value, const std::string& field, const char* what, double most) const
    {
        if (!value.is_number())
            Fail(field, std::string("expected a number for the ") + what);
        // The bounds are tested in double, before narrowing, and in a negated form that a NaN
        // fails as well. Narrowing can still turn a tiny weight such as 1e-60 into 0, which is why
        // ReadEnabled adds up the stored floats and not the JSON numbers.
        const double number = value.get<double>();
        if (!(number >= 0 && number <= most))
            Fail(field, std::string("the ") + what + " " + value.dump() + " must be a number from 0 to " + Figure(most));
        return static_cast<float>(number);
    }

    RCSymbolType Type(const Json& value, const std::string& field) const
    {
        if (!value.is_string())
            Fail(field, "expected a symbol type name");
        const auto type = ParseSymbolType(value.get<std::string>());
        if (!type)
            Fail(field, "unknown symbol type " + value.dump());
        if (*type == RCSymbolType::SymbolNone)
            Fail(field, "SymbolNone is no symbol and cannot be drawn or paid");
        return *type;
    }

    std::string Text(const Json& object, const std::string& field, const char* key) const
    {
        // An optional text: an absent key gives an empty string, but a key that is present must
        // hold a string, so null is refused.
        auto it = object.find(key);
        if (it == object.end())
            return {};
        if (!it->is_string())
            Fail(Join(field, key), "expected a text");
        return it->get<std::string>();
    }

    void Object(const Json& value, const std::string& field) const
    {
        // A lookup in a value that is no object finds nothing, so without this test a number in an
        // object's place would be reported as a missing member.
        if (!value.is_object())
            Fail(field, "expected an object");
    }

    static std::string At(const std::string& field, std::size_t index)
    {
        // Paths are built up from outside in: At("lines", 2) gives "lines[2]", Join adds ".cells",
        // and a further At gives "lines[2].cells[4]".
        return field + "[" + std::to_string(index) + "]";
    }
    static std::string Join(const std::string& field, const char* key)
    {
        return field.empty() ? std::string(key) : field + "." + key;
    }

private:
    std::string _file;
};

std::vector<RCLine> ReadLines(const TableReader& in, const Json& root)
{
    const Json& lines = in.Array(root, "", "lines");
    // ParseMachineTable takes the minimum bet modulo the number of lines, so an empty list must
    // stop here.
    if (lines.empty())
        in.Fail("lines", "a machine needs at least one line");
    std::vector<RCLine> result;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string field = TableReader::At("lines", i);
        in.Object(lines[i], field);
        RCLine line;
        line.number = in.Int(in.Member(lines[i], field, "number"), field + ".number");
        if (line.number < 1)
            in.Fail(field + ".number", "line numbers start at 1");
        const Json& cells = in.Array(lines[i], field, "cells");
        if (cells.empty())
            in.Fail(field + ".cells", "a line needs at least one cell");
        for (std::size_t j = 0; j < cells.size(); ++j) {
            const std::string cellField = TableReader::At(field + ".cells", j);
            // Kind and length are tested before cells[j][0] and cells[j][1] are read, because
            // indexing a constant JSON array past its end is undefined.
            if (!cells[j].is_array() || cells[j].size() != 2)
                in.Fail(cellField, "expected [column, row]");
            const RCCell cell{in.Int(cells[j][0], cellField + "[0]"), in.Int(cells[j][1], cellField + "[1]")};
            // The par sheet indexes its per-column and per-row arrays by these numbers without
            // testing them again. Cells keep the file's order, which is the order a run is
            // followed in.
            if (!IsVisibleCell(cell))
                in.Fail(cellField, "cell (" + cell.ToString() + ") is outside the 5 x 3 grid");
            line.line.push_back(cell);
        }
        result.push_back(std::move(line));
    }
    return result;
}

std::vector<RCMachineSymbol> ReadSymbols(const TableReader& in, const Json& root)
{
    // An empty list passes here, yet no such table loads: ReadPercents needs at least one entry,
    // and its type must be found among the symbols.
    const Json& symbols = in.Array(root, "", "symbols");
    std::vector<RCMachineSymbol> result;
    std::array<bool, RCSymbolTypeCount> seen{};
    for (std::size_t i = 0; i < symbols.size(); ++i) {
        const std::string field = TableReader::At("symbols", i);
        in.Object(symbols[i], field);
        RCMachineSymbol symbol;
        symbol.type = in.Type(in.Member(symbols[i], field, "type"), field + ".type");
        // One flag per type, taken by reference so the same slot is tested and then set. With two
        // entries for a type, Symbol would return the first while PayTable sets both in turn, and
        // the two could disagree.
        auto& taken = seen[static_cast<std::size_t>(SymbolTypeIndex(symbol.type))];
        if (taken)
            in.Fail(field + ".type", std::string(SymbolTypeName(symbol.type)) + " has a symbol entry already");
        taken = true;
        const Json& reward = in.Array(symbols[i], field, "reward");
        if (reward.size() > static_cast<std::size_t>(RCPayTable::MaxRun))
            in.Fail(field + ".reward", "more rewards than a run can have symbols");
        for (std::size_t k = 0; k < reward.size(); ++k)
            symbol.rule.reward.push_back(in.Amount(reward[k], TableReader::At(field + ".reward", k), "reward",
                                                  RCMachineTable::MaxReward));
        symbol.name = in.Text(symbols[i], field, "name");
        symbol.emoji = in.Text(symbols[i], field, "emoji");
        result.push_back(std::move(symbol));
    }
    return result;
}

std::vector<RCSymbolPercent> ReadPercents(const TableReader& in, const Json& root,
                                          const std::vector<RCMachineSymbol>& symbols)
{
    const Json& percents = in.Array(root, "", "percents");
    if (percents.empty())
        in.Fail("percents", "a machine needs at least one weight entry");
    // A type may come up in several entries. Each keeps its own weight and its own row of
    // symbolEnabled, so a column can use one of them and not the other.
    std::vector<RCSymbolPercent> result;
    for (std::size_t i = 0; i < percents.size(); ++i) {
        const std::string field = TableReader::At("percents", i);
        in.Object(percents[i], field);
        RCSymbolPercent entry;
        entry.percent = in.Amount(in.Member(percents[i], field, "percent"), field + ".percent", "weight",
                                  RCMachineTable::MaxWeight);
        entry.type = in.Type(in.Member(percents[i], field, "type"), field + ".type");
        bool known = false;
        for (const RCMachineSymbol& symbol : symbols)
            known = known || symbol.type == entry.type;
        if (!known)
            in.Fail(field + ".type", std::string(SymbolTypeName(entry.type)) + " can be drawn but has no entry in symbols");
        result.push_back(entry);
    }
    return result;
}

RC2DBoolArray ReadEnabled(const TableReader& in, const Json& root, const std::vector<RCSymbolPercent>& percents)
{
    const Json& rows = in.Array(root, "", "symbolEnabled");
    // Rows and weight entries are matched by index alone, so a missing or extra row would switch
    // the wrong entries on.
    if (rows.size() != percents.size())
        in.Fail("symbolEnabled", std::to_string(rows.size()) + " rows for " + std::to_string(percents.size()) +
                                     " percents entries; one row per entry is needed");
    RC2DBoolArray result;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const std::string field = TableReader::At("symbolEnabled", i);
        if (!rows[i].is_array() || rows[i].size() != static_cast<std::size_t>(ReelColumns))
            in.Fail(field, "expected a row of 5 booleans, one per column");
        RC2DBoolArray::Row row;
        for (std::size_t c = 0; c < rows[i].size(); ++c) {
            if (!rows[i][c].is_boolean())
                in.Fail(TableReader::At(field, c), "expected true or false");
            row.l1.push_back(rows[i][c].get<bool>());
        }
        result.l0.push_back(std::move(row));
    }
    // A second pass by column, as the rows run by entry. If column 0 enables only the first of two
    // entries weighing 14 and 6, its total is 14. `any` is kept apart from `total` so that a
    // column with nothing enabled and one whose entries all weigh 0 get different messages.
    for (int c = 0; c < ReelColumns; ++c) {
        bool any = false;
        double total = 0;
        for (std::size_t i = 0; i < percents.size(); ++i)
            if (result(i, static_cast<std::size_t>(c))) {
                any = true;
                total += percents[i].percent;
            }
        const std::string field = "symbolEnabled column " + std::to_string(c);
        if (!any)
            in.Fail(field, "the column enables no entry");
        if (!(total > 0))
            in.Fail(field, "the column's enabled entries all weigh 0");
        if (!std::isfinite(static_cast<float>(total)))
            in.Fail(field, "the column's weights add up past the largest float");
    }
    return result;
}

// The most one spin can pay is every line and the scatter paying the largest reward at the top
// line bet; it must stay below RCMachineTable::MaxSpinWin, which leaves room for any free-game
// multiplier up to RCMachineTable::MaxWinMultiplier within the range where coins are exact.
void CheckLargestWin(const TableReader& in, const RCMachineTable& table)
{
    // The path of the largest reward, for the message. A tie keeps the first one found; if every
    // reward is 0 it stays empty, but then the win is 0 and the check passes.
    std::string field;
    double largest = 0;
    for (std::size_t i = 0; i < table.symbols.size(); ++i) {
        const std::vector<float>& reward = table.symbols[i].rule.reward;
        for (std::size_t k = 0; k < reward.size(); ++k) {
            if (reward[k] > largest) {
                largest = reward[k];
                field = TableReader::At(TableReader::At("symbols", i) + ".reward", k);
            }
        }
    }
    const long long lineCount = static_cast<long long>(table.lines.size());
    // The bet is widened before multiplying, and the division leaves no remainder because minBet
    // is already known to be a multiple of the line count. With 20 lines, minBet 20 and maxStep 10
    // the line bet is 10, so a largest reward of 1000 gives 1000 * 10 * 21 = 210000 coins.
    const double topLineBet = static_cast<double>(static_cast<long long>(table.minBet) * table.maxStep / lineCount);
    const double win = largest * topLineBet * static_cast<double>(lineCount + 1);
    if (!(win <= RCMachineTable::MaxSpinWin))
        in.Fail(field, "a reward of " + Figure(largest) + " line bets on all " + std::to_string(lineCount) +
                           " lines and the scatter at the top line bet of " + Figure(topLineBet) +
                           " could pay past " + Figure(RCMachineTable::MaxSpinWin) + " coins in one spin");
}

} // namespace

const RCMachineSymbol* RCMachineTable::Symbol(RCSymbolType type) const
{
    // The pointer returned leads into `symbols`, so changing that vector or destroying the table
    // ends its life.
    for (const RCMachineSymbol& symbol : symbols)
        if (symbol.type == type)
            return &symbol;
    return nullptr;
}

RCPayTable RCMachineTable::PayTable() const
{
    // Built anew on each call; a caller that keeps a reference, as LineModel does, must hold the
    // returned value itself.
    RCPayTable pays;
    for (const RCMachineSymbol& symbol : symbols)
        pays.Set(symbol.type, symbol.rule);
    return pays;
}

RCReelRandom RCMachineTable::ReelRandom(int column) const { return RCReelRandom(percents, symbolEnabled, column); }

RCMachineTable ParseMachineTable(std::string_view text, std::string_view fileName)
{
    const TableReader in(fileName);
    Json root;
    // Only the parse sits in the try block, so syntax errors leave as the same exception type as
    // every refused field.
    try {
        root = engine::ParseJson(text);
    } catch (const engine::JsonError& e) {
        in.Fail("(file)", e.what());
    }
    if (!root.is_object())
        in.Fail("(file)", "expected an object at the top");

    RCMachineTable table;
    table.lines = ReadLines(in, root);
    table.symbols = ReadSymbols(in, root);
    table.percents = ReadPercents(in, root, table.symbols);
    table.symbolEnabled = ReadEnabled(in, root, table.percents);
    table.minBet = in.Int(in.Member(root, "", "minBet"), "minBet");
    table.maxStep = in.Int(in.Member(root, "", "maxStep"), "maxStep");
    const int lineCount = static_cast<int>(table.lines.size());
    // 0 and -20 are multiples of 20 too, so the lower bound needs a test of its own beside the
    // modulo.
    if (table.minBet < 1)
        in.Fail("minBet", "the minimum bet must be at least 1");
    if (table.minBet % lineCount != 0)
        in.Fail("minBet", std::to_string(table.minBet) + " is not a multiple of the " + std::to_string(lineCount) +
                              " lines, so part of every bet would go unplayed");
    if (table.maxStep < 1)
        in.Fail("maxStep", "the highest bet step must be at least 1");
    // Multiplied in 64 bits, since the product itself could overflow an int: 50000 * 50000 is past
    // 2147483647.
    if (static_cast<long long>(table.minBet) * table.maxStep > std::numeric_limits<int>::max())
        in.Fail("maxStep", "the highest bet does not fit a 32-bit bet");
    CheckLargestWin(in, table);
    table.document = std::move(root);
    return table;
}

RCMachineTable LoadMachineTable(const std::filesystem::path& file)
{
    // Messages carry the bare file name, without its directory.
    const std::string name = file.filename().string();
    // Read as every data file is: a plain file of bounded size, never a FIFO's wait.
    const sdk::ReadOutcome read = sdk::ReadSmallFile(file);
    if (!read.text)
        throw RCMachineTableError(name + ": (file): " + (read.missing ? "missing" : read.error));
    return ParseMachineTable(*read.text, name);
}
