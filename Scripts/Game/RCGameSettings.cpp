#include "Game/RCGameSettings.h"

#include "Game/FloatText.h"
#include "Game/RCTime.h"
#include "Game/RCTimer.h"
#include "Game/Singleton.h"

#include "engine/core/Log.h"
#include "engine/device/Application.h"
#include "engine/device/PlayerPrefs.h"
#include "engine/media/AudioDevice.h"

#include <algorithm>
#include <cmath>
#include <ctime>

#include <unistd.h>

namespace {

// Amounts that are not numbers would wipe the bank; such writes are refused.
bool Refused(float value, const char* what)
{
    if (std::isfinite(value))
        return false;
    engine::Log::Warning(std::string("[RCGameSettings] ignored a non-finite ") + what);
    return true;
}

// A loaded record holds nothing play could not have made, each correction said in one line:
// coins that are not a number or below 0 become the exact bank beside the save when there is
// one, else the new record's coins (not a number) or 0; a non-finite experience 0; bet steps
// below 1 step 1; a level outside 1..MaxLevel the nearest end; the volume 0 to 1. True when
// anything was corrected, so that the corrected record is saved.
bool Sanitise(RCGameData& data, const RCMeters* money)
{
    const RCGameData fresh;
    bool corrected = false;
    auto say = [&](const std::string& what) {
        engine::Log::Warning("[RCGameSettings] the save holds " + what);
        corrected = true;
    };
    if (!std::isfinite(data.coins) || data.coins < 0) {
        const Coins fixed = money ? money->bank : (data.coins < 0 ? 0 : CoinsFromFloat(fresh.coins));
        say(FloatText(data.coins) + " coins; using " + CoinsText(fixed) +
            (money ? " (the exact bank beside it)" : ""));
        data.coins = static_cast<float>(fixed);
    }
    if (!std::isfinite(data.xp)) {
        say(FloatText(data.xp) + " experience; using 0");
        data.xp = fresh.xp;
    }
    for (auto [step, name] : {std::pair{&data.rubyCrownBetStep, "rubyCrownBetStep"},
                              std::pair{&data.luckyFarmBetStep, "luckyFarmBetStep"},
                              std::pair{&data.zombielandBetStep, "zombielandBetStep"}}) {
        if (*step < 1) {
            say(std::string(name) + " " + std::to_string(*step) + "; using 1");
            *step = 1;
        }
    }
    if (data.level < 1 || data.level > RCGameSettings::MaxLevel) {
        const std::int32_t fixed = std::clamp(data.level, 1, RCGameSettings::MaxLevel);
        say("level " + std::to_string(data.level) + "; using " + std::to_string(fixed));
        data.level = fixed;
    }
    data.volume = std::isnan(data.volume) ? fresh.volume : std::clamp(data.volume, 0.0f, 1.0f);
    return corrected;
}

} // namespace

void RCGameSettings::Awake()
{
    if (!RegisterKeptInstance(instance, this))
        return;
    Load();
}

void RCGameSettings::Update()
{
    if (_writer) {
        if (auto finished = _writer->TakeFinished())
            _lastSave = std::move(*finished);
    }
}

void RCGameSettings::OnDestroy()
{
    // The way out: whatever waits is written, and a change whose save failed gets one more try,
    // so it is not lost with the app.
    if (!Flush().ok()) {
        Save();
        // Said on this thread, which also passes on what the writer logged before the engine
        // goes and would drop it.
        if (const SaveResult last = Flush(); !last.ok())
            engine::Log::Warning("[RCGameSettings] closing with changes that could not be saved: " + last.message);
    }
}

std::filesystem::path RCGameSettings::filePath() const
{
    return std::filesystem::path(engine::Application::persistentDataPath()) / FileName;
}

std::filesystem::path RCGameSettings::metersPath() const
{
    return std::filesystem::path(engine::Application::persistentDataPath()) / MetersFileName;
}

