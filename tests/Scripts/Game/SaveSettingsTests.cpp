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

    // A player of three days with 800 coins, whose previous save (700) is the backup.
    DateTime PlayThreeDays()
    {
        auto* s = Start();
        const DateTime installed = s->data.installDate;
        s->coins(700);
        Advance(3 * 24 * 3600);
        s->coins(800);
        return installed;
    }

    void ExpectNewRecord(RCGameSettings* s)
    {
        EXPECT_EQ(s->coins(), 2500);
        EXPECT_EQ(s->data.installDate, now);
        EXPECT_EQ(s->TotalInstallDays(), 0);
        EXPECT_EQ(ReadSaveFile(File()).coins, 2500);
    }
};

TEST_F(SaveSettingsTest, DeleteThenAStartGivesANewRecord)
{
    PlayThreeDays();
    RCGameSettings::instance->Delete();
    EXPECT_FALSE(fs::exists(File()));
    EXPECT_FALSE(fs::exists(Backup()));
    engine::Engine::Reset();

    Advance(3600);
    ExpectNewRecord(Start());
}

TEST_F(SaveSettingsTest, AFileRemovedByHandGivesANewRecordAndKeepsItsOldBackupAside)
{
    PlayThreeDays();
    engine::Engine::Reset();
    fs::remove(File());

    Advance(3600);
    ExpectNewRecord(Start());
    int orphans = 0;
    for (const auto& entry : fs::directory_iterator(dataDir)) {
        if (entry.path().filename().string().starts_with("settings.dat.bak.orphan-")) {
            ++orphans;
            EXPECT_EQ(ReadSaveFile(entry.path()).coins, 700);
        }
    }
    EXPECT_EQ(orphans, 1);
    RCGameSettings::instance->coins(10);
    EXPECT_EQ(ReadSaveFile(Backup()).coins, 2500) << "the backup is the new record's";
}

TEST_F(SaveSettingsTest, AnUnreadableFileIsPlayedFromMemoryAndFoundUntouchedLater)
{
    // The save lives in a synced folder, linked into the data folder.
    const fs::path synced = dataDir / "synced";
    fs::create_directories(synced);
    {
        auto* s = Start();
        s->coins(700);
        s->coins(800);
    }
    engine::Engine::Reset();
    fs::rename(File(), synced / "settings.dat");
    fs::create_symlink(synced / "settings.dat", File());
    ASSERT_EQ(ReadSaveFile(File()).coins, 800);

    // The synced folder is not mounted at this start.
    fs::rename(synced, dataDir / "unmounted");
    log.Clear();
    auto* s = Start();
    EXPECT_EQ(s->coins(), 700) << "played from the backup, in memory";
    s->coins(5);
    s->xp(9);
    EXPECT_FALSE(s->lastSave().ok());
    engine::Engine::Reset();
    EXPECT_EQ(log.Lines(engine::LogType::Error).size(), 2u) << "one line for the start, one for the refused saves";
    EXPECT_EQ(ReadSaveFile(Backup()).coins, 700);

    // Mounted again: the progress is all there.
    fs::rename(dataDir / "unmounted", synced);
    EXPECT_EQ(Start()->coins(), 800);
}

} // namespace
