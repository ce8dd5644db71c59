/*
 * Checks the process-wide application settings against a controlled environment: where the data,
 * cache and config folders fall, which language the locale variables give, how log messages are
 * passed on and which links are opened. The settings are static, so the fixture resets them around
 * its tests, which change environment variables, work in a temporary folder and read the captured
 * warnings. Link tests mostly replace the launcher with a lambda that records or refuses. The last
 * two start a real child process by way of PATH, and one of them gets the child's arguments back
 * through a FIFO, with helpers whose waits are bounded.
 */
#include "engine/device/Application.h"

#include "DeviceTestSupport.h"
#include "support/Files.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <cerrno>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

using namespace engine;
using namespace device_test;

namespace {

class ApplicationTest : public ::testing::Test {
protected:
    // Reset on both sides: the settings outlive a test object, so a product name or launcher set
    // by an earlier test must not be there at the start, nor be left for the next one.
    void SetUp() override { Application::Reset(); }
    void TearDown() override { Application::Reset(); }

    // Destroyed in reverse order after TearDown has run: the log capture goes first and the
    // temporary folder last, so the folder outlives whatever still refers to it.
    TempDir temp;
    EnvGuard env;
    LogCapture log;
};

} // namespace

TEST_F(ApplicationTest, DataFolderFollowsXdgThenHomeThenOverride)
{
    Application::productName("Lucky Test");
    const std::string home = temp / "home";
    const std::string xdg = temp / "xdg";
    env.Set("HOME", home);

    struct Case {
        std::optional<std::string> xdgDataHome;
        std::string expected;
    };
    // An unset, an empty and a relative XDG_DATA_HOME must all give the same folder under HOME.
    // Nothing here creates the home folder, so the second case also shows that missing parents are
    // made.
    const Case cases[] = {
        {xdg, xdg + "/Lucky Test"},
        {std::nullopt, home + "/.local/share/Lucky Test"},
        {std::string(), home + "/.local/share/Lucky Test"},
        {"relative/data", home + "/.local/share/Lucky Test"}, // relative XDG paths do not count
    };
    for (const auto& c : cases) {
        // The placeholder tells the unset case from the empty one in a failure message.
        SCOPED_TRACE(c.xdgDataHome.value_or("(unset)"));
        env.Set("XDG_DATA_HOME", c.xdgDataHome);
        EXPECT_EQ(Application::persistentDataPath(), c.expected);
        EXPECT_TRUE(std::filesystem::is_directory(c.expected)) << "created on demand";
    }

    // XDG_DATA_HOME still holds the last case's value here. The chosen path is used as given,
    // without the product name added, and both of its missing levels are created.
    const std::string chosen = temp / "chosen/data";
    Application::persistentDataPath(chosen);
    EXPECT_EQ(Application::persistentDataPath(), chosen);
    EXPECT_TRUE(std::filesystem::is_directory(chosen));

    // An empty path removes the choice instead of naming a folder. The lookup then starts again
    // from the environment, where the relative XDG_DATA_HOME is passed over in favour of HOME.
    Application::persistentDataPath("");
    EXPECT_EQ(Application::persistentDataPath(), home + "/.local/share/Lucky Test");
}

TEST_F(ApplicationTest, CacheAndConfigFoldersFollowXdgThenHomeAndLiveInAChosenDataFolder)
{
    Application::productName("Lucky Test");
    const std::string home = temp / "home";
    env.Set("HOME", home);
    // Both folders obey the same rules, so one loop serves them through a pointer to the static
    // getter. They differ in a chosen data folder: the cache gets a subfolder, the config is the
    // folder itself.
    const struct {
        const char* variable;
        std::string (*path)();
        const char* underHome;
        std::string inChosen; // with a chosen data folder
    } folders[] = {
        {"XDG_CACHE_HOME", &Application::temporaryCachePath, "/.cache/Lucky Test", temp / "chosen/cache"},
        // The window's place is kept beside the saves, so a chosen folder holds all of a run.
        {"XDG_CONFIG_HOME", &Application::configPath, "/.config/Lucky Test", temp / "chosen"},
    };
    for (const auto& f : folders) {
        SCOPED_TRACE(f.variable);
        // Each round ends with a chosen folder set. Without clearing it, the second round would
        // get that folder back instead of the one named by the variable.
        Application::persistentDataPath("");
        env.Set(f.variable, std::string(temp / "xdg"));
        EXPECT_EQ(f.path(), temp / "xdg/Lucky Test");
        env.Set(f.variable, std::string("relative/folder"));
        EXPECT_EQ(f.path(), home + f.underHome);
        env.Set(f.variable, std::nullopt);
        EXPECT_EQ(f.path(), home + f.underHome);
        Application::persistentDataPath(temp / "chosen");
        EXPECT_EQ(f.path(), f.inChosen);
    }
    // The loop asked for both paths under HOME twice, so asking alone must not create them, unlike
    // the data folder, which is made when its path is read.
    EXPECT_FALSE(std::filesystem::exists(home + "/.cache")) << "not made until something is kept";
    EXPECT_FALSE(std::filesystem::exists(home + "/.config"));
}

