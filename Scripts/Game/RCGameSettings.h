#pragma once
// The holder of the player record: kept across scene loads, it loads "settings.dat" when it is
// created and saves the whole record after every change. The change is serialised at once and
// written by a background writer, so the frame never waits for the disk; `Flush` waits for it.
// Flags, the play count and the theme save only when they change; coins, experience, level,
// bet steps and volume save on every write. A save that fails keeps the record in memory and
// the last good file on disk; the next change, or the holder going away, tries again. A loaded non-finite coin or experience amount
// reads as the new record's, and the volume as 0 to 1.

#include "Game/RCGameData.h"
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

    float coins() const { return data.coins; }
    void coins(float value);
    float xp() const { return data.xp; }
    void xp(float value);
    float volume() const { return data.volume; }
    void volume(float value);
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
    void RemoveTimer(const RCTimer* timer);
    void RemoveTimer(const std::string& key);

    // Whole 24-hour periods since the install moment; negative with the clock set before it.
    std::int32_t TotalInstallDays() const;
    bool AvalibleDailyReward() const;
    void DailyRewardCollected();
    int RewardDay(int rewardDayCount) const;

    std::filesystem::path filePath() const;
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

    std::optional<SaveStore> _store;
    std::filesystem::path _storePath;
    // Declared after the store it writes through, so it stops first.
    std::unique_ptr<SaveWriter> _writer;
    SaveResult _lastSave;
};
