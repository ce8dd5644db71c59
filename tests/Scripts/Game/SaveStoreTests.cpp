// The save file on disk: whole files only, a backup of the previous one, damaged files kept
// aside, files that cannot be read left alone, nothing written through a link, no record
// written that the reader would refuse, and failures that leave the last good file alone.

#include "Game/SaveFile.h"
#include "SaveCases.h"
#include "support/FailingWrites.h"
#include "support/Files.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <functional>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

// Runs SaveStore against a real temporary folder and checks the bytes and names that end up on
// disk, along with the returned status and the log. The tests build two distinct records, "one"
// and "several", so that a loaded record shows whether it came from the file or from its backup.
// What was written is compared with SerializeGameData or read back through ReadSaveFile or a new
// SaveStore, so that state held by the store under test cannot hide a bad file. The folder, the
// file path and the captured log are made anew for each test. Loads that could block on a FIFO run
// in a child process, which reports back by its exit code.
class SaveStoreTest : public ::testing::Test {
protected:
    // Names of the files in the folder whose name holds `tag`.
    std::vector<fs::path> Named(const std::string& tag) const
    {
        std::vector<fs::path> found;
        for (const auto& entry : fs::directory_iterator(dir.path())) {
            if (entry.path().filename().string().find(tag) != std::string::npos)
                found.push_back(entry.path());
        }
        // Directory order is unspecified; sorting lets two calls be compared as whole lists, as
        // the check that a save left the damaged copies alone does.
        std::sort(found.begin(), found.end());
        return found;
    }
    std::vector<fs::path> Damaged() const { return Named(".damaged-"); }
    std::vector<fs::path> Orphans() const { return Named(".orphan-"); }
    std::vector<fs::path> Temps() const { return Named(".tmp"); }

    TempDir dir;
    // Built from dir, so dir must stay declared above it.
    fs::path file = dir.path() / "settings.dat";
    // Lines add up over the whole test, so the counts checked later include those from earlier
    // steps.
    LogCapture log;
};

TEST_F(SaveStoreTest, FirstStartFindsNothingAndWritesNothing)
{
    SaveStore store(file);
    const LoadResult result = store.Load();
    EXPECT_EQ(result.status, LoadStatus::Missing);
    EXPECT_EQ(result.data.coins, 2500.0f);
    // Load hands back a default record without creating a file for it.
    EXPECT_TRUE(fs::is_empty(dir.path()));
}

TEST_F(SaveStoreTest, SaveWritesWholeFilesAndKeepsThePreviousAsBackup)
{
    SaveStore store(file);
    const RCGameData first = savecases::Build("one");
    const RCGameData second = savecases::Build("several");
    ASSERT_TRUE(store.Save(first));
    EXPECT_EQ(ReadBytes(file), SerializeGameData(first));
    // The first save replaces nothing, so there is no previous file to keep.
    EXPECT_FALSE(fs::exists(store.backupFile()));

    ASSERT_TRUE(store.Save(second));
    EXPECT_EQ(ReadBytes(file), SerializeGameData(second));
    // The backup is the exact file that this save replaced, not a copy of the new one.
    EXPECT_EQ(ReadBytes(store.backupFile()), SerializeGameData(first));
    // A shorter save leaves no tail behind.
    ASSERT_TRUE(store.Save(first));
    EXPECT_EQ(ReadBytes(file), SerializeGameData(first));
    EXPECT_TRUE(Temps().empty());

    // A new store has no memory of the saves above, so the record can only come from the disk.
    const LoadResult result = SaveStore(file).Load();
    EXPECT_EQ(result.status, LoadStatus::Loaded);
    EXPECT_EQ(result.data, first);
    EXPECT_TRUE(result.messages.empty());
}

// What Put leaves at a path before a load. The values are printed as numbers in the failure trace.
enum class State { Missing, Good, Truncated, Garbage, Huge };

