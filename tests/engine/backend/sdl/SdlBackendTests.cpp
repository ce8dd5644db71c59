// The SDL backend's window on the dummy video driver: letterboxing, events into Input and the
// UI, the text measurer it installs, and the frame it captures.

#include "SdlTestSupport.h"

#include "engine/backend/sdl/SdlFonts.h"
#include "engine/device/ScreenCapture.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Selectable.h"

#include <SDL.h>

#include <algorithm>

namespace sdl_test {
namespace {

TEST(LetterboxTest, KeepsTheAspectCentredInAnyWindow)
{
    struct Case {
        int w, h;
        PixelRect expected;
    };
    const Case cases[] = {
        {540, 960, {0, 0, 540, 960}},       // exactly 9:16
        {1000, 1000, {218, 0, 563, 1000}},  // bars left and right
        {540, 1200, {0, 120, 540, 960}},    // bars above and below
        {1920, 1080, {656, 0, 608, 1080}},  // landscape monitor
        {0, 0, {0, 0, 1, 1}},               // minimised
    };
    for (const Case& c : cases)
        EXPECT_EQ(Letterbox(c.w, c.h, {1080, 1920}), c.expected) << c.w << " x " << c.h;
}

// A window of 1000 x 1000 on the dummy driver: the picture is 563 x 1000 at x = 218.
class SdlWindowTest : public SdlTest {
protected:
    SdlBackendOptions Options() override
    {
        SdlBackendOptions o;
        o.width = 1000;
        o.height = 1000;
        o.audio = false;
        o.title = "Window test";
        return o;
    }
    static void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
    static void Mouse(Uint32 type, int x, int y)
    {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
        } else {
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = x;
            e.button.y = y;
        }
        Push(e);
    }
    static void Key(Uint32 type, SDL_Keycode key)
    {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = key;
        Push(e);
    }
    // One frame of the main loop: events in, frame run, picture out.
    bool Frame()
    {
        const bool running = backend->PollEvents();
        Engine::Frame(1.0 / 60.0);
        backend->Present();
        return running;
    }
};

TEST_F(SdlWindowTest, ScreenIsThePictureAndPointerPositionsMapIntoIt)
{
    ASSERT_NE(backend->windowId(), 0u);
    EXPECT_EQ(SDL_GetWindowTitle(SDL_GetWindowFromID(backend->windowId())), std::string("Window test"));
    EXPECT_EQ(backend->viewport(), (PixelRect{218, 0, 563, 1000}));
    EXPECT_EQ(Screen::width(), 563);
    EXPECT_EQ(Screen::height(), 1000);

    Mouse(SDL_MOUSEMOTION, 218, 999); // the picture's bottom-left pixel
    Frame();
    EXPECT_FLOAT_EQ(Input::mousePosition().x, 0.5f);
    EXPECT_FLOAT_EQ(Input::mousePosition().y, 0.5f);
    Mouse(SDL_MOUSEMOTION, 500, 100);
    Frame();
    EXPECT_FLOAT_EQ(Input::mousePosition().x, 282.5f);
    EXPECT_FLOAT_EQ(Input::mousePosition().y, 899.5f);

    // A narrower window moves the bars above and below.
    SDL_SetWindowSize(SDL_GetWindowFromID(backend->windowId()), 450, 1000);
    Frame();
    EXPECT_EQ(backend->viewport(), (PixelRect{0, 100, 450, 800}));
    EXPECT_EQ(Screen::width(), 450);
    EXPECT_EQ(Screen::height(), 800);
}

TEST_F(SdlWindowTest, ClicksInTheWindowReachTheButtonUnderThem)
{
    GameObject::Create("EventSystem")->AddComponent<EventSystem>();
    int clicks = 0;
    content::ui::Button(canvas, "Spin", content::ui::Frame::Pixels({100, 100, 200, 100}), "", [&] { ++clicks; });
    Frame();

    // Screen (200, 150) is window (218 + 200, 1000 - 150).
    Mouse(SDL_MOUSEMOTION, 418, 850);
    Mouse(SDL_MOUSEBUTTONDOWN, 418, 850);
    Frame();
    Mouse(SDL_MOUSEBUTTONUP, 418, 850);
    Frame();
    EXPECT_EQ(clicks, 1);

    // In the letterbox bar, left of the picture: no button there.
    Mouse(SDL_MOUSEMOTION, 100, 850);
    Mouse(SDL_MOUSEBUTTONDOWN, 100, 850);
    Frame();
    Mouse(SDL_MOUSEBUTTONUP, 100, 850);
    Frame();
    EXPECT_EQ(clicks, 1);
}

TEST_F(SdlWindowTest, KeysTextAndWheelReachInputAndQuitEndsTheLoop)
{
    Key(SDL_KEYDOWN, SDLK_SPACE);
    Key(SDL_KEYDOWN, SDLK_a);
    Key(SDL_KEYDOWN, SDLK_ESCAPE);
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    SDL_strlcpy(text.text.text, "a", sizeof text.text.text);
    Push(text);
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.preciseY = 2;
    Push(wheel);
    Frame();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Space));
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::A));
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
    EXPECT_EQ(Input::inputString(), "a");
    EXPECT_FLOAT_EQ(Input::mouseScrollDelta().y, 2);

    Key(SDL_KEYUP, SDLK_SPACE);
    Frame();
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Space));
    EXPECT_FALSE(Input::GetKey(KeyCode::Space));
    EXPECT_TRUE(Input::GetKey(KeyCode::A));

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    Push(quit);
    MainLoopOptions options;
    options.frames = 100;
    EXPECT_EQ(RunMainLoop(*backend, options), 0);
}

