// The SDL backend's window on the dummy video driver: letterboxing, events into Input and the
// UI, labels laid out as headless, and the frame it captures.

#include "SdlTestSupport.h"

#include "engine/device/ScreenCapture.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Selectable.h"

#include <SDL.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include <unistd.h>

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
    uikit::Button(canvas, "Spin", uikit::Frame::Pixels({100, 100, 200, 100}), "", [&] { ++clicks; });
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

// Through SDL's own controller layer: a virtual controller plugged in while the game runs is
// found, its buttons reach Input, and unplugging it releases what it held.
TEST_F(SdlWindowTest, AControllerPluggedInWhileTheGameRunsIsFoundAndItsUnpluggingReleasesItsButtons)
{
    // The dummy driver's window never has the focus, without which SDL holds a controller's buttons back.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                                SDL_CONTROLLER_BUTTON_MAX, 0);
    ASSERT_GE(index, 0) << SDL_GetError();
    Frame();
    ASSERT_EQ(Input::gamepadCount(), 1) << "hot-plugged";
    SDL_Joystick* joystick = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(index));
    ASSERT_NE(joystick, nullptr);
    ASSERT_EQ(SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_A, SDL_PRESSED), 0) << SDL_GetError();
    SDL_JoystickUpdate();
    Frame();
    EXPECT_TRUE(Input::GetGamepadButtonDown(GamepadButton::A));
    ASSERT_EQ(SDL_JoystickDetachVirtual(index), 0) << SDL_GetError();
    Frame();
    EXPECT_EQ(Input::gamepadCount(), 0);
    EXPECT_FALSE(Input::GetGamepadButton(GamepadButton::A));
    SDL_ResetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS);
}

TEST_F(SdlWindowTest, KeysTextWheelAndControllersReachInputAndQuitEndsTheLoop)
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

    // A controller: plugged in, A pressed and released, the stick pushed, unplugged.
    SDL_Event pad{};
    pad.type = SDL_CONTROLLERBUTTONDOWN;
    pad.cbutton.which = 5;
    pad.cbutton.button = SDL_CONTROLLER_BUTTON_A;
    Push(pad);
    SDL_Event stick{};
    stick.type = SDL_CONTROLLERAXISMOTION;
    stick.caxis.which = 5;
    stick.caxis.axis = SDL_CONTROLLER_AXIS_LEFTX;
    stick.caxis.value = -32768;
    Push(stick);
    Frame();
    EXPECT_TRUE(Input::GetGamepadButtonDown(GamepadButton::A));
    EXPECT_TRUE(Input::GetGamepadButton(GamepadButton::DPadLeft));
    EXPECT_FLOAT_EQ(Input::GetGamepadAxis(GamepadAxis::LeftX), -1.0f);
    SDL_Event gone{};
    gone.type = SDL_CONTROLLERDEVICEREMOVED;
    gone.cdevice.which = 5;
    Push(gone);
    Frame();
    EXPECT_TRUE(Input::GetGamepadButtonUp(GamepadButton::A));
    EXPECT_FALSE(Input::GetGamepadButton(GamepadButton::DPadLeft));
    EXPECT_EQ(Input::gamepadCount(), 0);

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    Push(quit);
    MainLoopOptions options;
    options.frames = 100;
    EXPECT_EQ(RunMainLoop(*backend, options), 0);
}

TEST_F(SdlWindowTest, F11AndAltEnterSwitchFullScreenAndNeverReachTheGame)
{
    const auto windowKey = [this](SDL_Keycode key, Uint16 mod) {
        for (const Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
            SDL_Event e{};
            e.type = type;
            e.key.keysym.sym = key;
            e.key.keysym.mod = mod;
            Push(e);
        }
        Frame();
        EXPECT_TRUE(Input::events().empty()) << "the game saw the window's key " << key;
    };
    const WindowPlacement before = backend->placement();
    windowKey(SDLK_F11, KMOD_NONE);
    EXPECT_TRUE(backend->fullscreen());
    windowKey(SDLK_RETURN, KMOD_LALT);
    EXPECT_FALSE(backend->fullscreen());
    EXPECT_EQ(backend->placement(), before) << "back at its place";
    windowKey(SDLK_KP_ENTER, KMOD_RALT);
    EXPECT_TRUE(backend->fullscreen());
    EXPECT_TRUE(backend->placement().fullscreen);

    // Enter alone is the game's.
    Key(SDL_KEYDOWN, SDLK_RETURN);
    Frame();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Return));
    EXPECT_TRUE(backend->fullscreen());
}