void Put(const fs::path& path, State state, const RCGameData& data)
{
    const Bytes good = SerializeGameData(data);
    switch (state) {
    case State::Missing: break;
    case State::Good: WriteBytes(path, good); break;
    // The record must serialize to at least 700 bytes for this cut. The offset expected in the
    // table, byte 588, belongs to record "one" cut here, so check it again when the cut or the
    // record changes.
    case State::Truncated: WriteBytes(path, Bytes(good.begin(), good.begin() + 700)); break;
    case State::Garbage: WriteBytes(path, Bytes{'n', 'o', 't', ' ', 'a', ' ', 's', 'a', 'v', 'e'}); break;
    // The comma expression writes the file first and then gives its path to resize_file, which
    // pads it with zeros to 1048577 bytes. A complete record still sits at the front, so it is the
    // size that has to be refused.
    case State::Huge: fs::resize_file((WriteBytes(path, good), path), SaveStore::MaxFileSize + 1); break;
    }
}

TEST_F(SaveStoreTest, LoadRecoversWhatCanBeRecoveredAndNeverOverwritesDamage)
{
    struct Case {
        State main, backup;
        LoadStatus status;
        const char* data;  // the record loaded: "one" from the file, "several" from the backup
        size_t damaged;    // copies of damaged files kept
        size_t orphans;    // backups of a removed file kept aside
        const char* message;
    };
    // The main file decides first. A good one is loaded and a broken backup beside it is not
    // touched, hence 0 damaged copies. A missing one gives a new record even beside a good backup.
    // A damaged one falls back to the backup, and when that is damaged as well, both are kept,
    // hence 2.
    const Case cases[] = {
        {State::Good, State::Truncated, LoadStatus::Loaded, "one", 0, 0, nullptr},
        {State::Missing, State::Missing, LoadStatus::Missing, nullptr, 0, 0, nullptr},
        // A save never leaves the file missing: the player removed it, so a new record.
        {State::Missing, State::Good, LoadStatus::Missing, nullptr, 0, 1, "settings.dat was removed"},
        {State::Missing, State::Truncated, LoadStatus::Missing, nullptr, 0, 1, "settings.dat was removed"},
        {State::Truncated, State::Good, LoadStatus::RecoveredFromBackup, "several", 1, 0, "at byte 588"},
        {State::Garbage, State::Good, LoadStatus::RecoveredFromBackup, "several", 1, 0, "not a serialization stream"},
        {State::Huge, State::Good, LoadStatus::RecoveredFromBackup, "several", 1, 0, "larger than any save file"},
        {State::Truncated, State::Missing, LoadStatus::DamagedAndFresh, nullptr, 1, 0, "nothing could be recovered"},
        {State::Truncated, State::Garbage, LoadStatus::DamagedAndFresh, nullptr, 2, 0, "nothing could be recovered"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "file " << int(c.main) << ", backup " << int(c.backup));
        // Copies kept by the previous case would spoil this one's counts, so the folder starts
        // empty.
        fs::remove_all(dir.path());
        fs::create_directories(dir.path());
        SaveStore store(file);
        Put(file, c.main, savecases::Build("one"));
        Put(store.backupFile(), c.backup, savecases::Build("several"));
        // Taken before Load, which may move either file. Index 0 is the main file and 1 the
        // backup; a missing file counts as empty bytes.
        const std::vector<Bytes> before = {fs::is_regular_file(file) ? ReadBytes(file) : Bytes{},
                                           fs::is_regular_file(store.backupFile()) ? ReadBytes(store.backupFile())
                                                                                  : Bytes{}};

        const LoadResult result = store.Load();
        EXPECT_EQ(result.status, c.status);
        if (c.data) {
            EXPECT_EQ(result.data, savecases::Build(c.data));
        } else {
            // No named record means a new one, recognised by its 2500 starting coins.
            EXPECT_EQ(result.data.coins, 2500.0f);
        }
        std::string messages;
        // Joined, so the expected text may be in any of the messages.
        for (const std::string& m : result.messages)
            messages += m + "\n";
        if (c.message) {
            EXPECT_NE(messages.find(c.message), std::string::npos) << messages;
        }

        // Whatever was damaged is kept, byte for byte, under a name that says so; so is the
        // backup of a removed file.
        const std::vector<fs::path> damaged = Damaged();
        ASSERT_EQ(damaged.size(), c.damaged);
        ASSERT_EQ(Orphans().size(), c.orphans);
        for (const fs::path& path : damaged) {
            // The kept copy of a Huge file is over the limit and is only counted, not compared.
            if (fs::file_size(path) <= SaveStore::MaxFileSize) {
                // The list is sorted by name, which does not tell which original a copy came from,
                // so either one may match.
                EXPECT_TRUE(ReadBytes(path) == before[0] || ReadBytes(path) == before[1]) << path;
            }
        }
        for (const fs::path& path : Orphans())
            EXPECT_EQ(ReadBytes(path), before[1]);

        // Saving afterwards leaves them alone, and a damaged file never becomes the backup.
        ASSERT_TRUE(store.Save(result.data));
        EXPECT_EQ(Damaged(), damaged);
        if (c.status == LoadStatus::RecoveredFromBackup) {
            // The damaged main file was not worth backing up, so the save must leave the good
            // backup in place. Copying the damaged file over it would destroy the only good
            // record.
            EXPECT_EQ(ReadSaveFile(store.backupFile()), savecases::Build("several"));
        }
        if (c.orphans) {
            EXPECT_FALSE(fs::exists(store.backupFile())) << "the removed record's backup is not the new one's";
        }
        // Whatever the starting state was, one save is enough for the next start to load normally.
        EXPECT_EQ(SaveStore(file).Load().status, LoadStatus::Loaded);
    }
}

