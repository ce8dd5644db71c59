/*
 * Keeps the coin accounts: what each machine staked and paid, by source, and the bank those sums
 * must explain. The figures travel as JSON through MetersToJson and MetersFromJson, with
 * WriteMetersFile and ReadSavedMeters adding the file access. Reading checks the form and range of
 * each number but not whether the accounts balance; FirstViolation does that on request, and
 * MetersReport prints its verdict under a table. Two shared name tables drive the JSON keys and
 * the report's rows, so both stay in step.
 */
#include "Game/RCMeters.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <stdexcept>

namespace {

using Json = nlohmann::json;

// Indexed by the numeric value of CoinSource, so the order must follow that enum. The names are
// also the JSON keys: after a rename, Count would not find the stored amount and would read 0. A
// list shorter than CoinSourceCount still compiles and leaves null names at the end.
constexpr std::array<const char*, CoinSourceCount> SourceNames{
    "lineWins", "bonusCoins", "freeGames",   "gamble",      "levelRewards",
    "wheel",    "present",    "dailyReward", "videoDouble", "purchases",   "videoCoins",
};

// Pairs a name with a pointer to member, so that one list serves JSON writing, reading, Add and
// the report; a counter left out of it is neither saved nor summed.
struct Counter {
    const char* name;
    std::int64_t RCMachineMeters::*field;
};
constexpr std::array<Counter, 5> Counters{{
    {"spinsPlayed", &RCMachineMeters::spinsPlayed},
    {"spinsWon", &RCMachineMeters::spinsWon},
    {"bonuses", &RCMachineMeters::bonuses},
    {"freeSpins", &RCMachineMeters::freeSpins},
    {"gambles", &RCMachineMeters::gambles},
}};

// Being noreturn, it lets callers use a value right after a failed check without a return of their
// own.
[[noreturn]] void Fail(const std::string& field, const std::string& reason)
{
    throw std::invalid_argument("meters: " + field + ": " + reason);
}

std::int64_t Count(const Json& object, const std::string& at, const char* name)
{
    const auto it = object.find(name);
    if (it == object.end())
        return 0; // a meter newer than the file starts at 0
    // A number such as 12.0 is a float to the JSON library and is refused, as is a quoted one.
    if (!it->is_number_integer())
        Fail(at + "." + name, "not a whole number");
    const std::int64_t value = it->get<std::int64_t>();
    // An unsigned number too big for int64 turns negative in the conversion above, so the lower
    // bound catches it too.
    if (value < 0 || value > MaxCoins)
        Fail(at + "." + name, "outside 0 to " + CoinsText(MaxCoins));
    return value;
}

Json MachineJson(const RCMachineMeters& m)
{
    Json paid = Json::object();
    for (int i = 0; i < CoinSourceCount; ++i)
        paid[SourceNames[static_cast<std::size_t>(i)]] = m.paid[static_cast<std::size_t>(i)];
    Json out = {{"staked", m.staked}, {"paid", paid}, {"gambleLost", m.gambleLost}};
    for (const Counter& c : Counters)
        out[c.name] = m.*c.field;
    return out;
}

RCMachineMeters MachineFromJson(const Json& in, const std::string& at)
{
    if (!in.is_object())
        Fail(at, "not an object");
    RCMachineMeters m;
    m.staked = Count(in, at, "staked");
    m.gambleLost = Count(in, at, "gambleLost");
    // Files without the paid object are accepted and leave the amounts as constructed; inside it,
    // a missing source reads as 0.
    if (const auto paid = in.find("paid"); paid != in.end()) {
        if (!paid->is_object())
            Fail(at + ".paid", "not an object");
        for (int i = 0; i < CoinSourceCount; ++i)
            m.paid[static_cast<std::size_t>(i)] = Count(*paid, at + ".paid", SourceNames[static_cast<std::size_t>(i)]);
    }
    for (const Counter& c : Counters)
        m.*c.field = Count(in, at, c.name);
    return m;
}

// Aligns to the right: "Total" in a width of 14 gets 9 leading spaces. Longer text is returned
// uncut and pushes the rest of its row along.
std::string Padded(const std::string& text, std::size_t width)
{
    return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

} // namespace

const char* CoinSourceName(CoinSource source) { return SourceNames[static_cast<std::size_t>(source)]; }

Coins RCMachineMeters::totalPaid() const
{
    Coins sum = 0;
    for (Coins p : paid)
        sum += p;
    return sum;
}

void RCMachineMeters::Add(const RCMachineMeters& other)
{
    staked += other.staked;
    for (std::size_t i = 0; i < paid.size(); ++i)
        paid[i] += other.paid[i];
    gambleLost += other.gambleLost;
    for (const Counter& c : Counters)
        this->*c.field += other.*c.field;
}

// All three amounts start equal, so FirstViolation finds the bank in balance while nothing has
// been staked or paid.
RCMeters RCMeters::StartingAt(Coins bank)
{
    RCMeters meters;
    meters.bank = bank;
    meters.start = bank;
    meters.savedBank = bank;
    return meters;
}

RCMachineMeters RCMeters::Total() const
{
    RCMachineMeters total;
    for (const auto& [name, m] : machines)
        total.Add(m);
    return total;
}

// Asking for an unknown name adds an entry for it, which then shows up in the JSON and the report.
// The string is built only in that case.
RCMachineMeters& RCMeters::Machine(std::string_view name)
{
    if (auto it = machines.find(name); it != machines.end())
        return it->second;
    return machines.emplace(std::string(name), RCMachineMeters{}).first->second;
}

bool RCMeters::Credited(std::string_view transaction) const
{
    return std::find(credited.begin(), credited.end(), transaction) != credited.end();
}

void RCMeters::RememberCredited(std::string transaction)
{
    // A repeated id keeps its old place in the list, so it is not protected from being dropped as
    // one of the oldest.
    if (Credited(transaction))
        return;
    credited.push_back(std::move(transaction));
    // New ids go to the back, so the excess is cut from the front: with one id too many, just the
    // oldest goes.
    if (credited.size() > CreditedKept)
        credited.erase(credited.begin(), credited.end() - static_cast<std::ptrdiff_t>(CreditedKept));
}

std::optional<std::string> RCMeters::FirstViolation() const
{
    const RCMachineMeters total = Total();
    // With a start of 1000, 300 paid and 200 staked, the bank must hold 1100. gambleLost is left
    // out of the sum, so it cannot cause a mismatch.
    const Coins expected = start + total.totalPaid() - total.staked;
    if (bank != expected)
        return "the bank holds " + CoinsText(bank) + " coins but the meters say " + CoinsText(expected) + " (start " +
               CoinsText(start) + " + paid " + CoinsText(total.totalPaid()) + " - staked " + CoinsText(total.staked) +
               ")";
    if (bank < 0 || bank > MaxCoins)
        return "the bank holds " + CoinsText(bank) + " coins, outside 0 to " + CoinsText(MaxCoins);
    // Compared machine by machine, as a surplus of wins on one could be hidden by another in the
    // total.
    for (const auto& [name, m] : machines)
        if (m.spinsWon > m.spinsPlayed)
            return "machine \"" + name + "\" won " + std::to_string(m.spinsWon) + " spins of " +
                   std::to_string(m.spinsPlayed) + " played";
    return std::nullopt;
}

std::string MetersToJson(const RCMeters& meters)
{
    Json machines = Json::object();
    for (const auto& [name, m] : meters.machines)
        machines[name] = MachineJson(m);
    const Json out = {{"bank", meters.bank},         {"start", meters.start},
                      {"savedBank", meters.savedBank}, {"machines", machines},
                      {"credited", meters.credited}};
    return out.dump(2) + "\n";
}

RCMeters MetersFromJson(std::string_view text)
{
    Json in;
    // The library's parse error is turned into the same std::invalid_argument as the other format
    // errors, so callers have one type to catch.
    try {
        in = Json::parse(text.begin(), text.end());
    } catch (const Json::exception& e) {
        Fail("text", e.what());
    }
    if (!in.is_object())
        Fail("text", "not an object");
    RCMeters meters;
    // The bank is the one required entry, since a default of 0 would silently wipe the player's
    // coins. A missing start reads as 0, and a missing savedBank takes the bank's value.
    if (!in.contains("bank"))
        Fail("bank", "missing");
    meters.bank = Count(in, "", "bank");
    meters.start = Count(in, "", "start");
    meters.savedBank = in.contains("savedBank") ? Count(in, "", "savedBank") : meters.bank;
    if (const auto machines = in.find("machines"); machines != in.end()) {
        if (!machines->is_object())
            Fail("machines", "not an object");
        for (const auto& [name, m] : machines->items())
            meters.machines.emplace(name, MachineFromJson(m, "machines[\"" + name + "\"]"));
    }
    if (const auto credited = in.find("credited"); credited != in.end()) {
        if (!credited->is_array())
            Fail("credited", "not a list");
        for (std::size_t i = 0; i < credited->size(); ++i) {
            if (!(*credited)[i].is_string())
                Fail("credited[" + std::to_string(i) + "]", "not a transaction id");
            // Going through RememberCredited drops duplicates and trims a long list to its last
            // ids; that works because the array is stored oldest first.
            meters.RememberCredited((*credited)[i].get<std::string>());
        }
    }
    return meters;
}

SaveResult WriteMetersFile(const std::filesystem::path& file, const RCMeters& meters)
{
    const std::string text = MetersToJson(meters);
    return WriteDataFile(file, {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
}

// File trouble, a missing file included, throws std::runtime_error, while bad content throws
// std::invalid_argument from MetersFromJson. No fresh record is made up here, so the caller
// decides what a missing file means.
RCMeters ReadSavedMeters(const std::filesystem::path& file)
{
    std::vector<std::uint8_t> bytes;
    std::string problem;
    switch (ReadDataFile(file, bytes, problem)) {
    case DataFileRead::Ok: break;
    case DataFileRead::Missing: throw std::runtime_error(file.filename().string() + " is not there");
    case DataFileRead::TooLarge:
    case DataFileRead::Unreadable: throw std::runtime_error(file.filename().string() + ": " + problem);
    }
    return MetersFromJson({reinterpret_cast<const char*>(bytes.data()), bytes.size()});
}

std::string MetersReport(const RCMeters& meters)
{
    std::vector<std::pair<std::string, RCMachineMeters>> columns;
    // The machine with the empty name is shown as "Outside"; the stored key stays empty.
    for (const auto& [name, m] : meters.machines)
        columns.emplace_back(name.empty() ? "Outside" : name, m);
    columns.emplace_back("Total", meters.Total());

    // Each row's label and its value in a machine's column; the labels' column fits the longest.
    using Value = std::function<long long(const RCMachineMeters&)>;
    std::vector<std::pair<std::string, Value>> rows;
    rows.emplace_back("staked", [](const RCMachineMeters& m) { return static_cast<long long>(m.staked); });
    for (int i = 0; i < CoinSourceCount; ++i)
        rows.emplace_back(std::string("paid ") + SourceNames[static_cast<std::size_t>(i)], [i](const RCMachineMeters& m) {
            // The index is captured by value because the loop variable is gone when the row is
            // printed. The counters below can be captured by reference, as that table lives as
            // long as the program.
            return static_cast<long long>(m.paid[static_cast<std::size_t>(i)]);
        });
    rows.emplace_back("paid in all", [](const RCMachineMeters& m) { return static_cast<long long>(m.totalPaid()); });
    rows.emplace_back("gamble lost", [](const RCMachineMeters& m) { return static_cast<long long>(m.gambleLost); });
    for (const Counter& c : Counters)
        rows.emplace_back(c.name, [&c](const RCMachineMeters& m) { return static_cast<long long>(m.*c.field); });

    std::size_t labelWidth = 0;
    // The two extra characters keep a gap after the longest label: "paid levelRewards" has 17,
    // which makes the column 19 wide.
    for (const auto& [label, value] : rows)
        labelWidth = std::max(labelWidth, label.size() + 2);
    constexpr std::size_t Width = 14;
    std::string out(labelWidth, ' ');
    for (const auto& [name, m] : columns)
        out += Padded(name, Width);
    out += "\n";
    for (const auto& [label, value] : rows) {
        out += label + std::string(labelWidth - label.size(), ' ');
        for (const auto& [name, m] : columns)
            out += Padded(std::to_string(value(m)), Width);
        out += "\n";
    }
    out += "bank " + CoinsText(meters.bank) + " = start " + CoinsText(meters.start) + " + paid " +
           CoinsText(meters.Total().totalPaid()) + " - staked " + CoinsText(meters.Total().staked) + ": ";
    // The verdict comes from FirstViolation, so it can also report a bank out of range or a
    // machine with more wins than spins, even when the sum printed before it adds up.
    const auto violation = meters.FirstViolation();
    out += violation ? "DOES NOT BALANCE: " + *violation : std::string("balances");
    out += "\n";
    return out;
}