TEST_F(SdlWindowTest, AModifierHeldAsAKeyComesIsHeldForTheGame)
{
    // Shift+Tab whose Shift was pressed before the window had the keyboard: only its state says so.
    SDL_Event tab{};
    tab.type = SDL_KEYDOWN;
    tab.key.keysym.sym = SDLK_TAB;
    tab.key.keysym.mod = KMOD_LSHIFT;
    Push(tab);
    Frame();
    ASSERT_EQ(Input::events().size(), 2u);
    EXPECT_TRUE(Input::events()[0].IsKey(KeyCode::LeftShift, true)) << "before the Tab";
    EXPECT_TRUE(Input::GetKey(KeyCode::LeftShift));
    tab.type = SDL_KEYUP;
    tab.key.keysym.mod = KMOD_NONE;
    Push(tab);
    Frame();
    EXPECT_FALSE(Input::GetKey(KeyCode::LeftShift)) << "let go elsewhere";
}

// A window whose kept place lies off every display, in a file of its own.
class SdlKeptPlaceTest : public SdlWindowTest {
protected:
    SdlBackendOptions Options() override
    {
        folder = std::filesystem::temp_directory_path() / ("slots-sdl-place-" + std::to_string(::getpid()));
        std::filesystem::remove_all(folder);
        SdlBackendOptions o = SdlWindowTest::Options();
        o.placementFile = folder / "window.ini";
        EXPECT_TRUE(SaveWindowPlacement(o.placementFile, {90000, 90000, 400, 700, false}));
        return o;
    }
    void TearDown() override
    {
        SdlWindowTest::TearDown();
        std::filesystem::remove_all(folder);
    }
    std::filesystem::path folder;
};

TEST_F(SdlKeptPlaceTest, AnOffScreenPlaceOpensOnADisplayAndTheEndKeepsTheNewOne)
{
    SDL_Rect display{};
    ASSERT_EQ(SDL_GetDisplayUsableBounds(0, &display), 0);
    WindowPlacement at = backend->placement();
    EXPECT_EQ(at.width, 400);
    EXPECT_EQ(at.height, 700);
    EXPECT_GE(at.x, display.x);
    EXPECT_LE(at.x + at.width, display.x + display.w);

    Key(SDL_KEYDOWN, SDLK_F11);
    Frame();
    ASSERT_TRUE(backend->fullscreen());
    Engine::Reset(); // before its backend, as at the game's end
    backend.reset();
    at.fullscreen = true;
    EXPECT_EQ(LoadWindowPlacement(folder / "window.ini"), at) << "the place out of full screen, and full screen";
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

// A label lays out the same lines with no backend and in the window, and the window's letters
// stay inside the boxes the layout gave them.
class SameLinesTest : public SdlTest { };

TEST_F(SameLinesTest, HeadlessAndWindowBreakALabelAlike)
{
    Background({0, 0, 0, 1});
    auto* label = Place("Label", {20, 600, 300, 300})->gameObject()->AddComponent<Text>();
    label->text("Spin the reels and win <b>12,345</b> coins with wild \xF0\x9F\x8D\x92 cherries!");
    label->fontSize(30);
    label->color({1, 1, 1, 1});

    const auto lines = [](const TextLayout& layout) {
        std::vector<std::string> out(static_cast<std::size_t>(layout.lineCount));
        for (const TextPiece& p : layout.pieces)
            out[static_cast<std::size_t>(p.line)] += p.run.text;
        return out;
    };
    const TextLayout window = label->Layout();
    const auto frame = Render();
    ASSERT_TRUE(frame);
    backend.reset();
    const TextLayout headless = label->Layout();
    ASSERT_GE(window.lineCount, 3);
    EXPECT_EQ(lines(window), lines(headless));
    ASSERT_EQ(window.pieces.size(), headless.pieces.size());
    for (std::size_t i = 0; i < window.pieces.size(); ++i)
        EXPECT_EQ(window.pieces[i].rect, headless.pieces[i].rect) << window.pieces[i].run.text;

    // Ink only inside the pieces (a pixel of slack for antialiasing), and every piece inked.
    const auto lit = [](Color32 c) { return c.r > 60 || c.g > 60 || c.b > 60; };
    const Rect local = label->rectTransform()->rect();
    const float dx = 20 - local.x, dy = 600 - local.y;
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (const TextPiece& p : window.pieces) {
        const Rect r{p.rect.x + dx, p.rect.y + dy, p.rect.width, p.rect.height};
        if (p.run.text.find_first_not_of(' ') != std::string::npos) {
            EXPECT_GT(Count(*frame, r, lit), 0) << p.run.text;
        }
        x0 = std::min(x0, r.xMin()), y0 = std::min(y0, r.yMin()), x1 = std::max(x1, r.xMax()), y1 = std::max(y1, r.yMax());
    }
    const Rect inked{x0 - 1, y0 - 1, x1 - x0 + 2, y1 - y0 + 2};
    EXPECT_EQ(Count(*frame, {0, 0, 540, 960}, lit), Count(*frame, inked, lit));
}

} // namespace
} // namespace sdl_test