SaveStore& RCGameSettings::Store()
{
    // Follows the data folder, which tests and --data-dir may move.
    const auto path = filePath();
    if (!_store || _storePath != path) {
        Flush(); // the writer may be using the old store
        _store.emplace(path);
        _storePath = path;
    }
    return *_store;
}

template <typename T> void RCGameSettings::Write(T& field, const T& value)
{
    field = value;
    Save();
}

template <typename T> void RCGameSettings::WriteIfChanged(T& field, const T& value)
{
    if (field != value)
        Write(field, value);
}

// --- properties ----------------------------------------------------------------------------

void RCGameSettings::sound(bool value) { WriteIfChanged(data.sound, value); }
void RCGameSettings::music(bool value) { WriteIfChanged(data.music, value); }
void RCGameSettings::ads(bool value) { WriteIfChanged(data.ads, value); }
void RCGameSettings::playcount(std::uint32_t value) { WriteIfChanged(data.playcount, value); }
void RCGameSettings::selectedTheme(const std::string& value) { WriteIfChanged(data.selectedTheme, value); }

// --- money ---------------------------------------------------------------------------------

bool RCGameSettings::Stake(std::string_view machine, Coins bet)
{
    if (bet < 0 || bet > _meters.bank)
        return false;
    _meters.bank -= bet;
    _meters.Machine(machine).staked += bet;
    BankChanged();
    return true;
}

void RCGameSettings::Pay(CoinSource source, Coins amount, std::string_view machine)
{
    if (amount <= 0)
        return;
    const Coins paid = AddCoinsCapped(_meters.bank, amount) - _meters.bank;
    _meters.bank += paid;
    _meters.Machine(machine).paid[static_cast<std::size_t>(source)] += paid;
    BankChanged();
}

void RCGameSettings::CountGambleLost(std::string_view machine, Coins stake)
{
    if (stake <= 0)
        return;
    _meters.Machine(machine).gambleLost += stake;
    Save();
}

void RCGameSettings::PayPurchase(std::string transaction, Coins amount, std::string_view machine)
{
    _meters.RememberCredited(std::move(transaction));
    if (amount > 0)
        Pay(CoinSource::Purchase, amount, machine);
    else
        Save();
}

void RCGameSettings::PayOnce(CoinSource source, std::string transaction, Coins amount, std::string_view machine)
{
    if (Credited(transaction))
        return;
    _meters.RememberCredited(std::move(transaction));
    if (amount > 0)
        Pay(source, amount, machine);
    else
        Save();
}

void RCGameSettings::SetBankOutsidePlay(Coins value)
{
    value = std::clamp<Coins>(value, 0, MaxCoins);
    _meters.start += value - _meters.bank;
    _meters.bank = value;
    BankChanged();
}

void RCGameSettings::BankChanged()
{
#ifndef NDEBUG
    if (const auto violation = _meters.FirstViolation())
        engine::Log::Error("[RCGameSettings] the meters do not balance: " + *violation);
#endif
    Save();
}

void RCGameSettings::xp(float value)
{
    if (!Refused(value, "experience"))
        Write(data.xp, value);
}

bool RCGameSettings::turbo() const { return engine::PlayerPrefs::GetInt(TurboKey, 0) == 1; }

void RCGameSettings::turbo(bool value)
{
    if (value == turbo())
        return;
    engine::PlayerPrefs::SetInt(TurboKey, value ? 1 : 0);
    engine::PlayerPrefs::Save();
}

void RCGameSettings::volume(float value)
{
    if (!std::isnan(value))
        Write(data.volume, std::clamp(value, 0.0f, 1.0f));
}

void RCGameSettings::level(std::int32_t value) { Write(data.level, value); }
void RCGameSettings::zombielandBetStep(std::int32_t value) { Write(data.zombielandBetStep, value); }
void RCGameSettings::luckyFarmBetStep(std::int32_t value) { Write(data.luckyFarmBetStep, value); }
void RCGameSettings::rubyCrownBetStep(std::int32_t value) { Write(data.rubyCrownBetStep, value); }