TEST_F(SaveStoreTest, DamageTwiceInOneSecondKeepsBothCopies)
{
    const Bytes good = SerializeGameData(savecases::Build("one"));
    // Two different lengths make the copies tell apart by size. Both values fit in a uint8_t.
    for (uint8_t cut : {100, 200}) {
        WriteBytes(file, Bytes(good.begin(), good.begin() + cut));
        EXPECT_EQ(SaveStore(file).Load().status, LoadStatus::DamagedAndFresh);
    }
    const std::vector<fs::path> damaged = Damaged();
    ASSERT_EQ(damaged.size(), 2u);
    // 100 + 200 = 300 whichever copy sorts first. Had the second taken the first one's name, a
    // single file would remain.
    EXPECT_EQ(fs::file_size(damaged[0]) + fs::file_size(damaged[1]), 300u);
}

TEST_F(SaveStoreTest, FailedSavesReportOnceAndLeaveTheLastGoodFile)
{
    const RCGameData first = savecases::Build("one");
    const RCGameData second = savecases::Build("several");
    SaveStore store(file);
    ASSERT_TRUE(store.Save(first));

    // Declared outside the block so that the checks below run after writes work again.
    SaveResult failed, again;
    {
        // Writes fail only while this object lives; the closing brace ends the failure.
        FailingWrites full;
        failed = store.Save(second);
        again = store.Save(second);
    }

    EXPECT_FALSE(failed);
    EXPECT_EQ(failed.error, SaveError::IoError);
    EXPECT_NE(failed.message.find("cannot write the temp file settings.dat.tmp-"), std::string::npos)
        << failed.message;
    EXPECT_FALSE(again);
    EXPECT_EQ(ReadBytes(file), SerializeGameData(first));
    // A failed save also removes its own unfinished temp file.
    EXPECT_TRUE(Temps().empty());
    // Two failed saves give one line: the first failure is logged and the repeat stays quiet,
    // although its result still says it failed. The successful save before them logged nothing.
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].type, engine::LogType::Error);
    EXPECT_NE(log.Lines()[0].message.find("could not save settings.dat"), std::string::npos);

    // The next change saves normally and says so once.
    ASSERT_TRUE(store.Save(second));
    EXPECT_EQ(ReadBytes(file), SerializeGameData(second));
    // One error plus one recovery line makes two. The recovery is logged as an ordinary message,
    // not as an error.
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
    // A one-byte regular file stands where the path needs a folder, so nothing can be created
    // below it.
    WriteBytes(dir.path() / "plain", {1});
    SaveStore blocked(dir.path() / "plain" / "settings.dat");
    const SaveResult result = blocked.Save(data);
    EXPECT_EQ(result.error, SaveError::FolderNotWritable);
    EXPECT_NE(result.message.find("cannot create the temp file settings.dat.tmp-"), std::string::npos)
        << result.message;

    if (geteuid() != 0) { // permissions do not bind root
        fs::create_directories(dir.path() / "locked");
        SaveStore locked(dir.path() / "locked" / "settings.dat");
        // Read and execute without write: the folder can be listed and entered, but no temp file
        // can be created in it.
        fs::permissions(dir.path() / "locked", fs::perms::owner_read | fs::perms::owner_exec);
        EXPECT_EQ(locked.Save(data).error, SaveError::FolderNotWritable);
        fs::permissions(dir.path() / "locked", fs::perms::owner_all);
    }
}