TEST_F(SdlWindowTest, TheCapturedFrameIsThePictureWithoutTheBars)
{
    PlaceImage("Corner", {0, 0, 10, 10}, Color::red());
    Frame();
    const auto frame = backend->CaptureFrame();
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->width(), 563);
    EXPECT_EQ(frame->height(), 1000);
    EXPECT_TRUE(ColorIs(At(*frame, 0, 0), {255, 0, 0, 255}));
    EXPECT_TRUE(ColorIs(At(*frame, 10, 10), {0, 0, 0, 255}));

    // The game's screen capture is the same picture, while the backend lives.
    const auto shot = ScreenCapture::CaptureScreenshotAsTexture();
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->size(), frame->size());
    EXPECT_TRUE(std::equal(shot->pixels().begin(), shot->pixels().end(), frame->pixels().begin()));
    Engine::Reset();
    backend.reset();
    EXPECT_EQ(ScreenCapture::CaptureScreenshotAsTexture(), nullptr);
}

TEST(SdlMeasurerTest, LayoutsMeasureWithTheRealFontWhileTheBackendLives)
{
    Log::SetEcho(false);
    {
        SdlBackend backend(Offscreen());
        const TextMeasurer& m = Text::measurer();
        // A proportional font: wide letters are wider than narrow ones; bold is wider still.
        EXPECT_GT(m.Width("WWWW", "", 20, false, false), 2 * m.Width("iiii", "", 20, false, false));
        EXPECT_GT(m.Width("WWWW", "", 20, true, false), m.Width("WWWW", "", 20, false, false));
        EXPECT_NEAR(m.Width("abc", "", 40, false, false), 2 * m.Width("abc", "", 20, false, false), 2.0f);
        EXPECT_NEAR(m.LineHeight("", 20, false, false), 23.3f, 1.5f); // DejaVu's line is 1.16 em
        // An emoji is about one em wide; a font that is not there falls back to DejaVu.
        EXPECT_NEAR(m.Width("\xF0\x9F\x8D\x92", "", 40, false, false), 40 * 136.0f / 109, 2.0f);
        EXPECT_FLOAT_EQ(m.Width("abc", "/no/such/font.ttf", 20, false, false), m.Width("abc", "", 20, false, false));
        EXPECT_EQ(m.Width("", "", 20, false, false), 0);
    }
    // Back to the estimate once it is gone.
    EXPECT_FLOAT_EQ(Text::measurer().Width("WWWW", "", 20, false, false),
                    Text::measurer().Width("iiii", "", 20, false, false));
    Log::SetEcho(true);
}

TEST(SdlFontsTest, RenderedLinesHaveTheMeasuredSize)
{
    SdlFonts fonts;
    const SdlFonts::Style style{"", 30, false, false};
    // Letters, emoji among letters, symbols DejaVu has, a keycap, a joined family emoji.
    for (const char* line : {"Spin", "Win \xF0\x9F\x8D\x92\xF0\x9F\x8D\x8B x2", "\xE2\x98\x85 \xE2\x99\xA5",
                             "1\xEF\xB8\x8F\xE2\x83\xA3", "\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7"}) {
        SDL_Surface* s = fonts.Render(line, style, {255, 255, 255, 255});
        ASSERT_NE(s, nullptr) << line;
        EXPECT_EQ(s->w, static_cast<int>(std::ceil(fonts.Width(line, style)))) << line;
        EXPECT_EQ(s->h, static_cast<int>(std::ceil(fonts.LineHeight(style)))) << line;
        SDL_FreeSurface(s);
    }
    EXPECT_EQ(fonts.Render("", style, {255, 255, 255, 255}), nullptr);
}

} // namespace
} // namespace sdl_test
