/*
 * Tests PlayerPrefs against a real file in a temp folder: values are set in memory, written by
 * Save, dropped by Unload and read again at the next access. The fixture points the application's
 * data path at that folder and captures the log, so tests can check the file's bytes and the
 * number of warnings as well as the values. Loading is lazy, so a test that plants a file must do
 * so before the first access after an Unload. The later tests cover what must survive trouble: the
 * old file when a save fails, damaged files, and links or other things sitting at or beside the
 * file's name.
 */
#include "engine/device/PlayerPrefs.h"

#include "engine/device/Application.h"

#include "support/Files.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace engine;

namespace {

class PlayerPrefsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The path is set after the Reset, which would otherwise undo it, and the Unload comes
        // last so that the first access of the test reads from the temp folder.
        Application::Reset();
        Application::persistentDataPath(temp.path().string());
        PlayerPrefs::Unload();
    }
    void TearDown() override
    {
        // Drops the values in memory while the path still points at this test's folder, so none
        // reach the next test.
        PlayerPrefs::Unload();
        Application::Reset();
    }

    // Drops what is in memory, so the next read comes from the file.
    static void Reload() { PlayerPrefs::Unload(); }
    // Built from the fixture's folder and not from PlayerPrefs::filePath(), so it still names this
    // place after a test has chosen another data folder.
    std::filesystem::path file() const { return temp.path() / PlayerPrefs::FileName; }

    // Made before SetUp and destroyed after TearDown, so the folder exists for as long as
    // PlayerPrefs may use it.
    TempDir temp;
    LogCapture log;
};

} // namespace

