#pragma once
// The SDL2 platform: a resizable window (or, offscreen, a software renderer on a plain surface),
// its mouse, key and game-controller events fed to Input, the UI drawn by SdlRenderer, sound through SDL_mixer
// and PNG screenshots of the last frame.
//
// The picture keeps the aspect of the canvas reference resolution (portrait 9:16) and sits
// letterboxed in the middle of the window. Screen reports the picture's size in pixels, and
// pointer positions are mapped from window pixels into the picture with the origin at its
// lower-left corner, so the UI sees the same coordinates whatever the window's shape.
//
// F11 and Alt+Enter switch the window between full screen (the desktop's own mode) and its
// place on the desktop; those keys go no further. The place, and whether it was in full screen,
// is kept across starts in `placementFile` when one is given (WindowPlacement.h).
//
// SDL_VIDEODRIVER=dummy gives a window that is never shown; SDL_AUDIODRIVER=dummy a silent mixer.
//
// The window draws with SDL's accelerated renderer on a real GPU. When OpenGL runs in software
// (llvmpipe, softpipe, swrast: virtual displays, machines without a GPU) SDL's own software
// renderer is several times cheaper, so that one is used instead. SDL_RENDER_DRIVER, or the
// `renderer` option, chooses by hand.
//
// Sound opens after the first frame is shown: finding the sound device can take a tenth of a
// second. Sounds asked for before then start when it opens.

#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "engine/device/WindowPlacement.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <string_view>

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
union SDL_Event;

namespace engine {

class SdlAudioDevice;
class SdlGamepads;
class SdlRenderer;
class Texture;

struct SdlBackendOptions {
    // No window: the frame is drawn by SDL's software renderer into a surface of width x height.
    bool offscreen = false;
    int width = 540;
    int height = 960;
    // Empty: the application's product name.
    std::string title;
    // The aspect the picture keeps inside the window.
    Vector2 aspect{1080, 1920};
    // Open the mixer and make it the current audio device.
    bool audio = true;
    // The process ends soon after the backend goes (the game's own executable): the sound
    // device is then left for the system to close with the process rather than closed, which
    // keeps the process waiting for SDL to play out two buffers of silence.
    bool soundClosesWithTheProcess = false;
    // Which SDL renderer draws the window (offscreen is always software).
    enum class Renderer { Auto, Accelerated, Software };
    Renderer renderer = Renderer::Auto;
    // Behind the UI, and in the letterbox bars.
    Color background = Color::black();
    // Where the window's place is read at start and written at the end; empty: not kept.
    std::filesystem::path placementFile;
};

// An integer rectangle in window pixels: (x, y) is the top-left corner, rows run downwards.
struct PixelRect {
    int x = 0, y = 0, w = 0, h = 0;

    constexpr bool operator==(const PixelRect&) const = default;
};

// The largest rectangle of the aspect centred in a window of this size (at least 1 x 1).
PixelRect Letterbox(int windowWidth, int windowHeight, Vector2 aspect);

class SdlBackend final : public Backend {
public:
    // Starts SDL and opens the window or the offscreen surface; throws std::runtime_error when
    // it can not. Sets Screen to the picture size and provides ScreenCapture with the last frame.
    explicit SdlBackend(SdlBackendOptions options = {});
    ~SdlBackend() override;
    SdlBackend(const SdlBackend&) = delete;
    SdlBackend& operator=(const SdlBackend&) = delete;

    // Starts the frame's input, then feeds every pending window event to Input.
    bool PollEvents() override;
    // Draws the UI of the loaded scenes and shows it; a window skips both when the picture is
    // the one it shows already. A window is held to the display's refresh rate so it never
    // spins a core. After the first frame the sound device opens.
    void Present() override;
    // False when the last frame drew nothing new in a window.
    bool showedChange() const override { return _showedChange; }
    // Returns early when a window or input event arrives.
    void WaitForEvents(double seconds) override;

    // The last presented frame as an RGBA texture (top row first); null before the first one.
    std::shared_ptr<Texture> CaptureFrame() const;
    // Writes the last frame as a PNG; false, with the reason logged, when it could not.
    bool SaveScreenshot(const std::string& path) const;

    bool offscreen() const { return _options.offscreen; }
    // The picture inside the window (the whole surface offscreen).
    PixelRect viewport() const { return _viewport; }
    // 0 offscreen.
    std::uint32_t windowId() const;
    SdlRenderer& renderer() { return *_renderer; }
    // The SDL renderer drawing the frame ("software", "opengl", ...).
    std::string rendererName() const;
    // Null when the backend was made without audio; open only after the first frame.
    const std::shared_ptr<SdlAudioDevice>& audio() const { return _audio; }
    // Frames presented so far.
    std::int64_t framesPresented() const { return _framesPresented; }
    // Of those, the frames drawn and shown: a window shows a frame only when its picture
    // changed (or the window lost what it showed).
    std::int64_t framesShown() const { return _framesShown; }

    // Full screen on the window's display, or back to its place; nothing offscreen.
    bool fullscreen() const;
    void fullscreen(bool on);
    // The window's place out of full screen and whether it is in full screen now.
    WindowPlacement placement() const;

    // Why a window can not open here ("" when it can): no display and no SDL video driver set.
    static std::string DisplayProblem();
    // Whether an OpenGL renderer string names a driver that rasterises on the CPU.
    static bool IsSoftwareGl(std::string_view glRenderer);

    // Handles one event as PollEvents does; false when it asks to quit. For tests that inject
    // events without a real window.
    bool HandleEvent(const SDL_Event& event);

private:
    void Resized();
    Vector2 ToScreen(int windowX, int windowY) const;
    void PaceWindow();
    void CreateWindowRenderer();
    // The window's place, when it is not in full screen.
    void RememberPlace();

    SdlBackendOptions _options;
    SDL_Window* _window = nullptr;
    SDL_Surface* _surface = nullptr; // offscreen target
    SDL_Renderer* _sdlRenderer = nullptr;
    SDL_Texture* _frame = nullptr;   // window mode: the picture, copied into the letterbox
    PixelRect _viewport;
    std::unique_ptr<SdlRenderer> _renderer;
    std::shared_ptr<SdlAudioDevice> _audio;
    std::unique_ptr<SdlGamepads> _gamepads;
    std::int64_t _framesPresented = 0;
    std::int64_t _framesShown = 0;
    bool _mustShow = true;
    bool _showedChange = true;
    EventToken _heldInput = 0; // activity: a key or button held down
    // The software renderer draws straight into the window surface, so a part of it can be shown.
    bool _windowSurface = false;
    double _lastPresent = 0;
    int _refreshRate = 60;
    WindowPlacement _place;        // out of full screen
    bool _placePending = false;    // the kept place, not yet given to the framed window
    std::set<int> _windowKeysDown; // F11, Alt+Enter: their releases go no further either
};

} // namespace engine