TEST_F(ApplicationTest, ADataFolderThatCannotBeMadeIsReportedOnceUntilItCanBe)
{
    // Every save asks for the folder; a file in the way must not flood the log.
    WriteFile(temp / "blocked", "a file, not a folder");
    // A regular file as a parent makes creation fail for every user. Taking away write permission
    // would not do, since root ignores it.
    const std::string chosen = temp / "blocked/data";
    Application::persistentDataPath(chosen);
    // The path is returned even though the folder cannot be made, and the three failures together
    // give one warning.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Application::persistentDataPath(), chosen);
    ASSERT_EQ(log.Lines(LogType::Warning).size(), 1u);
    EXPECT_NE(log.Lines(LogType::Warning)[0].message.find("Cannot create the data folder " + chosen),
              std::string::npos);

    // The failure is not remembered as final: once the file is gone, the next call tries again and
    // succeeds. The log was not cleared, so the count of one below covers the whole test.
    std::filesystem::remove(temp / "blocked");
    EXPECT_EQ(Application::persistentDataPath(), chosen);
    EXPECT_TRUE(std::filesystem::is_directory(chosen));
    EXPECT_EQ(log.Lines(LogType::Warning).size(), 1u);
}

TEST_F(ApplicationTest, ProductNameNeverEscapesTheDataHome)
{
    // The temporary folder itself is the data home, so each expected folder must be its direct
    // child.
    env.Set("XDG_DATA_HOME", temp.path().string());
    // Separators and control characters become underscores while dots stay: "../../etc" turns into
    // the single name ".._.._etc", which climbs nowhere. A name of just ".." would still mean the
    // parent, so it falls back to "Game", as the empty name does.
    const std::pair<std::string, std::string> cases[] = {
        {"../../etc", ".._.._etc"},
        {"a/b\\c", "a_b_c"},
        {"..", "Game"},
        {"", "Game"},
        {"tab\there", "tab_here"},
    };
    for (const auto& [name, folder] : cases) {
        SCOPED_TRACE(name);
        Application::productName(name);
        EXPECT_EQ(Application::persistentDataPath(), temp / folder);
    }
}

TEST_F(ApplicationTest, NamesAndPlatformAreSettable)
{
    EXPECT_EQ(Application::platform(), RuntimePlatform::LinuxPlayer);
    Application::productName("Slots");
    Application::identifier("com.example.slots");
    Application::version("1.2.3");
    Application::platform(RuntimePlatform::IPhonePlayer);
    EXPECT_EQ(Application::productName(), "Slots");
    EXPECT_EQ(Application::identifier(), "com.example.slots");
    EXPECT_EQ(Application::version(), "1.2.3");
    EXPECT_EQ(Application::platform(), RuntimePlatform::IPhonePlayer);
    // Reset must bring back the default platform, since the fixture relies on it to keep tests
    // apart.
    Application::Reset();
    EXPECT_EQ(Application::platform(), RuntimePlatform::LinuxPlayer);
}

TEST_F(ApplicationTest, LogMessagesReachTheApplicationNotification)
{
    std::vector<std::pair<std::string, LogType>> seen;
    const auto token = Application::logMessageReceived().Subscribe(
        [&](const std::string& message, const std::string&, LogType type) { seen.emplace_back(message, type); });
    Log::Error("boom");
    // Unsubscribed before the first ASSERT, which returns from the test when it fails. The handler
    // holds a reference to the local vector and must not stay subscribed past it.
    Application::logMessageReceived().Unsubscribe(token);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].first, "boom");
    EXPECT_EQ(seen[0].second, LogType::Error);
}

TEST(SystemLanguageTest, LocaleNamesMapToLanguages)
{
    // Only the language part counts, in either case: "pt_BR.utf8@euro" is read as "pt". Unknown,
    // empty and C or POSIX locales give English.
    const std::pair<const char*, SystemLanguage> cases[] = {
        {"de_DE.UTF-8", SystemLanguage::German},
        {"en_US", SystemLanguage::English},
        {"pt_BR.utf8@euro", SystemLanguage::Portuguese},
        {"FR", SystemLanguage::French},
        {"nb_NO", SystemLanguage::Norwegian},
        {"zh_TW.Big5", SystemLanguage::Chinese},
        {"C", SystemLanguage::English},
        {"C.UTF-8", SystemLanguage::English},
        {"POSIX", SystemLanguage::English},
        {"", SystemLanguage::English},
        {"xx_YY", SystemLanguage::English},
        {"fil_PH", SystemLanguage::English}, // Filipino, not Finnish
    };
    for (const auto& [locale, language] : cases)
        EXPECT_EQ(SystemLanguageFromLocale(locale), language) << locale;
    EXPECT_STREQ(SystemLanguageName(SystemLanguage::German), "German");
    EXPECT_STREQ(SystemLanguageName(SystemLanguage::English), "English");
}

