/*
 * Shares a screen picture from an opened and doubled reward alert and checks the three places a
 * share leaves its mark: the pictures folder, the clipboard and the toast. OnShare takes the
 * picture from the provider the test installs, writes it as a PNG and then reports in the toast. A
 * failed share must leave the clipboard and the folder as they were, and in both tests the alert
 * must still pay its doubled reward afterwards.
 */
#include "Scripts/SlotUI/SlotUITestFixture.h"

#include "sdk/share/ReadPng.h"
#include "sdk/share/ShareEnvironment.h"

#include "SlotUI/RCAlert.h"
#include "SlotUI/RCBankCoinPanel.h"

#include "sdk/share/NativeShare.h"

#include "support/FailingWrites.h"

#include "engine/device/Clipboard.h"
#include "engine/device/ScreenCapture.h"
#include "engine/media/Texture.h"
#include "engine/ui/CanvasGroup.h"

#include <gmock/gmock.h>

namespace {

using ::testing::HasSubstr;
using sdk::share::NativeShare;
namespace fs = std::filesystem;

// A reward alert doubled and showing its share button, a screen picture the test paints, and
// a pictures folder of the test's own.
class RCAlertShareTest : public SlotUITest {
protected:
    void SetUp() override
    {
        SlotUITest::SetUp();
        env.Set("XDG_PICTURES_DIR", pictures.path().string());
        settings->SetBankOutsidePlay(100);
        auto* root = Sleeping("Alert");
        bank = root->AddComponent<RCBankCoinPanel>();
        alert = root->AddComponent<RCAlertRewardAnim>();
        alert->canvas = root->AddComponent<engine::CanvasGroup>();
        alert->coinPanel = bank;
        alert->rewardLabel = Label("Reward", root->transform());
        alert->ribbon = Rect("Ribbon", root->transform(), {600, 80});
        auto* board = Rect("Board", root->transform(), {500, 400});
        auto* layout = Rect("Layout", Rect("Sliding", board));
        Rect("Share", layout);
        Rect("Double", layout);
        alert->board = board;
        root->SetActive(true);
        // The video reports success before the call returns, so the OnDouble below has already
        // turned 300 into 600 when SetUp ends. With the 100 in the bank that makes the 700
        // ExpectCollects looks for.
        RCAlertRewardAnim::showRewardedVideo = [](std::function<void(bool)> done) { done(true); };
        alert->AppearWithReward(300, nullptr);
        alert->OnDouble();
        engine::Clipboard::SetText("what the player copied before");
    }
    void TearDown() override
    {
        RCAlertRewardAnim::showRewardedVideo = nullptr;
        engine::ScreenCapture::SetProvider(nullptr);
        SlotUITest::TearDown();
    }

    void ScreenShows(std::shared_ptr<engine::Texture> picture)
    {
        // The capture holds its own reference, so the texture outlives the test's local pointer. A
        // null picture makes the provider answer that there is none.
        engine::ScreenCapture::SetProvider([picture] { return picture; });
    }
    static std::string Toast()
    {
        engine::GameObject* toast = engine::GameObject::Find(std::string(NativeShare::ToastName) + "/Plate/Message");
        // No toast gives an empty text, so a missing message fails the caller's match instead of
        // reading through null.
        return toast ? toast->GetComponent<engine::Text>()->text() : "";
    }
    std::vector<fs::path> Pictures() const
    {
        std::vector<fs::path> files;
        for (const auto& entry : fs::directory_iterator(pictures.path()))
            files.push_back(entry.path());
        return files;
    }
    // The alert still collects its doubled reward.
    void ExpectCollects()
    {
        Frames(90);
        alert->OnCollect();
        EXPECT_FLOAT_EQ(bank->bank(), 700);
        Frames(90);
        EXPECT_FALSE(alert->active());
    }

