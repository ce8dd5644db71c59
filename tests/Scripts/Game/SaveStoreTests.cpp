// The save file on disk: whole files only, a backup of the previous one, damaged files kept
// aside, and failures that leave the last good file alone.

#include "Game/SaveFile.h"
#include "SaveCases.h"
#include "support/Files.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

class SaveStoreTest : public ::testing::Test {
protected:
    // Names of the files in the folder that were moved aside as damaged.
    std::vector<fs::path> Damaged() const
    {
        std::vector<fs::path> found;
        for (const auto& entry : fs::directory_iterator(dir.path())) {
            if (entry.path().filename().string().find(".damaged-") != std::string::npos)
                found.push_back(entry.path());
        }
        std::sort(found.begin(), found.end());
        return found;
    }

    TempDir dir;
    fs::path file = dir.path() / "settings.dat";
    LogCapture log;
};

TEST_F(SaveStoreTest, FirstStartFindsNothingAndWritesNothing)
{
    SaveStore store(file);
    const LoadResult result = store.Load();
    EXPECT_EQ(result.status, LoadStatus::Missing);
    EXPECT_EQ(result.data.coins, 2500.0f);
    EXPECT_TRUE(fs::is_empty(dir.path()));
}

TEST_F(SaveStoreTest, SaveWritesWholeFilesAndKeepsThePreviousAsBackup)
{
    SaveStore store(file);
    const RCGameData first = savecases::Build("one");
    const RCGameData second = savecases::Build("several");
    ASSERT_TRUE(store.Save(first));
    EXPECT_EQ(ReadBytes(file), SerializeGameData(first));
    EXPECT_FALSE(fs::exists(store.backupFile()));

    ASSERT_TRUE(store.Save(second));
    EXPECT_EQ(ReadBytes(file), SerializeGameData(second));
    EXPECT_EQ(ReadBytes(store.backupFile()), SerializeGameData(first));
    // A shorter save leaves no tail behind.
    ASSERT_TRUE(store.Save(first));
    EXPECT_EQ(ReadBytes(file), SerializeGameData(first));
    EXPECT_FALSE(fs::exists(store.tempFile()));

    const LoadResult result = SaveStore(file).Load();
    EXPECT_EQ(result.status, LoadStatus::Loaded);
    EXPECT_EQ(result.data, first);
    EXPECT_TRUE(result.messages.empty());
}

enum class State { Missing, Good, Truncated, Garbage, Huge, Folder };

void Put(const fs::path& path, State state, const RCGameData& data)
{
    const Bytes good = SerializeGameData(data);
    switch (state) {
    case State::Missing: break;
    case State::Good: WriteBytes(path, good); break;
    case State::Truncated: WriteBytes(path, Bytes(good.begin(), good.begin() + 700)); break;
    case State::Garbage: WriteBytes(path, Bytes{'n', 'o', 't', ' ', 'a', ' ', 's', 'a', 'v', 'e'}); break;
    case State::Huge: fs::resize_file((WriteBytes(path, good), path), SaveStore::MaxFileSize + 1); break;
    case State::Folder: fs::create_directories(path / "inside"); break;
    }
}

TEST_F(SaveStoreTest, LoadRecoversWhatCanBeRecoveredAndNeverOverwritesDamage)
{
    struct Case {
        State main, backup;
        LoadStatus status;
        const char* data;  // the record loaded: "one" from the file, "several" from the backup
        size_t damaged;    // files moved aside
        const char* message;
    };
    const Case cases[] = {
        {State::Good, State::Truncated, LoadStatus::Loaded, "one", 0, nullptr},
        {State::Missing, State::Missing, LoadStatus::Missing, nullptr, 0, nullptr},
        {State::Missing, State::Good, LoadStatus::RecoveredFromBackup, "several", 0, "the save file is missing"},
        {State::Truncated, State::Good, LoadStatus::RecoveredFromBackup, "several", 1, "at byte 588"},
        {State::Garbage, State::Good, LoadStatus::RecoveredFromBackup, "several", 1, "not a serialization stream"},
        {State::Huge, State::Good, LoadStatus::RecoveredFromBackup, "several", 1, "larger than any save file"},
        {State::Folder, State::Good, LoadStatus::RecoveredFromBackup, "several", 1, "not a file"},
        {State::Truncated, State::Missing, LoadStatus::DamagedAndFresh, nullptr, 1, "nothing could be recovered"},
        {State::Truncated, State::Garbage, LoadStatus::DamagedAndFresh, nullptr, 2, "nothing could be recovered"},
        {State::Missing, State::Truncated, LoadStatus::DamagedAndFresh, nullptr, 1, "settings.dat.bak is damaged"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "file " << int(c.main) << ", backup " << int(c.backup));
        fs::remove_all(dir.path());
        fs::create_directories(dir.path());
        SaveStore store(file);
        Put(file, c.main, savecases::Build("one"));
        Put(store.backupFile(), c.backup, savecases::Build("several"));
        const std::vector<Bytes> before = {fs::is_regular_file(file) ? ReadBytes(file) : Bytes{},
                                           fs::is_regular_file(store.backupFile()) ? ReadBytes(store.backupFile())
                                                                                  : Bytes{}};

        const LoadResult result = store.Load();
        EXPECT_EQ(result.status, c.status);
        if (c.data) {
            EXPECT_EQ(result.data, savecases::Build(c.data));
        } else {
            EXPECT_EQ(result.data.coins, 2500.0f);
        }
        std::string messages;
        for (const std::string& m : result.messages)
            messages += m + "\n";
        if (c.message) {
            EXPECT_NE(messages.find(c.message), std::string::npos) << messages;
        }

        // Whatever was damaged is kept, byte for byte, under a name that says so.
        const std::vector<fs::path> damaged = Damaged();
        ASSERT_EQ(damaged.size(), c.damaged);
        for (const fs::path& path : damaged) {
            if (fs::is_regular_file(path) && fs::file_size(path) <= SaveStore::MaxFileSize) {
                EXPECT_TRUE(ReadBytes(path) == before[0] || ReadBytes(path) == before[1]) << path;
            }
        }
        // Saving afterwards leaves them alone.
        ASSERT_TRUE(store.Save(result.data));
        EXPECT_EQ(Damaged(), damaged);
        EXPECT_EQ(SaveStore(file).Load().status, LoadStatus::Loaded);
    }
}