TEST_F(PlayerPrefsTest, OddKeysAndValuesSurviveAReload)
{
    // The file is lines of fields split by spaces, with % as the escape, so these hold what could
    // break that: empty fields, spaces, line breaks, literal percent signs, control bytes, invalid
    // UTF-8 and text that looks like the header or trailer. The strings with a NUL give their
    // length, as a plain literal would be cut at it.
    const std::vector<std::pair<std::string, std::string>> strings = {
        {"", "empty key"},
        {"plain", ""},
        {"with space", "a b  c "},
        {"key=value", "x=y=z"},
        {"line\nbreak", "first\nsecond\n"},
        {"%41%", "100% %zz %4"},
        {std::string("nul\0byte", 8), std::string("\0\0", 2)},
        {"\r\t\x01\x7f", "\x1b[31m"},
        {"ünïcødé 🎰", "\xff\xfe invalid utf-8"},
        {"end", "prefs 1"},
        {"long", std::string(100000, 'x')},
    };
    for (const auto& [key, value] : strings)
        PlayerPrefs::SetString(key, value);

    const std::pair<std::string, std::int32_t> ints[] = {
        {"i max", std::numeric_limits<std::int32_t>::max()},
        {"i min", std::numeric_limits<std::int32_t>::min()},
        {"i zero", 0},
        {"i minus one", -1},
    };
    for (const auto& [key, value] : ints)
        PlayerPrefs::SetInt(key, value);

    const std::pair<std::string, float> floats[] = {
        {"f tenth", 0.1f},
        {"f negative zero", -0.0f},
        {"f max", std::numeric_limits<float>::max()},
        {"f tiny", std::numeric_limits<float>::denorm_min()},
        {"f inf", std::numeric_limits<float>::infinity()},
        {"f minus inf", -std::numeric_limits<float>::infinity()},
        {"f third", 1.0f / 3.0f},
    };
    for (const auto& [key, value] : floats)
        PlayerPrefs::SetFloat(key, value);
    // NaN is kept out of the table because it is not equal to itself and would fail the comparison
    // below.
    PlayerPrefs::SetFloat("f nan", std::numeric_limits<float>::quiet_NaN());

    ASSERT_TRUE(PlayerPrefs::Save());
    Reload();

    for (const auto& [key, value] : strings) {
        SCOPED_TRACE(key);
        EXPECT_TRUE(PlayerPrefs::HasKey(key));
        EXPECT_EQ(PlayerPrefs::GetString(key, "missing"), value);
    }
    // The default differs from every stored number, so a lost entry can't pass for a kept one, not
    // even the zero.
    for (const auto& [key, value] : ints)
        EXPECT_EQ(PlayerPrefs::GetInt(key, 12345), value) << key;
    for (const auto& [key, value] : floats) {
        SCOPED_TRACE(key);
        const float read = PlayerPrefs::GetFloat(key, 12345.0f);
        EXPECT_EQ(read, value);
        // -0.0f == 0.0f is true, so the comparison above would not notice a lost sign.
        EXPECT_EQ(std::signbit(read), std::signbit(value));
    }
    EXPECT_TRUE(std::isnan(PlayerPrefs::GetFloat("f nan", 1.0f)));

    // One line per entry plus header and trailer: nothing in a key or value broke a line.
    const std::string text = ReadFile(file());
    // 11 strings, 4 ints, 7 floats and the NaN make 23 entries, so the file must have 25 line
    // ends. A raw line break from a key or value would raise that number.
    const std::size_t entries = strings.size() + std::size(ints) + std::size(floats) + 1;
    EXPECT_EQ(static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')), entries + 2);
    EXPECT_TRUE(log.Messages(LogType::Warning).empty());
}

TEST_F(PlayerPrefsTest, MissingKeysAndOtherTypesGiveTheDefault)
{
    EXPECT_EQ(PlayerPrefs::GetInt("nothing", 7), 7);
    EXPECT_EQ(PlayerPrefs::GetFloat("nothing", 2.5f), 2.5f);
    EXPECT_EQ(PlayerPrefs::GetString("nothing", "dflt"), "dflt");
    EXPECT_EQ(PlayerPrefs::GetInt("nothing"), 0);
    EXPECT_FALSE(PlayerPrefs::HasKey("nothing"));

    PlayerPrefs::SetString("k", "5");
    // The string "5" is not converted: asking for another type acts as if the key were missing.
    // The defaults differ from 5 so that a conversion would show.
    EXPECT_EQ(PlayerPrefs::GetInt("k", 7), 7);
    EXPECT_EQ(PlayerPrefs::GetFloat("k", 2.5f), 2.5f);
    PlayerPrefs::SetInt("k", 5); // a new type replaces the old value
    EXPECT_EQ(PlayerPrefs::GetInt("k", 7), 5);
    EXPECT_EQ(PlayerPrefs::GetString("k", "dflt"), "dflt");
    // An int is not widened to a float either.
    EXPECT_EQ(PlayerPrefs::GetFloat("k", 2.5f), 2.5f);
    EXPECT_TRUE(PlayerPrefs::HasKey("k"));
}

TEST_F(PlayerPrefsTest, DeletionsPersist)
{
    PlayerPrefs::SetInt("a", 1);
    PlayerPrefs::SetInt("b", 2);
    PlayerPrefs::SetString("c", "3");
    ASSERT_TRUE(PlayerPrefs::Save());

    PlayerPrefs::DeleteKey("a");
    // Deleting a key that does not exist is harmless and does not spoil the save that follows.
    PlayerPrefs::DeleteKey("not there");
    ASSERT_TRUE(PlayerPrefs::Save());
    // Without the reload the checks would only see memory and would pass even if the deletion
    // never reached the file.
    Reload();
    EXPECT_FALSE(PlayerPrefs::HasKey("a"));
    EXPECT_EQ(PlayerPrefs::GetInt("b"), 2);

    PlayerPrefs::DeleteAll();
    ASSERT_TRUE(PlayerPrefs::Save());
    Reload();
    EXPECT_FALSE(PlayerPrefs::HasKey("b"));
    EXPECT_FALSE(PlayerPrefs::HasKey("c"));
}

TEST_F(PlayerPrefsTest, ValuesWaitForSaveAndSaveWritesOnlyChanges)
{
    PlayerPrefs::SetInt("coins", 10);
    EXPECT_FALSE(std::filesystem::exists(file())) << "written before Save";
    Reload();
    EXPECT_FALSE(PlayerPrefs::HasKey("coins")) << "unsaved values are not kept";

    PlayerPrefs::SetInt("coins", 10);
    ASSERT_TRUE(PlayerPrefs::Save());
    // Someone else's copy of the file: a Save with nothing changed must not replace it.
    const std::string theirs = "prefs 1\ni coins 99\nend\n";
    WriteFile(file(), theirs);
    // Setting the value it already has is no change, so Save succeeds without writing. Had it
    // written, the file would say 10 and not 99.
    PlayerPrefs::SetInt("coins", 10);
    EXPECT_TRUE(PlayerPrefs::Save());
    EXPECT_EQ(ReadFile(file()), theirs);
}

// The temp file is created as the save's are, under a fresh name: a FIFO, a link or a folder at
// a fixed name beside the file (which once hung the game or stopped every later save) changes
// nothing, and is not ours to remove.
TEST_F(PlayerPrefsTest, WhatSitsBesideTheFileNeitherBlocksNorStopsASave)
{
    const std::string fixed = std::string(PlayerPrefs::FileName) + ".tmp";
    const auto fifo = temp.path() / fixed;
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // A reader at the other end, so that a save which opened the FIFO would not hang the test.
    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    WriteFile(temp.path() / "elsewhere", "theirs");
    // This link has the shape of a temp name. A save that wrote through it would change
    // "elsewhere", which is checked below.
    std::filesystem::create_symlink(temp.path() / "elsewhere", temp.path() / (fixed + "-000000000000"));
    std::filesystem::create_directory(temp.path() / (fixed + "-"));

    PlayerPrefs::SetInt("coins", 2);
    EXPECT_TRUE(PlayerPrefs::Save());
    ::close(reader);
    Reload();
    EXPECT_EQ(PlayerPrefs::GetInt("coins"), 2);
    // symlink_status looks at the entry itself, so a link to a regular file would not pass here,
    // nor would one in place of the FIFO below.
    EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(file())));
    EXPECT_TRUE(std::filesystem::is_fifo(std::filesystem::symlink_status(fifo)));
    EXPECT_EQ(ReadFile(temp.path() / "elsewhere"), "theirs");
    EXPECT_TRUE(std::filesystem::is_directory(temp.path() / (fixed + "-")));
    EXPECT_TRUE(log.Messages(LogType::Warning).empty());
}