    // Declared before env, so env is destroyed first, while the folder its variable names still
    // exists.
    TempDir pictures;
    ScopedEnvironment env;
    RCBankCoinPanel* bank = nullptr;
    RCAlertRewardAnim* alert = nullptr;
};

TEST_F(RCAlertShareTest, SharingSavesThePictureCopiesTheTextAndSaysWhere)
{
    auto picture = engine::Texture::Create(4, 3);
    // The sides differ and the pixel is off centre both ways, so an exchanged width and height, a
    // flip to (1, 0) or a mirroring to (2, 2) would show.
    picture->SetPixel(1, 2, engine::Color(1, 0, 0, 1));
    ScreenShows(picture);
    alert->OnShare();

    const auto files = Pictures();
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0].extension(), ".png");
    const PngPicture saved = ReadPng(files[0].string());
    ASSERT_TRUE(saved.error.empty()) << saved.error;
    EXPECT_EQ(saved.width, 4);
    EXPECT_EQ(saved.height, 3);
    // Opaque red reads the same whether red or alpha is the highest byte.
    EXPECT_EQ(saved.At(1, 2), 0xFF0000FFu);
    EXPECT_EQ(saved.At(0, 0), 0u) << "transparent black elsewhere";
    EXPECT_EQ(engine::Clipboard::GetText(), RCAlert::ShareText);
    EXPECT_THAT(Toast(), HasSubstr(files[0].string()));
    EXPECT_THAT(Toast(), HasSubstr("clipboard"));

    // A second share keeps the first picture.
    alert->OnShare();
    // Both shares come without a step between them, so the file names must differ even at the same
    // moment.
    EXPECT_EQ(Pictures().size(), 2u);
    // The message goes after a few seconds.
    for (int i = 0; i < 45; ++i)
        Step(0.1);
    EXPECT_EQ(engine::GameObject::Find(NativeShare::ToastName), nullptr);
    ExpectCollects();
}

TEST_F(RCAlertShareTest, AFailedShareIsSaidAndChangesNothingElse)
{
    struct Case {
        const char* name;
        bool picture;
        bool fullDisk;
        bool noFolder;
        const char* said;
    };
    // The missing folder comes last because it moves the pictures and data paths, which stay moved
    // until the loop is over.
    const Case cases[] = {
        {"no picture of the screen", false, false, false, "no picture of the screen"},
        {"full disk", true, true, false, "Could not share"},
        {"pictures folder gone with the data folder", true, false, true, "no folder for pictures"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.picture) {
            // Varied enough that its file cannot fit in the few bytes a full disk allows.
            auto picture = engine::Texture::Create(64, 64);
            for (int y = 0; y < 64; ++y)
                for (int x = 0; x < 64; ++x)
                    picture->SetPixel32(x, y, {std::uint8_t(x * 37 + y), std::uint8_t(y * 11), std::uint8_t(x ^ y), 255});
            ScreenShows(picture);
        } else {
            ScreenShows(nullptr);
        }
        if (c.noFolder) {
            env.Set("XDG_PICTURES_DIR", (pictures.path() / "gone").string());
            engine::Application::persistentDataPath((pictures.path() / "gone-too").string());
            // The data folder is made when read: a file in its place stops that.
            WriteFile(pictures.path() / "gone-too", "x");
        }
        {
            // Writes fail just while OnShare runs: the inner block ends the failure before the
            // checks, and the optional leaves the other cases untouched.
            std::optional<FailingWrites> full;
            if (c.fullDisk)
                full.emplace();
            alert->OnShare();
        }
        EXPECT_THAT(Toast(), HasSubstr(c.said));
        if (c.fullDisk) {
            EXPECT_THAT(Toast(), HasSubstr("File too large")) << "the write itself failed";
        }
        EXPECT_THAT(Toast(), HasSubstr("Could not share"));
        EXPECT_EQ(engine::Clipboard::GetText(), "what the player copied before");
        std::vector<fs::path> left;
        // The second test also catches names that go on after .png, such as a temporary file. The
        // filter is needed because the last case puts its own gone-too file in this folder.
        for (const fs::path& p : Pictures())
            if (p.extension() == ".png" || p.filename().string().find(".png") != std::string::npos)
                left.push_back(p);
        EXPECT_TRUE(left.empty()) << "no cut-short picture is left behind";
        EXPECT_TRUE(alert->active());
    }
    // The path is global to the application, so it goes back to the fixture's folder before the
    // alert pays out.
    engine::Application::persistentDataPath(dataDir.string());
    ExpectCollects();
}

} // namespace
