#include "Game/RCGameSettings.h"

#include "Game/RCTime.h"
#include "Game/RCTimer.h"
#include "Game/Singleton.h"

#include "engine/core/Log.h"
#include "engine/device/Application.h"
#include "engine/media/AudioDevice.h"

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

} // namespace

void RCGameSettings::Awake()
{
    if (!RegisterKeptInstance(instance, this))
        return;
    Load();
}

std::filesystem::path RCGameSettings::filePath() const
{
    return std::filesystem::path(engine::Application::persistentDataPath()) / FileName;
}

SaveStore& RCGameSettings::Store()
{
    // Follows the data folder, which tests and --data-dir may move.
    const auto path = filePath();
    if (!_store || _store->file() != path)
        _store.emplace(path);
    return *_store;
}

RCGameData RCGameSettings::FreshRecord() const
{
    RCGameData fresh;
    fresh.installDate = RCTime::Now();
    return fresh;
}

// --- properties ----------------------------------------------------------------------------

void RCGameSettings::sound(bool value)
{
    if (data.sound == value)
        return;
    data.sound = value;
    Save();
}

void RCGameSettings::music(bool value)
{
    if (data.music == value)
        return;
    data.music = value;
    Save();
}

void RCGameSettings::ads(bool value)
{
    if (data.ads == value)
        return;
    data.ads = value;
    Save();
}

void RCGameSettings::playcount(std::uint32_t value)
{
    if (data.playcount == value)
        return;
    data.playcount = value;
    Save();
}

void RCGameSettings::selectedTheme(const std::string& value)
{
    if (data.selectedTheme == value)
        return;
    data.selectedTheme = value;
    Save();
}

void RCGameSettings::coins(float value)
{
    if (Refused(value, "coin amount"))
        return;
    data.coins = value;
    Save();
}

void RCGameSettings::xp(float value)
{
    if (Refused(value, "experience"))
        return;
    data.xp = value;
    Save();
}

void RCGameSettings::volume(float value)
{
    if (std::isnan(value))
        return;
    data.volume = std::clamp(value, 0.0f, 1.0f);
    Save();
}

void RCGameSettings::level(std::int32_t value)
{
    data.level = value;
    Save();
}

void RCGameSettings::zombielandBetStep(std::int32_t value)
{
    data.zombielandBetStep = value;
    Save();
}

void RCGameSettings::luckyFarmBetStep(std::int32_t value)
{
    data.luckyFarmBetStep = value;
    Save();
}

void RCGameSettings::rubyCrownBetStep(std::int32_t value)
{
    data.rubyCrownBetStep = value;
    Save();
}

void RCGameSettings::highscore(float value)
{
    playcount(data.playcount + 1);
    if (value > data.highscore) {
        data.highscore = value;
        Save();
    }
}

// --- file ----------------------------------------------------------------------------------

void RCGameSettings::Save() { _lastSave = Store().Save(data); }

void RCGameSettings::Load()
{
    LoadResult result = Store().Load();
    switch (result.status) {
    case LoadStatus::Missing:
        // A first start: a new record, saved at once; the master volume keeps its default.
        Reset();
        return;
    case LoadStatus::DamagedAndFresh:
        // The damaged file is kept aside (or in place, never overwritten); start over.
        data = FreshRecord();
        Save();
        return;
    case LoadStatus::Loaded:
    case LoadStatus::RecoveredFromBackup:
        data = std::move(result.data);
        engine::AudioListener::volume(data.volume);
        if (result.status == LoadStatus::RecoveredFromBackup)
            Save(); // puts the main file back
        return;
    }
}

void RCGameSettings::Reset()
{
    Delete();
    data = FreshRecord();
    Save();
}

void RCGameSettings::Delete() { Store().Delete(); }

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
