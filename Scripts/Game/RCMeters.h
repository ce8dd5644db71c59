#pragma once
// The cabinet meters and the exact bank: what the money file beside the save holds.
//
// Every coin that enters the bank is counted as paid by its source, every coin that leaves it
// as staked, per machine and so in total; the meters balance when
//     bank = start + paid - staked
// where `start` is the bank when the meters began. The save file keeps the bank in single
// precision for its readers; the money file keeps it exact, with the meters and the credited
// purchase transactions, so that a purchase's coins and its transaction are on disk in one
// write.

#include "Game/Coins.h"
#include "Game/SaveFile.h"

#include <filesystem>

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Where paid coins come from. A new way to pay is a new source here.
enum class CoinSource : std::uint8_t {
    LineWins,    // a base spin's pending win
    BonusCoins,  // scatter and bonus coins: the mill, the graves, Ruby Crown's bonus alert
    FreeGames,   // a free-game round's total
    Gamble,      // what a gamble paid out
    LevelReward, // level-up rewards
    Wheel,       // the lobby's bonus wheel
    Present,     // the free gift, in the lobby or the out-of-coins offer
    DailyReward, // the lobby's daily reward
    VideoDouble, // the second half of a reward doubled by a rewarded video
    Purchase,    // coins bought in the store
    VideoCoins,  // coins for a rewarded video watched from the out-of-coins offer
};
inline constexpr int CoinSourceCount = 11;
// The source's name in the money file and in printouts ("lineWins").
const char* CoinSourceName(CoinSource source);

struct RCMachineMeters {
    Coins staked = 0;
    std::array<Coins, CoinSourceCount> paid{};
    // Stakes a gamble took and lost. They were never in the bank, so they stand outside the
    // balance, as what the gamble paid out stands in it.
    Coins gambleLost = 0;
    std::int64_t spinsPlayed = 0;
    std::int64_t spinsWon = 0;
    std::int64_t bonuses = 0;
    std::int64_t freeSpins = 0;
    std::int64_t gambles = 0;

    Coins Paid(CoinSource source) const { return paid[static_cast<std::size_t>(source)]; }
    Coins totalPaid() const;
    void Add(const RCMachineMeters& other);
    bool operator==(const RCMachineMeters&) const = default;
};

struct RCMeters {
    // Purchases remembered as credited: the newest this many.
    static constexpr std::size_t CreditedKept = 64;
    // The meters' key for coins that move outside any machine (the lobby, the store there).
    static constexpr std::string_view Outside = "";

    Coins bank = 0;
    Coins start = 0;
    // The bank the save file held when this record was written: a save cut short between the
    // money file and the save file leaves the save file at this amount.
    Coins savedBank = 0;
    std::map<std::string, RCMachineMeters, std::less<>> machines;
    std::vector<std::string> credited;

    // Meters that begin at `bank`.
    static RCMeters StartingAt(Coins bank);

    RCMachineMeters Total() const;
    RCMachineMeters& Machine(std::string_view name);
    bool Credited(std::string_view transaction) const;
    // Remembers a credited transaction, dropping the oldest beyond CreditedKept.
    void RememberCredited(std::string transaction);

    // The first way the meters fail to balance, as a sentence; none when they hold.
    std::optional<std::string> FirstViolation() const;

    bool operator==(const RCMeters&) const = default;
};

// The money file's text, and back. Reading throws std::invalid_argument naming the field.
std::string MetersToJson(const RCMeters& meters);
RCMeters MetersFromJson(std::string_view text);
// The money file on disk, written by the save's rules (the game writes it through its holder;
// these are for tools). Reading throws std::runtime_error when the file cannot be read and
// std::invalid_argument when it is damaged.
SaveResult WriteMetersFile(const std::filesystem::path& file, const RCMeters& meters);
RCMeters ReadSavedMeters(const std::filesystem::path& file);
// The meters as a table for people: per machine and in total.
std::string MetersReport(const RCMeters& meters);