TEST_F(ApplicationTest, SystemLanguageUsesTheFirstSetLocaleVariable)
{
    // Clears all three variables so that the machine's own locale has no say. They are then set
    // from weakest to strongest, LANG, LC_MESSAGES, LC_ALL, so each step must change the answer.
    env.Set("LC_ALL", std::nullopt);
    env.Set("LC_MESSAGES", std::nullopt);
    env.Set("LANG", std::nullopt);
    EXPECT_EQ(Application::systemLanguage(), SystemLanguage::English);

    env.Set("LANG", "fr_FR.UTF-8");
    EXPECT_EQ(Application::systemLanguage(), SystemLanguage::French);
    env.Set("LC_MESSAGES", "es_ES.UTF-8");
    EXPECT_EQ(Application::systemLanguage(), SystemLanguage::Spanish);
    env.Set("LC_ALL", "ja_JP.UTF-8");
    EXPECT_EQ(Application::systemLanguage(), SystemLanguage::Japanese);
    env.Set("LC_ALL", ""); // empty counts as unset
    EXPECT_EQ(Application::systemLanguage(), SystemLanguage::Spanish);

    // A language set by the program beats every variable. Clearing it goes back to reading the
    // environment, where LC_MESSAGES still says Spanish.
    Application::systemLanguage(SystemLanguage::German);
    EXPECT_EQ(Application::systemLanguage(), SystemLanguage::German);
    Application::ClearSystemLanguageOverride();
    EXPECT_EQ(Application::systemLanguage(), SystemLanguage::Spanish);
}

TEST_F(ApplicationTest, OpenUrlHandsAllowedLinksToXdgOpenAsOneArgument)
{
    std::vector<std::vector<std::string>> calls;
    // Records the argument list and reports success, so no browser opens.
    Application::SetLauncher([&](const std::vector<std::string>& argv) {
        calls.push_back(argv);
        return true;
    });
    // Schemes match in any letter case, and shell characters such as ; and $( are allowed because
    // the link is passed as one argument. It must arrive unchanged, with its case and escapes
    // kept.
    const std::string links[] = {
        "https://example.test/page?utm_source=app&utm_medium=banner&utm_campaign=return_traffic",
        "http://example.test",
        "HTTPS://EXAMPLE.TEST/",
        "hTtP://user@example.test:8080/#top",
        "mailto:help@example.test?subject=Hi%20there&body=a%20b",
        "MAILTO:help@example.test",
        "https://x.test/?a=1;touch /tmp/pwned&b=$(id)`id`|cat",
        "https://x.test/'\"quoted\"'",
    };
    for (const auto& link : links) {
        SCOPED_TRACE(link);
        calls.clear();
        EXPECT_TRUE(Application::OpenURL(link));
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0], (std::vector<std::string>{"xdg-open", link}));
    }
    EXPECT_TRUE(log.Messages(LogType::Warning).empty());
}

TEST_F(ApplicationTest, OpenUrlRefusesEverythingElse)
{
    int launches = 0;
    Application::SetLauncher([&](const std::vector<std::string>&) {
        ++launches;
        return true;
    });
    // Covers other schemes, missing schemes or hosts, blanks and control characters. The explicit
    // length 26 matters: 21 characters up to the slash, one NUL and "tail". Without it the string
    // would end at the NUL and become a well-formed link.
    const std::string links[] = {
        "",
        "   ",
        "file:///etc/passwd",
        "javascript:alert(1)",
        "ftp://example.test/file",
        "data:text/html,<script>alert(1)</script>",
        "example.test/page",
        "/relative/path",
        "//example.test/page",
        "-https://example.test", // would read as an option
        " https://example.test", // leading blank
        "https:example.test",
        "https://",
        "https:///path",
        "https://:443/",
        "https//example.test",
        "https://example.test/\nsecond line",
        "https://example.test/\r",
        std::string("https://example.test/\0tail", 26),
        "https://example.test/\x7f",
        "mailto:",
        "mailto:   ",
        "1https://example.test",
        "ht tp://example.test",
        "xdg-open://example.test",
    };
    for (const auto& link : links) {
        SCOPED_TRACE(link);
        // Cleared for each link, so exactly one warning must come from this refusal. The launch
        // counter runs on over the whole loop instead.
        log.Clear();
        EXPECT_FALSE(Application::OpenURL(link));
        const std::vector<std::string> warnings = log.Messages(LogType::Warning);
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_NE(warnings[0].find("OpenURL refused"), std::string::npos);
        EXPECT_EQ(warnings[0].find_first_of("\n\r"), std::string::npos) << "the log line stays one line";
    }
    EXPECT_EQ(launches, 0);
}

