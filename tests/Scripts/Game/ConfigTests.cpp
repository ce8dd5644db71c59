/*
 * Checks the game's settings from their built-in defaults, through the text format that overrides
 * them, to the file loaded from the data folder. ApplySettings takes the text line by line,
 * changes the static fields of Config and logs a warning for each line that it refuses.
 * LoadSettingsFile feeds it from disk, and spawning a Config component does so as part of
 * start-up. Because the fields are static, the checks read them directly, and a refused value must
 * leave the earlier one in place.
 */
#include "Scripts/Game/GameTestFixture.h"

#include "Console/DConsole.h"
#include "Game/Config.h"


namespace {

class ConfigTest : public GameTest {
protected:
    std::vector<std::string> Warnings() const { return log.Messages(engine::LogType::Warning); }
    // The leading colons are needed: inside the class the plain name finds this one-argument
    // member, which hides the free function of the same name.
    void WriteFile(const std::string& text) const { ::WriteFile(dataDir / Config::SettingsFileName, text); }
};

TEST_F(ConfigTest, DefaultsAreTheDocumentedOnes)
{
    EXPECT_FALSE(Config::isDebug);
    EXPECT_EQ(Config::addRewardAmount, 150);
    EXPECT_EQ(Config::deductRewardAmount, 50);
    EXPECT_FALSE(Config::randomReward);
    EXPECT_EQ(Config::randomRewardMinTimes, 2);
    EXPECT_EQ(Config::randomRewardMaxTimes, 6);
    EXPECT_EQ(Config::directNetAppID.size(), 7u);
    EXPECT_EQ(Config::initialRewardAmount, 500);
    EXPECT_EQ(Config::gameNoToShowRatePanel, 20);
    EXPECT_EQ(Config::rateAlertTitle, "Rate Us");
    EXPECT_EQ(Config::rateNowButtonLabel, "Rate Now");
    EXPECT_EQ(Config::rateLaterButtonLabel, "Later");
    EXPECT_EQ(Config::rateDescription, "Please support us by Rating 5 Star!");
    EXPECT_EQ(Config::shareImageName, "share.png");
    EXPECT_TRUE(Config::mediationNetAppOpenID.empty());
    // The default links must pass the engine's own test for openable addresses, and the failing
    // one is named in the output.
    for (const std::string* link : {&Config::appPrivacyLink, &Config::developerLink, &Config::socialFacebook,
                                    &Config::socialInstagram, &Config::storeLinkPrefix})
        EXPECT_TRUE(engine::Application::IsOpenableURL(*link)) << *link;
}

TEST_F(ConfigTest, SettingsTextOverridesAndReportsEveryProblem)
{
    // The text starts with a UTF-8 byte order mark, which must not spoil the first line, and one
    // line ends in a carriage return that must not become part of its link. Warnings quote line
    // numbers, so adding or removing a line here shifts the numbers expected below. Blank lines
    // and comments count as lines.
    const std::string text = "\xEF\xBB\xBF# studio settings\n"
                             "directNetAppID = 7654321\n"
                             "  addRewardAmount=200  \n"
                             "randomReward = true\n"
                             "shareBody = \"  spin with me  \"\n"
                             "appPrivacyLink = https://studio.example/privacy\r\n"
                             "\n"
                             "; another comment\n"
                             "colour = blue\n"                       // 9: unknown
                             "deductRewardAmount = lots\n"           // 10: not a number
                             "randomRewardMaxTimes = -3\n"           // 11: negative
                             "randomRewardMinTimes = 99999999999\n"  // 12: out of range
                             "developerLink = javascript:alert(1)\n" // 13: not a link
                             "supportEmail = nobody\n"               // 14: not an address
                             "directNetBannerID = a\x01z\n"          // 15: control byte
                             "isDebug = true\n"                      // 16: the command line's job
                             "just some words\n";                    // 17: no '='
    // Five lines take effect: directNetAppID, addRewardAmount, randomReward, shareBody and
    // appPrivacyLink. A bad line does not stop the ones after it.
    EXPECT_EQ(Config::ApplySettings(text), 5);

    EXPECT_EQ(Config::directNetAppID, "7654321");
    EXPECT_EQ(Config::addRewardAmount, 200);
    EXPECT_TRUE(Config::randomReward);
    // Quotes keep the spaces at both ends, whereas the unquoted 200 above loses the spaces around
    // it.
    EXPECT_EQ(Config::shareBody, "  spin with me  ");
    EXPECT_EQ(Config::appPrivacyLink, "https://studio.example/privacy");

    // From here on the refused keys are read back, and each still holds its default.
    EXPECT_EQ(Config::deductRewardAmount, 50);
    EXPECT_EQ(Config::randomRewardMaxTimes, 6);
    EXPECT_EQ(Config::randomRewardMinTimes, 2);
    EXPECT_EQ(Config::developerLink, "https://example.com/developer");
    EXPECT_EQ(Config::supportEmail, "support@example.com");
    EXPECT_EQ(Config::directNetBannerID, "banner");
    EXPECT_FALSE(Config::isDebug);

    const auto warnings = Warnings();
    ASSERT_EQ(warnings.size(), 9u);
    EXPECT_EQ(warnings[0], "[Config] config.txt:9: ignored unknown key 'colour'");
    EXPECT_EQ(warnings[1], "[Config] config.txt:10: 'deductRewardAmount' needs a whole number from 0; kept its value");
    for (std::size_t i = 0; i < warnings.size(); ++i)
        EXPECT_NE(warnings[i].find("config.txt:" + std::to_string(9 + i) + ":"), std::string::npos) << warnings[i];
}

TEST_F(ConfigTest, RegistrationReadsTheFileAndFillsTheAppNameAndLink)
{
    Config::isDebug = true;
    auto* console = Spawn<DConsole>("DConsole");
    // The file must be in place before Config is spawned, since that is when it is read. The
    // application's name and identifier are set beforehand for the same reason.
    WriteFile("storeLinkPrefix = https://store.example/app?id=\naddRewardAmount = 75\n");
    engine::Application::productName("Slots Test");
    engine::Application::identifier("com.studio.slots");
    engine::Application::persistentDataPath(dataDir.string());

    Spawn<Config>("Config");
    EXPECT_EQ(Config::addRewardAmount, 75);
    EXPECT_EQ(Config::appName, "Slots Test");
    // The link is the prefix from the file with the application identifier appended, so the prefix
    // has to be loaded before the link is built.
    EXPECT_EQ(Config::appLink, "https://store.example/app?id=com.studio.slots");
    EXPECT_NE(console->console().find("Config Initialized!\n"), std::string::npos);
    engine::Application::Reset();
}

TEST_F(ConfigTest, UnreadableOrHugeFilesKeepTheDefaults)
{
    // A folder in the file's place.
    std::filesystem::create_directory(dataDir / Config::SettingsFileName);
    Config::LoadSettingsFile();
    EXPECT_EQ(Warnings().size(), 1u);
    std::filesystem::remove(dataDir / Config::SettingsFileName);

    log.Clear();
    // The valid first line pushes the file just over the limit. A reader that cut the file short
    // would still apply the 1, so the 150 below shows that an oversized file is refused whole.
    WriteFile("addRewardAmount = 1\n" + std::string(Config::MaxSettingsFileBytes, '#'));
    Config::LoadSettingsFile();
    EXPECT_EQ(Config::addRewardAmount, 150);
    EXPECT_EQ(Warnings().size(), 1u);

    // Random bytes are only lines without '='.
    log.Clear();
    std::string noise;
    // The multiplier is odd, so the sequence runs through all 256 byte values before it repeats;
    // the 4096 bytes hold each value 16 times, zero bytes and line breaks included. The noise is
    // the same on every run, so a failure can be repeated.
    for (int i = 0; i < 4096; ++i)
        noise += static_cast<char>((i * 7919) % 256);
    WriteFile(noise);
    Config::LoadSettingsFile();
    EXPECT_EQ(Config::addRewardAmount, 150);

    Config::ResetDefaults();
    EXPECT_EQ(Config::directNetAppID, "1234567");
}

} // namespace
