// Sharing from a real drawn frame: the saved picture is the screen, and the text reaches the
// system clipboard through SDL.

#include "engine/backend/sdl/SdlTestSupport.h"
#include "sdk/share/ReadPng.h"
#include "sdk/share/ShareEnvironment.h"

#include "sdk/share/NativeShare.h"

#include "support/Files.h"

#include "engine/device/Application.h"
#include "engine/device/Clipboard.h"
#include "engine/device/ScreenCapture.h"

#include <SDL.h>

namespace sdl_test {
namespace {

using sdk::share::NativeShare;
namespace fs = std::filesystem;

// A window (on the dummy video driver in tests): the system clipboard needs one.
class NativeShareSdlTest : public SdlTest {
protected:
    SdlBackendOptions Options() override
    {
        SdlBackendOptions o;
        o.width = 540;
        o.height = 960;
        o.audio = false;
        o.title = "Share test";
        return o;
    }

    TempDir pictures;
    ScopedEnvironment env;
};

TEST_F(NativeShareSdlTest, ThePictureIsTheScreenAndTheTextIsOnTheSystemClipboard)
{
    env.Set("XDG_PICTURES_DIR", pictures.path().string());
    PlaceImage("Red", {0, 0, 100, 50}, Color::red());
    PlaceImage("Blue", {440, 910, 100, 50}, Color::blue());
    const auto frame = Render();

    std::optional<sdk::share::ShareResult> result;
    NativeShare::Share({.screenshot = ScreenCapture::CaptureScreenshotAsTexture(), .title = "Share", .text = "Come play"},
                       [&](const sdk::share::ShareResult& r) { result = r; });
    Step();
    ASSERT_TRUE(result);
    ASSERT_TRUE(result->shared) << result->message;
    EXPECT_EQ(result->picture.parent_path(), pictures.path());

    const PngPicture saved = ReadPng(result->picture.string());
    ASSERT_TRUE(saved.error.empty()) << saved.error;
    ASSERT_EQ(saved.width, 540);
    ASSERT_EQ(saved.height, 960);
    EXPECT_EQ(saved.At(10, 950), 0xFF0000FFu) << "red at the bottom left";
    EXPECT_EQ(saved.At(530, 10), 0x0000FFFFu) << "blue at the top right";
    EXPECT_EQ(saved.At(270, 480), 0x000000FFu);
    // Every pixel as the frame drawn.
    int differing = 0;
    for (int y = 0; y < saved.height; ++y)
        for (int x = 0; x < saved.width; ++x) {
            const Color32 c = frame->GetPixel32(x, y);
            const std::uint32_t expected = std::uint32_t(c.r) << 24 | std::uint32_t(c.g) << 16 | std::uint32_t(c.b) << 8 | c.a;
            differing += saved.At(x, y) != expected;
        }
    EXPECT_EQ(differing, 0);

    // Through SDL, not the in-memory stand-in.
    char* clip = SDL_GetClipboardText();
    EXPECT_STREQ(clip, "Come play");
    SDL_free(clip);
    EXPECT_EQ(Clipboard::GetText(), "Come play");
}

} // namespace
} // namespace sdl_test