TEST_F(ApplicationTest, OpenUrlReportsALauncherThatFails)
{
    Application::SetLauncher([](const std::vector<std::string>&) { return false; });
    EXPECT_FALSE(Application::OpenURL("https://example.test"));
    const std::vector<std::string> warnings = log.Messages(LogType::Warning);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("could not start xdg-open"), std::string::npos);
}

namespace {

// Reads a FIFO until its writer closes it; false when nobody wrote within the time limit.
bool ReadFifo(const std::string& path, std::string& out, int timeoutMs)
{
    // A non-blocking open for reading succeeds even with no writer yet. A blocking one would hang
    // the test if the child never started.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK);
    if (fd < 0)
        return false;
    bool ok = false;
    while (true) {
        pollfd p{fd, POLLIN, 0};
        // The limit applies to each wait, not to the whole read. A timeout or error leaves ok
        // false, though out keeps what had already arrived.
        if (::poll(&p, 1, timeoutMs) <= 0)
            break;
        char buffer[4096];
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n > 0) {
            out.append(buffer, static_cast<std::size_t>(n));
        } else if (n == 0) {
            ok = true; // writer closed
            break;
        } else if (errno != EAGAIN && errno != EINTR) {
            break;
        }
    }
    ::close(fd);
    return ok;
}

// True once no child of this process is left unreaped.
bool NoChildLeft(std::chrono::seconds limit)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < deadline) {
        siginfo_t info{};
        // WNOWAIT only looks and leaves a finished child unreaped, so this check cannot do the
        // cleaning up it is testing for. Running children and zombies both keep the loop going;
        // only ECHILD, no children at all, counts as success.
        if (::waitid(P_ALL, 0, &info, WEXITED | WNOHANG | WNOWAIT) == -1 && errno == ECHILD)
            return true;
        std::this_thread::yield();
    }
    return false;
}

} // namespace

TEST_F(ApplicationTest, RealXdgOpenReceivesTheLinkAsOneArgumentWithoutAShell)
{
    const std::string bin = temp / "bin";
    const std::string fifo = temp / "args.fifo";
    const std::string pwned = temp / "pwned";
    std::filesystem::create_directory(bin);
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // Reports its argument count and arguments, each ended by a NUL byte.
    WriteFile(bin + "/xdg-open",
              "#!/bin/sh\n"
              "{ printf '%s\\0' \"$#\"; for a in \"$@\"; do printf '%s\\0' \"$a\"; done; } > '" + fifo + "'\n");
    std::filesystem::permissions(bin + "/xdg-open", std::filesystem::perms::owner_all);
    // The fake's folder comes first so that it is found before any installed xdg-open; the rest of
    // PATH stays in place behind it.
    env.Set("PATH", bin + ":" + std::string(std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin"));

    // Carries three ways to run a command, by semicolon, $() and backquotes. Each would create the
    // marker file if a shell read the link.
    const std::string link = "https://x.test/?a=1;touch " + pwned + "&b=$(touch " + pwned + ")`touch " + pwned + "`";
    // The script blocks on opening the FIFO until ReadFifo opens the other end below, so OpenURL
    // has to return without waiting for the child to finish.
    ASSERT_TRUE(Application::OpenURL(link));

    std::string received;
    ASSERT_TRUE(ReadFifo(fifo, received, 10000)) << "the fake xdg-open never reported";
    // One argument, then the link, each ended by a NUL. The explicit lengths keep those NUL bytes,
    // which a plain C string would drop.
    EXPECT_EQ(received, std::string("1\0", 2) + link + std::string("\0", 1));
    EXPECT_FALSE(std::filesystem::exists(pwned)) << "a shell interpreted the link";
    EXPECT_TRUE(NoChildLeft(std::chrono::seconds(10))) << "xdg-open left as a zombie";
}

TEST_F(ApplicationTest, MissingXdgOpenIsReportedNotFatal)
{
    // PATH names only a folder that was never created, so no xdg-open can be found and the real
    // launcher has to report the failed start.
    env.Set("PATH", temp / "empty");
    EXPECT_FALSE(Application::OpenURL("https://example.test"));
    EXPECT_FALSE(log.Messages(LogType::Warning).empty());
}