void RCGameSettings::highscore(float value)
{
    playcount(data.playcount + 1);
    if (value > data.highscore)
        Write(data.highscore, value);
}

// --- file ----------------------------------------------------------------------------------

void RCGameSettings::Save()
{
    Store();
    if (!_writer) {
        // Runs on the writer's thread; the main thread touches the store only while the writer
        // is idle (it flushes before loading, deleting or moving to another folder).
        _writer = std::make_unique<SaveWriter>(
            [this](const SaveWriter::Record& record) { return WriteFiles(record); });
    }
    data.coins = static_cast<float>(_meters.bank);
    _writer->Submit({_meters, SerializeGameData(data)});
}

SaveResult RCGameSettings::WriteFiles(const SaveWriter::Record& record)
{
    if (!_store->refusingSaves().empty())
        return _store->SaveBytes(record.settings); // refused, and says why
    // The money file goes first: if the save file is then cut short, it still holds the bank
    // the money file names as the one on disk, and the exact bank wins at the next start.
    RCMeters money = record.money;
    money.savedBank = _diskBank;
    const std::string text = MetersToJson(money);
    const std::filesystem::path metersFile = _store->file().parent_path() / MetersFileName;
    if (SaveResult written = WriteDataFile(metersFile, {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
        !written.ok()) {
        // The save file waits too: a save file ahead of its money file could pay a purchase twice.
        engine::Log::Error("[RCGameSettings] " + written.message + "; the save waits for the next change");
        return written;
    }
    SaveResult saved = _store->SaveBytes(record.settings);
    if (saved.ok())
        _diskBank = record.money.bank;
    return saved;
}

SaveResult RCGameSettings::Flush()
{
    // The way out and every durable step keep the game's reading of time too.
    RCTime::Persist();
    if (_writer)
        _lastSave = _writer->Flush();
    return _lastSave;
}

void RCGameSettings::Load()
{
    Flush(); // the store is the main thread's only while the writer is idle
    LoadResult result = Store().Load();
    switch (result.status) {
    case LoadStatus::Missing:
        // A first start: a new record, saved at once; the master volume keeps its default.
        Reset();
        break;
    case LoadStatus::DamagedAndFresh: {
        // The damaged file is kept aside (or in place, never overwritten); start over.
        data = std::move(result.data);
        std::string problem;
        SettleBank(result.status, ReadMoneyFile(problem), std::move(problem));
        Save();
        break;
    }
    case LoadStatus::Loaded:
    case LoadStatus::RecoveredFromBackup:
    case LoadStatus::Unreadable: { // played from memory: the store leaves the file alone this run
        data = std::move(result.data);
        std::string problem;
        std::optional<RCMeters> money = ReadMoneyFile(problem);
        const bool corrected = Sanitise(data, money ? &*money : nullptr);
        engine::AudioListener::volume(data.volume);
        SettleBank(result.status, std::move(money), std::move(problem));
        // A corrected record is saved as corrected; a recovered one puts the main file back.
        if (corrected || result.status == LoadStatus::RecoveredFromBackup)
            Save();
        break;
    }
    }
    // The game's reading of time never lies before what the record says it has seen.
    RCTime::NotBefore(LatestDate(data));
    // Whatever start-up saved is on disk before the game goes on.
    Flush();
}

std::optional<RCMeters> RCGameSettings::ReadMoneyFile(std::string& problem) const
{
    const std::filesystem::path file = metersPath();
    RemoveDataFileTemps(file);
    std::vector<std::uint8_t> bytes;
    std::optional<RCMeters> read;
    switch (ReadDataFile(file, bytes, problem)) {
    case DataFileRead::Missing:
        problem = "there is no " + std::string(MetersFileName);
        break;
    case DataFileRead::TooLarge: problem = MetersFileName + std::string(" is too large (") + problem + ")"; break;
    case DataFileRead::Unreadable: problem = MetersFileName + std::string(" cannot be read (") + problem + ")"; break;
    case DataFileRead::Ok:
        try {
            read = MetersFromJson({reinterpret_cast<const char*>(bytes.data()), bytes.size()});
        } catch (const std::invalid_argument& e) {
            problem = MetersFileName + std::string(" is damaged (") + e.what() + ")";
            std::error_code ignored;
            const auto aside = file.string() + ".damaged-" + std::to_string(std::time(nullptr));
            if (!std::filesystem::exists(aside, ignored))
                std::filesystem::rename(file, aside, ignored);
        }
        break;
    }
    return read;
}

void RCGameSettings::SettleBank(LoadStatus status, std::optional<RCMeters> read, std::string problem)
{
    const Coins saved = CoinsFromFloat(data.coins);
    // Only the save file itself can lag its money file; a backup is older than both.
    const bool cutShort = status == LoadStatus::Loaded && read && CoinsAgree(read->savedBank, data.coins);
    if (status == LoadStatus::DamagedAndFresh) {
        _meters = RCMeters::StartingAt(saved);
    } else if (read && (CoinsAgree(read->bank, data.coins) || cutShort)) {
        if (!CoinsAgree(read->bank, data.coins))
            engine::Log::Warning("[RCGameSettings] the last save was cut short after " + std::string(MetersFileName) +
                                 "; its exact bank of " + CoinsText(read->bank) + " coins is kept");
        _meters = std::move(*read);
        _diskBank = CoinsAgree(_meters.bank, data.coins) ? _meters.bank : _meters.savedBank;
        return;
    } else {
        if (read) {
            problem = "the exact bank in " + std::string(MetersFileName) + " (" + CoinsText(read->bank) +
                      ") does not belong to the save's " + FloatText(data.coins) + " coins";
            _meters = std::move(*read);
        } else {
            _meters = RCMeters::StartingAt(saved);
        }
        _meters.start += saved - _meters.bank;
        _meters.bank = saved;
        engine::Log::Warning("[RCGameSettings] " + problem + "; using the save's " + CoinsText(saved) + " coins");
    }
    _diskBank = _meters.bank;
}

void RCGameSettings::Reset()
{
    Delete();
    data = RCGameData();
    data.installDate = RCTime::Seen(); // the install moment on the game's reading
    _meters = RCMeters::StartingAt(CoinsFromFloat(data.coins));
    Save();
}

void RCGameSettings::Delete()
{
    Flush(); // a save still on its way must not bring the file back
    Store().Delete();
    ::unlink(metersPath().c_str());
}

// --- timers --------------------------------------------------------------------------------

void RCGameSettings::AddTimer(const RCTimer* timer)
{
    if (!timer)
        return;
    RecordTimer(*timer);
    Save();
}

void RCGameSettings::RecordTimer(const RCTimer& timer)
{
    RCTimerData record{timer.startDate, timer.time, timer.key};
    // The registry never adds a key twice; should it happen, the newer countdown is the one kept.
    if (!data.timers.Add(timer.key, record)) {
        data.timers.Remove(timer.key);
        data.timers.Add(timer.key, record);
    }
}

void RCGameSettings::RemoveTimer(const RCTimer* timer)
{
    if (!timer)
        return;
    RemoveTimer(timer->key);
}

void RCGameSettings::RemoveTimer(const std::string& key)
{
    if (!data.timers.Remove(key))
        return;
    Save();
}

// --- daily reward --------------------------------------------------------------------------

std::int32_t RCGameSettings::TotalInstallDays() const { return ::TotalInstallDays(data, RCTime::Seen()); }

bool RCGameSettings::AvalibleDailyReward() const { return data.installDays < TotalInstallDays(); }

void RCGameSettings::DailyRewardCollected()
{
    data.installDays = TotalInstallDays();
    Save();
}

int RCGameSettings::RewardDay(int rewardDayCount) const { return ::RewardDay(TotalInstallDays(), rewardDayCount); }