// A temp file a crash left behind is cleared at the next start.
TEST_F(PlayerPrefsTest, TempFilesACrashLeftAreRemovedAtTheNextStart)
{
    const auto left = temp.path() / (std::string(PlayerPrefs::FileName) + ".tmp-0123456789ab");
    WriteFile(left, "half");
    // The value does not matter. This is the first access since SetUp's Unload, and the load it
    // causes is what clears the leftover.
    PlayerPrefs::GetInt("coins");
    EXPECT_FALSE(std::filesystem::exists(left));
}

TEST_F(PlayerPrefsTest, FailedSaveInAReadOnlyFolderLeavesTheOldFile)
{
    // Root is not held back by the permission bits, so the save would succeed and the test would
    // fail for no reason.
    if (::geteuid() == 0)
        GTEST_SKIP() << "root writes into read-only folders";
    PlayerPrefs::SetInt("coins", 1);
    ASSERT_TRUE(PlayerPrefs::Save());
    const std::string before = ReadFile(file());

    // The folder loses its write permission, not the file: creating a temp file and renaming it
    // over the old one both need it.
    std::filesystem::permissions(temp.path(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    PlayerPrefs::SetInt("coins", 2);
    EXPECT_FALSE(PlayerPrefs::Save());
    // Given back before anything else, or the temp folder could not be cleared. The check above is
    // an EXPECT so that this line runs even when it fails.
    std::filesystem::permissions(temp.path(), std::filesystem::perms::owner_all);
    EXPECT_EQ(ReadFile(file()), before);
}

TEST_F(PlayerPrefsTest, DamagedFileIsKeptAsideAndPrefsStartEmpty)
{
    // Each breaks one rule of the format: the header, the "end" trailer and its line end, the
    // number of fields, two hex digits after %, or the number itself. 2147483648 is one more than
    // a 32-bit int can hold. Several have a good "a" before the damage, to show that nothing is
    // kept from a file that is partly readable.
    const std::pair<const char*, std::string> cases[] = {
        {"garbage", "\x89PNG\r\n\x1a\n binary"},
        {"empty", ""},
        {"other header", "prefs 2\nend\n"},
        {"no trailer", "prefs 1\ni a 1\n"},
        {"truncated line", "prefs 1\ni a 1\ni b"},
        {"no final newline", "prefs 1\ni a 1\nend"},
        {"after trailer", "prefs 1\nend\ni a 1\n"},
        {"bad escape", "prefs 1\ns a%G1 v\nend\n"},
        {"short escape", "prefs 1\ns a v%4\nend\n"},
        {"int overflow", "prefs 1\ni a 2147483648\nend\n"},
        {"int with junk", "prefs 1\ni a 12abc\nend\n"},
        {"bad float", "prefs 1\nf a 1.5.5\nend\n"},
        {"unknown type", "prefs 1\nx a 1\nend\n"},
        {"missing value", "prefs 1\ni a\nend\n"},
        {"extra field", "prefs 1\ns a b c\nend\n"},
        {"windows line ends", "prefs 1\r\ni a 1\r\nend\r\n"},
    };
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        // Otherwise the copy from the case before would still hold this name and the next one
        // would go to a numbered name.
        std::filesystem::remove(temp.path() / "prefs.txt.damaged");
        WriteFile(file(), bytes);
        Reload();
        log.Clear();

        // This access does the load, so the file is moved and the warning logged here. The log is
        // cleared just before, so the count is for this case alone.
        EXPECT_FALSE(PlayerPrefs::HasKey("a"));
        const std::vector<std::string> warnings = log.Messages(LogType::Warning);
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_NE(warnings[0].find("damaged"), std::string::npos);
        EXPECT_FALSE(std::filesystem::exists(file()));
        // The copy keeps the bytes exactly, so the player's data can still be recovered by hand.
        EXPECT_EQ(ReadFile(temp.path() / "prefs.txt.damaged"), bytes);

        // With the damaged file out of the way, saving and reading work again.
        PlayerPrefs::SetInt("a", 3);
        ASSERT_TRUE(PlayerPrefs::Save());
        Reload();
        EXPECT_EQ(PlayerPrefs::GetInt("a"), 3);
    }
}

TEST_F(PlayerPrefsTest, EveryDamagedCopyIsKept)
{
    // Text without the header counts as damaged. The second load finds the plain name taken and
    // goes on to ".1".
    WriteFile(file(), "first");
    Reload();
    EXPECT_FALSE(PlayerPrefs::HasKey("x"));
    WriteFile(file(), "second");
    Reload();
    EXPECT_FALSE(PlayerPrefs::HasKey("x"));
    EXPECT_EQ(ReadFile(temp.path() / "prefs.txt.damaged"), "first");
    EXPECT_EQ(ReadFile(temp.path() / "prefs.txt.damaged.1"), "second");
    EXPECT_EQ(log.Messages(LogType::Warning).size(), 2u);
}

TEST_F(PlayerPrefsTest, ADirectoryInPlaceOfTheFileIsMovedAside)
{
    // A folder here would block each later save, as a file can't be renamed over it, so it is
    // moved aside like a damaged file.
    std::filesystem::create_directory(file());
    EXPECT_FALSE(PlayerPrefs::HasKey("x"));
    EXPECT_EQ(log.Messages(LogType::Warning).size(), 1u);
    PlayerPrefs::SetInt("x", 1);
    EXPECT_TRUE(PlayerPrefs::Save());
    EXPECT_TRUE(std::filesystem::is_directory(temp.path() / "prefs.txt.damaged"));
}

TEST_F(PlayerPrefsTest, LivesInTheDataFolderChosenAtFirstUse)
{
    const std::string other = temp / "other";
    // Nothing has been read since SetUp's Unload, so the first use below picks up this folder and
    // not the fixture's.
    Application::persistentDataPath(other);
    EXPECT_EQ(PlayerPrefs::filePath(), other + "/prefs.txt");
    PlayerPrefs::SetString("where", "other");
    ASSERT_TRUE(PlayerPrefs::Save());
    EXPECT_TRUE(std::filesystem::exists(other + "/prefs.txt"));
    EXPECT_FALSE(std::filesystem::exists(file()));
}

TEST_F(PlayerPrefsTest, SettingsTooLargeToReadBackAreNotWritten)
{
    PlayerPrefs::SetInt("coins", 1);
    ASSERT_TRUE(PlayerPrefs::Save());
    const std::string before = ReadFile(file());

    // The value alone is 16 * 1024 * 1024 = 16777216 bytes, so with its key, the header and the
    // trailer the file must be over the limit.
    PlayerPrefs::SetString("huge", std::string(16 * 1024 * 1024, 'x'));
    log.Clear();
    EXPECT_FALSE(PlayerPrefs::Save());
    const auto warnings = log.Messages(LogType::Warning);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("more than the 16777216"), std::string::npos) << warnings[0];
    EXPECT_EQ(ReadFile(file()), before);
    EXPECT_EQ(PlayerPrefs::GetString("huge").size(), 16u * 1024 * 1024) << "kept in memory";

    // The refusal is not lasting: once the large value is gone, the rest can be saved.
    PlayerPrefs::DeleteKey("huge");
    PlayerPrefs::SetInt("coins", 2);
    EXPECT_TRUE(PlayerPrefs::Save());
    Reload();
    EXPECT_EQ(PlayerPrefs::GetInt("coins"), 2);
}