TEST_F(SaveStoreTest, DamageTwiceInOneSecondKeepsBothCopies)
{
    const Bytes good = SerializeGameData(savecases::Build("one"));
    for (uint8_t cut : {100, 200}) {
        WriteBytes(file, Bytes(good.begin(), good.begin() + cut));
        EXPECT_EQ(SaveStore(file).Load().status, LoadStatus::DamagedAndFresh);
    }
    const std::vector<fs::path> damaged = Damaged();
    ASSERT_EQ(damaged.size(), 2u);
    EXPECT_EQ(fs::file_size(damaged[0]) + fs::file_size(damaged[1]), 300u);
}

TEST_F(SaveStoreTest, FailedSavesReportOnceAndLeaveTheLastGoodFile)
{
    const RCGameData first = savecases::Build("one");
    const RCGameData second = savecases::Build("several");
    SaveStore store(file);
    ASSERT_TRUE(store.Save(first));

    // Writes beyond a file size limit fail with EFBIG, as a full disk fails a write.
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    small.rlim_cur = 100;
    setrlimit(RLIMIT_FSIZE, &small);
    const SaveResult failed = store.Save(second);
    const SaveResult again = store.Save(second);
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_FALSE(failed);
    EXPECT_EQ(failed.error, SaveError::IoError);
    EXPECT_NE(failed.message.find("cannot write settings.dat.tmp"), std::string::npos) << failed.message;
    EXPECT_FALSE(again);
    EXPECT_EQ(ReadBytes(file), SerializeGameData(first));
    EXPECT_FALSE(fs::exists(store.tempFile()));
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].type, engine::LogType::Error);
    EXPECT_NE(log.Lines()[0].message.find("could not save settings.dat"), std::string::npos);

    // The next change saves normally and says so once.
    ASSERT_TRUE(store.Save(second));
    EXPECT_EQ(ReadBytes(file), SerializeGameData(second));
    ASSERT_EQ(log.Lines().size(), 2u);
    EXPECT_EQ(log.Lines()[1].type, engine::LogType::Log);
    EXPECT_NE(log.Lines()[1].message.find("works again"), std::string::npos);
}

TEST_F(SaveStoreTest, SavingWhereNoFileCanBeWrittenFailsClearly)
{
    const RCGameData data = savecases::Build("one");
    // No such folder, and a file where the folder should be.
    SaveStore missing(dir.path() / "gone" / "settings.dat");
    EXPECT_EQ(missing.Save(data).error, SaveError::FolderNotWritable);
    WriteBytes(dir.path() / "plain", {1});
    SaveStore blocked(dir.path() / "plain" / "settings.dat");
    const SaveResult result = blocked.Save(data);
    EXPECT_EQ(result.error, SaveError::FolderNotWritable);
    EXPECT_NE(result.message.find("cannot create settings.dat.tmp"), std::string::npos) << result.message;

    if (geteuid() != 0) { // permissions do not bind root
        fs::create_directories(dir.path() / "locked");
        SaveStore locked(dir.path() / "locked" / "settings.dat");
        fs::permissions(dir.path() / "locked", fs::perms::owner_read | fs::perms::owner_exec);
        EXPECT_EQ(locked.Save(data).error, SaveError::FolderNotWritable);
        fs::permissions(dir.path() / "locked", fs::perms::owner_all);
    }
}

} // namespace
