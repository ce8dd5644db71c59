/*
 * Checks how the folder for shared pictures is chosen. ParseUserDirs is tested alone, with text
 * going in and a path coming out; PicturesFolder is then tested on real temporary folders with the
 * environment variables set by the test. That second test builds its state step by step, so each
 * check relies on the files and variables left by the ones before it.
 */
#include "sdk/share/ShareEnvironment.h"

#include "sdk/share/NativeShare.h"

#include "support/EngineFixture.h"
#include "support/Files.h"

#include "engine/device/Application.h"

#include <gtest/gtest.h>

namespace {

using sdk::share::NativeShare;
namespace fs = std::filesystem;

TEST(NativeShareFolder, ReadsThePicturesLineOfUserDirs)
{
    struct Case {
        const char* text;
        const char* expected;
    };
    // The home folder is passed in, so "$HOME/Bilder" with "/home/ann" gives "/home/ann/Bilder".
    // An empty expected path means that the text names no usable folder.
    const Case cases[] = {
        {"# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_PICTURES_DIR=\"$HOME/Bilder\"\n",
         "/home/ann/Bilder"},
        {"XDG_PICTURES_DIR=\"/srv/pictures\"", "/srv/pictures"},
        {"  XDG_PICTURES_DIR=\"$HOME\"  \r\n", "/home/ann"},
        {"XDG_PICTURES_DIR=\"$HOME/a\"\nXDG_PICTURES_DIR=\"$HOME/b\"\n", "/home/ann/b"}, // the last one wins
        {"XDG_PICTURES_DIR=$HOME/Pictures", ""},         // unquoted
        {"XDG_PICTURES_DIR=\"Pictures\"", ""},           // relative
        {"XDG_PICTURES_DIR=\"$HOMEX/Pictures\"", ""},    // not $HOME
        {"XDG_PICTURES_DIR=\"$HOME/a\\\"b\"", ""},       // escapes are not for us
        {"#XDG_PICTURES_DIR=\"/tmp\"\nXDG_MUSIC_DIR=\"/tmp\"", ""},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NativeShare::ParseUserDirs(c.text, "/home/ann"), fs::path(c.expected)) << c.text;
    EXPECT_EQ(NativeShare::ParseUserDirs("XDG_PICTURES_DIR=\"$HOME/P\"", ""), fs::path()) << "no home";
}

class NativeShareFolderTest : public EngineTest {
protected:
    TempDir home;
    TempDir data;
    ScopedEnvironment env;
};

TEST_F(NativeShareFolderTest, TakesTheEnvironmentThenUserDirsThenTheDataFolder)
{
    engine::Application::persistentDataPath(data.path().string());
    env.Set("HOME", home.path().string());
    // Both variables are cleared, so values from the machine running the test cannot decide the
    // result.
    env.Set("XDG_CONFIG_HOME", std::nullopt);
    env.Set("XDG_PICTURES_DIR", std::nullopt);
    EXPECT_EQ(NativeShare::PicturesFolder(), data.path()) << "no user-dirs.dirs";

    fs::create_directories(home.path() / ".config");
    WriteFile(home.path() / ".config/user-dirs.dirs", "XDG_PICTURES_DIR=\"$HOME/Pictures\"\n");
    EXPECT_EQ(NativeShare::PicturesFolder(), data.path()) << "the named folder does not exist";
    fs::create_directories(home.path() / "Pictures");
    EXPECT_EQ(NativeShare::PicturesFolder(), home.path() / "Pictures");

    WriteFile(home.path() / ".config/user-dirs.dirs", "XDG_PICTURES_DIR=\"$HOME\"\n");
    EXPECT_EQ(NativeShare::PicturesFolder(), data.path()) << "the home folder itself means none";

    fs::create_directories(home.path() / "conf");
    WriteFile(home.path() / "conf/user-dirs.dirs", "XDG_PICTURES_DIR=\"$HOME/Pictures\"\n");
    // The file in .config still names the home folder itself, so getting Pictures here proves that
    // conf is read in its place.
    env.Set("XDG_CONFIG_HOME", (home.path() / "conf").string());
    EXPECT_EQ(NativeShare::PicturesFolder(), home.path() / "Pictures");

    fs::create_directories(home.path() / "Shots");
    env.Set("XDG_PICTURES_DIR", (home.path() / "Shots").string());
    EXPECT_EQ(NativeShare::PicturesFolder(), home.path() / "Shots");
    // The choice falls back to conf/user-dirs.dirs, which is still in force, and not straight to
    // the data folder.
    env.Set("XDG_PICTURES_DIR", "Shots");
    EXPECT_EQ(NativeShare::PicturesFolder(), home.path() / "Pictures") << "a relative folder is ignored";
}

} // namespace