TEST_F(PlayerPrefsTest, AFileThatCannotBeReadIsNeitherMovedNorReplaced)
{
    // A link is never followed: a dangling one (a sync folder not mounted) and one to a
    // good file alike leave the player's settings where they are.
    const std::string theirs = "prefs 1\ni coins 7\nend\n";
    WriteFile(temp.path() / "real.txt", theirs);
    for (const char* target : {"missing.txt", "real.txt"}) {
        SCOPED_TRACE(target);
        // Removes the link of the round before and not its target. In the first round there is
        // nothing to remove, which is no error.
        std::filesystem::remove(file());
        std::filesystem::create_symlink(temp.path() / target, file());
        Reload();
        log.Clear();

        // False for the good target as well, though it holds coins: the link is refused before its
        // contents count.
        EXPECT_FALSE(PlayerPrefs::HasKey("coins"));
        const auto warnings = log.Messages(LogType::Warning);
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_NE(warnings[0].find("Cannot read"), std::string::npos) << warnings[0];

        PlayerPrefs::SetInt("coins", 1);
        // Writing would put a regular file in the link's place, so Save keeps failing while the
        // file can't be read.
        EXPECT_FALSE(PlayerPrefs::Save());
        EXPECT_TRUE(std::filesystem::is_symlink(file())) << "not replaced";
        EXPECT_FALSE(std::filesystem::exists(temp.path() / "prefs.txt.damaged"));
        EXPECT_FALSE(std::filesystem::exists(temp.path() / "missing.txt"));
        EXPECT_EQ(ReadFile(temp.path() / "real.txt"), theirs);
        EXPECT_EQ(PlayerPrefs::GetInt("coins"), 1) << "kept in memory";
    }
}

TEST_F(PlayerPrefsTest, NoDamagedCopyIsEverRenamedOver)
{
    // Takes the plain name and ".1" to ".9", each with its own text, so that an overwritten copy
    // shows. The next free name is ".10".
    for (int n = 0; n < 10; ++n) {
        const std::string name = n == 0 ? "prefs.txt.damaged" : "prefs.txt.damaged." + std::to_string(n);
        WriteFile(temp.path() / name, "copy " + std::to_string(n));
    }
    WriteFile(file(), "eleventh");
    // The access that loads "eleventh" and moves it aside.
    EXPECT_FALSE(PlayerPrefs::HasKey("x"));
    for (int n = 0; n < 10; ++n) {
        const std::string name = n == 0 ? "prefs.txt.damaged" : "prefs.txt.damaged." + std::to_string(n);
        EXPECT_EQ(ReadFile(temp.path() / name), "copy " + std::to_string(n)) << name;
    }
    EXPECT_EQ(ReadFile(temp.path() / "prefs.txt.damaged.10"), "eleventh");
    PlayerPrefs::SetInt("x", 1);
    EXPECT_TRUE(PlayerPrefs::Save());
}
