#include "Game/RCGameSettings.h"

#include "Game/RCTime.h"
#include "Game/RCTimer.h"
#include "Game/Singleton.h"

#include "engine/core/Log.h"
#include "engine/device/Application.h"
#include "engine/media/AudioDevice.h"

#include <algorithm>
#include <cmath>

namespace {

// Amounts that are not numbers would wipe the bank; such writes are refused.
bool Refused(float value, const char* what)
{
    if (std::isfinite(value))
        return false;
    engine::Log::Warning(std::string("[RCGameSettings] ignored a non-finite ") + what);
    return true;
}

// A loaded record holds nothing the setters would refuse: a non-finite amount becomes the new
// record's value, the volume is brought into 0 to 1.
void Sanitise(RCGameData& data)
{
    const RCGameData fresh;
    auto amount = [](float& field, float fallback, const char* what) {
        if (std::isfinite(field))
            return;
        engine::Log::Warning(std::string("[RCGameSettings] the save holds a non-finite ") + what + "; using " +
                             std::to_string(static_cast<int>(fallback)));
        field = fallback;
    };
    amount(data.coins, fresh.coins, "coin amount");
    amount(data.xp, fresh.xp, "experience");
    data.volume = std::isnan(data.volume) ? fresh.volume : std::clamp(data.volume, 0.0f, 1.0f);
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

void RCGameSettings::coins(float value)
{
    if (!Refused(value, "coin amount"))
        Write(data.coins, value);
}

void RCGameSettings::xp(float value)
{
    if (!Refused(value, "experience"))
        Write(data.xp, value);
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
            [this](std::span<const std::uint8_t> record) { return _store->SaveBytes(record); });
    }
    _writer->Submit(SerializeGameData(data));
}

SaveResult RCGameSettings::Flush()
{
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
    case LoadStatus::DamagedAndFresh:
        // The damaged file is kept aside (or in place, never overwritten); start over.
        data = std::move(result.data);
        Save();
        break;
    case LoadStatus::Loaded:
    case LoadStatus::RecoveredFromBackup:
    case LoadStatus::Unreadable: // played from memory: the store leaves the file alone this run
        data = std::move(result.data);
        Sanitise(data);
        engine::AudioListener::volume(data.volume);
        if (result.status == LoadStatus::RecoveredFromBackup)
            Save(); // puts the main file back
        break;
    }
    // Whatever start-up saved is on disk before the game goes on.
    Flush();
}

void RCGameSettings::Reset()
{
    Delete();
    data = RCGameData(); // stamped with the install moment now
    Save();
}

void RCGameSettings::Delete()
{
    Flush(); // a save still on its way must not bring the file back
    Store().Delete();
}

// --- timers --------------------------------------------------------------------------------

void RCGameSettings::AddTimer(const RCTimer* timer)
{
    if (!timer)
        return;
    RCTimerData record{timer->startDate, timer->time, timer->key};
    // The registry never adds a key twice; should it happen, the newer countdown is the one kept.
    if (!data.timers.Add(timer->key, record)) {
        data.timers.Remove(timer->key);
        data.timers.Add(timer->key, record);
    }
    Save();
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

std::int32_t RCGameSettings::TotalInstallDays() const { return ::TotalInstallDays(data, RCTime::Now()); }

bool RCGameSettings::AvalibleDailyReward() const { return data.installDays < TotalInstallDays(); }

void RCGameSettings::DailyRewardCollected()
{
    data.installDays = TotalInstallDays();
    Save();
}

int RCGameSettings::RewardDay(int rewardDayCount) const { return ::RewardDay(TotalInstallDays(), rewardDayCount); }
