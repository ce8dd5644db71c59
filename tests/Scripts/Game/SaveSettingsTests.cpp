// The settings holder and its file over several starts: a deliberate delete, or a file the
// player removed by hand, gives a new record; a file that cannot be read is played from memory
// and comes back untouched once it can be read again.

#include "Scripts/Game/GameTestFixture.h"

#include "Game/RCGameSettings.h"
#include "Game/SaveFile.h"

#include "engine/core/Engine.h"

namespace {

namespace fs = std::filesystem;

class SaveSettingsTest : public GameTest {
protected:
    RCGameSettings* Start() { return Spawn<RCGameSettings>("Settings"); }
    fs::path File() const { return dataDir / RCGameSettings::FileName; }
    fs::path Backup() const { return dataDir / (std::string(RCGameSettings::FileName) + ".bak"); }

    // A player installed three days ago with 800 coins, whose previous save (700) is the backup.
    void PlayedThreeDays()
    {
        RCGameData data;
        data.installDate = now + TimeSpan::FromSeconds(-3 * 24 * 3600);
        SaveStore store(File());
        data.coins = 700;
        ASSERT_TRUE(store.Save(data));
        data.coins = 800;
        ASSERT_TRUE(store.Save(data));
    }

    // A new record, in memory and, once the holder is gone, on disk.
    void ExpectNewRecord(RCGameSettings* s)
    {
        EXPECT_EQ(s->coins(), 2500);
        EXPECT_EQ(s->data.installDate, now);
        EXPECT_EQ(s->TotalInstallDays(), 0);
        engine::Engine::Reset();
        const RCGameData onDisk = ReadSaveFile(File());
        EXPECT_EQ(onDisk.coins, 2500);
        EXPECT_EQ(onDisk.installDate, now);
    }
};

TEST_F(SaveSettingsTest, DeleteThenAStartGivesANewRecord)
{
    PlayedThreeDays();
    Start()->Delete();
    EXPECT_FALSE(fs::exists(File()));
    EXPECT_FALSE(fs::exists(Backup()));
    engine::Engine::Reset();

    ExpectNewRecord(Start());
}

TEST_F(SaveSettingsTest, AFileRemovedByHandGivesANewRecordAndKeepsItsOldBackupAside)
{
    PlayedThreeDays();
    fs::remove(File());

    auto* s = Start();
    EXPECT_FALSE(fs::exists(Backup())) << "the removed record's backup is not the new one's";
    int orphans = 0;
    for (const auto& entry : fs::directory_iterator(dataDir)) {
        if (entry.path().filename().string().starts_with("settings.dat.bak.orphan-")) {
            ++orphans;
            EXPECT_EQ(ReadSaveFile(entry.path()).coins, 700);
        }
    }
    EXPECT_EQ(orphans, 1);
    ExpectNewRecord(s);
}

TEST_F(SaveSettingsTest, AnUnreadableFileIsPlayedFromMemoryAndFoundUntouchedLater)
{
    // The save lives in a synced folder, linked into the data folder.
    PlayedThreeDays();
    const fs::path synced = dataDir / "synced";
    fs::create_directories(synced);
    fs::rename(File(), synced / "settings.dat");
    fs::create_symlink(synced / "settings.dat", File());
    ASSERT_EQ(ReadSaveFile(File()).coins, 800);

    // The synced folder is not mounted at this start.
    fs::rename(synced, dataDir / "unmounted");
    auto* s = Start();
    EXPECT_EQ(s->coins(), 700) << "played from the backup, in memory";
    s->SetBankOutsidePlay(5);
    s->xp(9);
    engine::Engine::Reset();
    const auto errors = log.Messages(engine::LogType::Error);
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors[0].find("settings.dat cannot be read"), std::string::npos) << errors[0];
    EXPECT_TRUE(fs::is_symlink(File()));
    EXPECT_EQ(ReadSaveFile(Backup()).coins, 700);

    // Mounted again: the progress is all there.
    fs::rename(dataDir / "unmounted", synced);
    EXPECT_EQ(Start()->coins(), 800);
}

} // namespace