// The size a record takes with a theme name of `length` bytes.
size_t SizeWithTheme(size_t length)
{
    // Only the theme name differs between calls, so a difference in size comes from its length
    // alone.
    RCGameData data = savecases::Build("one");
    data.selectedTheme.assign(length, 'x');
    return SerializeGameData(data).size();
}

TEST_F(SaveStoreTest, ARecordTheReaderWouldRefuseIsNeverWritten)
{
    const RCGameData good = savecases::Build("one");
    SaveStore store(file);
    ASSERT_TRUE(store.Save(good));

    // The largest record the reader takes saves and loads back; one byte more is refused.
    const size_t overhead = SizeWithTheme(100'000) - 100'000;
    RCGameData largest = good;
    largest.selectedTheme.assign(SaveStore::MaxFileSize - overhead, 'x');
    ASSERT_EQ(SerializeGameData(largest).size(), SaveStore::MaxFileSize);
    RCGameData tooLarge = largest;
    tooLarge.selectedTheme += 'x';

    const SaveResult refused = store.Save(tooLarge);
    EXPECT_EQ(refused.error, SaveError::RecordRefused);
    EXPECT_NE(refused.message.find("1048577 bytes, more than the 1048576 a save file may hold"), std::string::npos)
        << refused.message;
    EXPECT_EQ(ReadBytes(file), SerializeGameData(good)) << "the last good file is kept";
    // The refusal comes before the backup is refreshed. Otherwise the good file would already have
    // been copied there.
    EXPECT_FALSE(fs::exists(store.backupFile()));
    EXPECT_TRUE(Temps().empty());
    ASSERT_EQ(log.Lines(engine::LogType::Error).size(), 1u);

    // The limit is inclusive: 1048576 bytes are accepted and 1048577 are not.
    ASSERT_TRUE(store.Save(largest));
    const LoadResult loaded = SaveStore(file).Load();
    EXPECT_EQ(loaded.status, LoadStatus::Loaded);
    EXPECT_EQ(loaded.data, largest);
}

TEST_F(SaveStoreTest, LinksAtTempNamesAreNeverWrittenThrough)
{
    // A separate folder, so that the link target is not among the files a load or save tidies up.
    TempDir outside;
    const fs::path precious = outside.path() / "precious";
    WriteFile(precious, "keep me");
    // Links where a save once put its temp files, and one where a killed save left one.
    for (const char* name : {"settings.dat.tmp", "settings.dat.bak.tmp", "settings.dat.tmp-000000000000"})
        fs::create_symlink(precious, dir.path() / name);

    const RCGameData first = savecases::Build("one");
    const RCGameData second = savecases::Build("several");
    SaveStore store(file);
    ASSERT_TRUE(store.Save(first));
    ASSERT_TRUE(store.Save(second)); // refreshes the backup too
    EXPECT_EQ(ReadFile(precious), "keep me");
    // symlink_status looks at the link itself. A plain is_regular_file on the path would follow a
    // link to the outside file and pass.
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(file)));
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(store.backupFile())));
    EXPECT_EQ(ReadSaveFile(file), second);
    EXPECT_EQ(ReadSaveFile(store.backupFile()), first);

    // A start removes what killed saves left behind (the link itself, not its target).
    WriteFile(dir.path() / "settings.dat.tmp-0123456789ab", "half a save");
    // A load cleans up leftovers whether they are links or regular files, and still loads the good
    // record.
    EXPECT_EQ(store.Load().status, LoadStatus::Loaded);
    // Checked without following, since a link whose target was gone would otherwise look removed.
    EXPECT_FALSE(fs::exists(fs::symlink_status(dir.path() / "settings.dat.tmp-000000000000")));
    EXPECT_FALSE(fs::exists(dir.path() / "settings.dat.tmp-0123456789ab"));
    EXPECT_EQ(ReadFile(precious), "keep me");
}

