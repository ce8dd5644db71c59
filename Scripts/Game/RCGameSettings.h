#pragma once
// The holder of the player record: kept across scene loads, it loads "settings.dat" when it is
// created and saves the whole record after every change. The change is serialised at once and
// written by a background writer, so the frame never waits for the disk; `Flush` waits for it.
// Flags, the play count and the theme save only when they change; coins, experience, level,
// bet steps and volume save on every write. A save that fails keeps the record in memory and
// the last good file on disk; the next change, or the holder going away, tries again. A loaded non-finite coin or experience amount
// reads as the new record's, and the volume as 0 to 1.
//
// Money. The bank is exact (Coins) and every coin that enters or leaves it goes through
// `Stake` and `Pay`, which count it on the cabinet meters (RCMeters) per machine: nothing else
// writes the bank. A new way to pay is a new CoinSource, never a direct write. The meters and the
// exact bank are kept in "meters.json" beside the save, written just before the save file by
// the same writer; the save file's single-precision `coins` is what its other readers see. At
// load the exact bank is used when the save's coins agree with it (or with the bank the save
// held when the money file was written, a save cut short between the two); otherwise the save's
// coins are used, the meters' start is moved so that they balance, and a line is logged. In
// debug builds the meters' balance is checked after every change (`MetersViolation` says how
// it fails, for tests and tools).

#include "Game/Coins.h"
#include "Game/RCGameData.h"
#include "Game/RCMeters.h"
#include "Game/SaveFile.h"
#include "Game/SaveWriter.h"

#include "engine/core/Component.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

class RCTimer;

class RCGameSettings final : public engine::Behaviour {
public:
    static constexpr const char* FileName = "settings.dat";
    static constexpr const char* MetersFileName = "meters.json";
    // The highest level a record may hold; a save beyond it is brought back to it.
    static constexpr std::int32_t MaxLevel = 10000;

    static inline engine::Ref<RCGameSettings> instance;

    RCGameData data;

    bool sound() const { return data.sound; }
    void sound(bool value);
    bool music() const { return data.music; }
    void music(bool value);
    bool ads() const { return data.ads; }
    void ads(bool value);
    std::uint32_t playcount() const { return data.playcount; }
    void playcount(std::uint32_t value);
    const std::string& selectedTheme() const { return data.selectedTheme; }
    void selectedTheme(const std::string& value);

    // The bank, exact.
    Coins coins() const { return _meters.bank; }
    // Takes a stake from the bank and counts it as staked on `machine`; false, and nothing
    // taken, when the bank holds less.
    bool Stake(std::string_view machine, Coins bet);
    // Puts coins into the bank and counts them as paid by `source` on `machine` (RCMeters::Outside
    // for the lobby). Amounts of 0 or less pay nothing; the bank stops at MaxCoins.
    void Pay(CoinSource source, Coins amount, std::string_view machine = RCMeters::Outside);
    // Pays a purchase and remembers its transaction as credited, in one save: once that save is
    // on disk (Flush), the coins and the transaction survive together or not at all.
    void PayPurchase(std::string transaction, Coins amount, std::string_view machine = RCMeters::Outside);
    bool Credited(std::string_view transaction) const { return _meters.Credited(transaction); }
    // Pays `amount` from `source` once for `transaction`, which is remembered as credited in
    // the same save; nothing when it was credited already.
    void PayOnce(CoinSource source, std::string transaction, Coins amount, std::string_view machine = RCMeters::Outside);
    // Remembers `transaction` as credited without saving, for a payment made through the bank
    // right after, whose save carries it.
    void RememberCredited(std::string transaction) { _meters.RememberCredited(std::move(transaction)); }
    // For tools and tests only: sets the bank outside play; the meters' start moves with it, so
    // they still balance.
    void SetBankOutsidePlay(Coins value);

    // Counts a gamble's stake lost on `machine`: coins the bank never held (the stake was a
    // pending win), but a coin meter all the same, so it is saved at once as payments are.
    void CountGambleLost(std::string_view machine, Coins stake);
    // Counts on a machine's meters what play did besides coins (spins, bonuses, ...); saved
    // with the next change.
    RCMachineMeters& Meters(std::string_view machine) { return _meters.Machine(machine); }
    const RCMeters& meters() const { return _meters; }
    // How the meters fail to balance; none when they hold.
    std::optional<std::string> MetersViolation() const { return _meters.FirstViolation(); }
    float xp() const { return data.xp; }
    void xp(float value);
    float volume() const { return data.volume; }
    void volume(float value);
    // Turbo spins: a shorter scroll, nothing paid changes. Kept in the preferences (the record's
    // format is shared with its other readers): on only when the stored value is exactly 1, so a
    // missing or damaged entry means off. Saved at once.
    static constexpr const char* TurboKey = "turbo";
    bool turbo() const;
    void turbo(bool value);
    std::int32_t level() const { return data.level; }
    void level(std::int32_t value);
    std::int32_t zombielandBetStep() const { return data.zombielandBetStep; }
    void zombielandBetStep(std::int32_t value);
    std::int32_t luckyFarmBetStep() const { return data.luckyFarmBetStep; }
    void luckyFarmBetStep(std::int32_t value);
    std::int32_t rubyCrownBetStep() const { return data.rubyCrownBetStep; }
    void rubyCrownBetStep(std::int32_t value);

    // Counts every report in `playcount`; keeps the best value.
    float highscore() const { return data.highscore; }
    void highscore(float value);

    // Hands the record to the writer; `lastSave` tells the outcome once it is known.
    void Save();
    // Waits until every save handed over is on disk and gives the outcome of the last one. For
    // the way out and for whatever must not be confirmed before it would survive a crash.
    SaveResult Flush();
    void Load();
    void Reset();
    void Delete();

    void AddTimer(const RCTimer* timer);
    // The timer into the record without saving, for a change that saves with another one.
    void RecordTimer(const RCTimer& timer);
    void RemoveTimer(const RCTimer* timer);
    void RemoveTimer(const std::string& key);

    // Whole 24-hour periods since the install moment; negative with the clock set before it.
    std::int32_t TotalInstallDays() const;
    bool AvalibleDailyReward() const;
    void DailyRewardCollected();
    int RewardDay(int rewardDayCount) const;

    std::filesystem::path filePath() const;
    std::filesystem::path metersPath() const;
    // The outcome of the latest save the writer finished (learnt each frame and by Flush).
    const SaveResult& lastSave() const { return _lastSave; }

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    SaveStore& Store();
    // Stores and saves; the change-only form does nothing for an equal value.
    template <typename T> void Write(T& field, const T& value);
    template <typename T> void WriteIfChanged(T& field, const T& value);
    // The money file beside the save; none, and `problem` says why, when it cannot be used.
    std::optional<RCMeters> ReadMoneyFile(std::string& problem) const;
    // Settles the bank of a loaded record with the money file read beside it.
    void SettleBank(LoadStatus status, std::optional<RCMeters> read, std::string problem);
    // After a change of the bank: the balance check of debug builds, then the save.
    void BankChanged();
    // Runs on the writer's thread: the money file, then the save file.
    SaveResult WriteFiles(const SaveWriter::Record& record);

    std::optional<SaveStore> _store;
    std::filesystem::path _storePath;
    // Declared after the store it writes through, so it stops first.
    std::unique_ptr<SaveWriter> _writer;
    SaveResult _lastSave;
    RCMeters _meters = RCMeters::StartingAt(CoinsFromFloat(RCGameData().coins));
    // The bank the save file on disk holds: the writer's thread's while it writes.
    Coins _diskBank = 0;
};