// Runs `body` in a child process, as the user nobody when `asNobody`, and gives its exit code;
// -1 when it was still running after five seconds (it hung), -2 when it died otherwise.
int InChild(const std::function<int()>& body, bool asNobody)
{
    // The child gets a copy of the test's memory, so body can use the fixture, but nothing it
    // changes there reaches the parent. Only files and the exit code do.
    const pid_t child = fork();
    if (child == 0) {
        // SIGALRM ends the process by default, even while it is blocked opening a FIFO.
        alarm(5);
        engine::Log::SetEcho(false);
        // The group goes first, because after setuid the process no longer has the right to change
        // it. Exit code 100 keeps this failure apart from the codes that body returns.
        if (asNobody && (setgid(65534) != 0 || setuid(65534) != 0))
            _exit(100);
        // Leaves at once, without exit handlers and without flushing output buffers copied from
        // the parent. Returning instead would let the child carry on with the rest of the test
        // run.
        _exit(body());
    }
    int status = 0;
    waitpid(child, &status, 0);
    if (WIFEXITED(status))
        return WEXITSTATUS(status);
    // The condition groups as (signalled and SIGALRM) ? -1 : -2, so another signal, such as a
    // crash, gives -2.
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGALRM ? -1 : -2;
}

// What is at a path: its type, where a link points, and a regular file's bytes.
std::string Snapshot(const fs::path& path)
{
    // With an error code, a path that is not there gives a type of its own instead of an
    // exception, so absence can be compared too.
    std::error_code error;
    const fs::file_status status = fs::symlink_status(path, error);
    std::string text = std::to_string(static_cast<int>(status.type()));
    if (status.type() == fs::file_type::symlink)
        text += " -> " + fs::read_symlink(path, error).string();
    // Content is read for regular files alone; opening a FIFO here would block the test itself.
    if (status.type() == fs::file_type::regular)
        text += " " + ReadFile(path);
    return text;
}

TEST_F(SaveStoreTest, AFileThatCannotBeReadIsLeftInPlaceAndNeverOverwritten)
{
    // Root reads files of any mode; the denied read is then tried as the user nobody.
    const bool root = geteuid() == 0;
    // put creates the obstacle at the save path, backup says whether a good backup lies beside it,
    // and message is the reason the load must give.
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> put;
        bool backup;
        bool needsOtherUser;
        const char* message;
    };
    // Each entry has something at the path that cannot be read as a file, which must not be taken
    // for a missing or damaged save. The loop is a link whose target is its own name. The relative
    // target "pipe" is resolved from the link's folder, so it reaches the FIFO made just before.
    const Case cases[] = {
        {"dangling link", [&](const fs::path& p) { fs::create_symlink(dir.path() / "unmounted" / "settings.dat", p); },
         true, false, "which is not there"},
        {"dangling link, no backup",
         [&](const fs::path& p) { fs::create_symlink(dir.path() / "unmounted" / "settings.dat", p); }, false, false,
         "playing from a new record"},
        {"link loop", [](const fs::path& p) { fs::create_symlink(p.filename(), p); }, true, false,
         "Too many levels of symbolic links"},
        {"folder", [](const fs::path& p) { fs::create_directories(p / "inside"); }, true, false, "a folder"},
        {"fifo", [](const fs::path& p) { ASSERT_EQ(mkfifo(p.c_str(), 0644), 0); }, true, false, "a FIFO"},
        {"link to a fifo",
         [&](const fs::path& p) {
             ASSERT_EQ(mkfifo((dir.path() / "pipe").c_str(), 0644), 0);
             fs::create_symlink("pipe", p);
         },
         true, false, "links to a FIFO"},
        {"no permission",
         [](const fs::path& p) {
             WriteBytes(p, SerializeGameData(savecases::Build("one")));
             fs::permissions(p, fs::perms::none);
         },
         true, root, "Permission denied"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir.path());
        fs::create_directories(dir.path());
        // The user nobody must be able to list and enter the folder, so that the denied read comes
        // from the file's own mode. When the test is not run as root, the mode already stops the
        // current user.
        if (c.needsOtherUser)
            fs::permissions(dir.path(), fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec);
        c.put(file);
        if (c.backup)
            WriteBytes(dir.path() / "settings.dat.bak", SerializeGameData(savecases::Build("several")));
        // Both are recorded before the child runs and compared afterwards, so a replaced link or
        // changed bytes would show.
        const std::string file0 = Snapshot(file), backup0 = Snapshot(dir.path() / "settings.dat.bak");
        // Called before and after the child; equal lists mean that no damaged, orphan or temp name
        // appeared.
        const auto others = [&] {
            std::vector<fs::path> names;
            for (const auto& entry : fs::directory_iterator(dir.path()))
                names.push_back(entry.path().filename());
            std::sort(names.begin(), names.end());
            return names;
        };
        const std::vector<fs::path> names0 = others();
        const std::string messagePath = (dir.path() / "message").string();

        // In a child, so that a start that hangs on a FIFO fails the test instead of hanging it.
        const int code = InChild(
            [&] {
                // Checks here return codes instead of using test assertions, since a failure
                // recorded in the child would not reach the parent. 10 is a wrong status, 11 a
                // wrong record, 12 a missing message, 13 a save not refused as expected and 14 a
                // read that succeeded.
                SaveStore store(file);
                const LoadResult result = store.Load();
                if (result.status != LoadStatus::Unreadable)
                    return 10;
                // With a backup the run plays its record; without one it plays a new record of
                // 2500 coins. The status is Unreadable either way.
                if (c.backup ? result.data != savecases::Build("several") : result.data.coins != 2500.0f)
                    return 11;
                const std::string said = result.messages.empty() ? "" : result.messages.front();
                if (said.find(c.message) == std::string::npos ||
                    said.find("nothing is saved this run") == std::string::npos)
                    return 12;
                // Every save of the run is refused, and says why.
                const SaveResult saved = store.Save(savecases::Build("one"));
                // The same store remembers that its load found an unreadable file, so even a valid
                // record is refused.
                if (saved.error != SaveError::FileUnreadable ||
                    saved.message.find("left as it is") == std::string::npos)
                    return 13;
                // The save tool's check refuses it at once too.
                try {
                    ReadSaveFile(file);
                    return 14;
                } catch (const SaveUnreadable&) {
                }
                return 0;
            },
            c.needsOtherUser);
        EXPECT_EQ(code, 0) << (code == -1 ? "hung" : "failed a check");
        EXPECT_EQ(Snapshot(file), file0);
        EXPECT_EQ(Snapshot(dir.path() / "settings.dat.bak"), backup0);
        EXPECT_EQ(others(), names0) << "nothing moved aside, nothing left behind";
    }
}

TEST_F(SaveStoreTest, ABackupThatCannotBeRefreshedIsReportedOnceAndSavingGoesOn)
{
    const RCGameData first = savecases::Build("one");
    const RCGameData second = savecases::Build("several");
    // A folder with something in it cannot be replaced by a file, so refreshing the backup fails
    // while the save file itself can still be written.
    fs::create_directories(dir.path() / "settings.dat.bak" / "inside");
    SaveStore store(file);
    ASSERT_TRUE(store.Save(first));
    ASSERT_TRUE(store.Save(second));
    // The first save has nothing to back up; the second and third both fail to refresh, yet a
    // single warning is expected below.
    ASSERT_TRUE(store.Save(first));
    EXPECT_EQ(ReadSaveFile(file), first);
    const auto warnings = log.Lines(engine::LogType::Warning);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].message.find("could not refresh the backup settings.dat.bak"), std::string::npos)
        << warnings[0].message;
    EXPECT_TRUE(Temps().empty());

    fs::remove_all(store.backupFile());
    ASSERT_TRUE(store.Save(second));
    // The file held the first record when this save replaced it, so the backup recovers with the
    // very next save.
    EXPECT_EQ(ReadSaveFile(store.backupFile()), first);
    EXPECT_NE(log.Lines().back().message.find("is kept again"), std::string::npos);
}

TEST_F(SaveStoreTest, DeleteRemovesTheFileAndItsBackupSoTheNextLoadIsANewRecord)
{
    SaveStore store(file);
    ASSERT_TRUE(store.Save(savecases::Build("one")));
    // The second save creates the backup, so that Delete has both files to remove.
    ASSERT_TRUE(store.Save(savecases::Build("several")));
    store.Delete();
    EXPECT_TRUE(fs::is_empty(dir.path()));
    const LoadResult result = SaveStore(file).Load();
    EXPECT_EQ(result.status, LoadStatus::Missing);
    // A backup left behind would have been set aside with a message that the file was removed.
    // Silence shows that a deliberate delete is not mistaken for that.
    EXPECT_TRUE(result.messages.empty());
}

} // namespace
