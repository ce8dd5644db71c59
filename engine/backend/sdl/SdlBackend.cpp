/*
 * Connects the engine to SDL: it opens a window (or, offscreen, a memory surface), feeds SDL's
 * events into Input and shows the frames SdlRenderer draws. A frame begins with PollEvents, which
 * passes what is queued to HandleEvent, and ends with Present, which draws into the texture _frame
 * and copies that into the letterboxed _viewport. Resized keeps the viewport, the texture and
 * Screen's size in step and sets _mustShow, which makes the next Present show the whole picture.
 * The window's place on the desktop is kept in _place, so it survives full screen and can be saved
 * when the backend goes. The constructor registers hooks that the destructor has to take back.
 */
#include "engine/backend/sdl/SdlBackend.h"

#include "engine/backend/sdl/SdlAudioDevice.h"
#include "engine/backend/sdl/SdlGamepads.h"
#include "engine/backend/sdl/SdlRenderer.h"
#include "engine/backend/sdl/WindowSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/device/Application.h"
#include "engine/device/Clipboard.h"
#include "engine/device/Input.h"
#include "engine/device/ScreenCapture.h"
#include "engine/device/Screen.h"
#include "engine/media/AudioDevice.h"
#include "engine/media/Texture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <thread>
#include <utility>
#include <vector>

namespace engine {

namespace {

// Small enough for any desktop, large enough that the picture stays readable.
constexpr int MinWindowWidth = 180;
constexpr int MinWindowHeight = 320;

// Each display's usable area (less panels and docks).
std::vector<DesktopArea> Displays()
{
    // A display that can not be queried or has an empty area is left out, so the list can be
    // empty; an error from SDL is a negative count and runs the loop no times.
    std::vector<DesktopArea> displays;
    const int count = SDL_GetNumVideoDisplays();
    for (int i = 0; i < count; ++i) {
        SDL_Rect r{};
        if (SDL_GetDisplayUsableBounds(i, &r) == 0 && r.w > 0 && r.h > 0)
            displays.push_back({r.x, r.y, r.w, r.h});
    }
    return displays;
}

// A modifier held as the key comes is held for the game too, and one let go is let go, even
// when its own press or release went elsewhere (it was held as the window gained the focus, or a
// tool sent the key with the modifier's state only).
void SyncModifiers(Uint16 mod, KeyCode key)
{
    constexpr std::pair<Uint16, KeyCode> modifiers[] = {
        {KMOD_LSHIFT, KeyCode::LeftShift}, {KMOD_RSHIFT, KeyCode::RightShift}, {KMOD_LCTRL, KeyCode::LeftControl},
        {KMOD_RCTRL, KeyCode::RightControl}, {KMOD_LALT, KeyCode::LeftAlt},   {KMOD_RALT, KeyCode::RightAlt},
    };
    // When the key is itself one of the modifiers nothing is synced, the other modifiers included;
    // this has to be known before the second loop sends anything.
    for (const auto& [bit, modifier] : modifiers) {
        if (modifier == key)
            return; // its own event says it
    }
    // Only differences are sent: with KMOD_LSHIFT in mod and LeftShift not held in Input a press
    // goes out, and with both agreeing nothing does.
    for (const auto& [bit, modifier] : modifiers)
        if (((mod & bit) != 0) != Input::GetKey(modifier))
            Input::OnKeyEvent(modifier, (mod & bit) != 0);
}

// Maps runs of keys by their distance from the first of the run, the rest one by one. The runs
// need KeyCode to list its letters, digits, function keys and keypad digits in SDL's order without
// gaps: SDLK_c is 2 after SDLK_a, so it becomes KeyCode::A + 2.
KeyCode KeyFromSdl(SDL_Keycode key)
{
    if (key >= SDLK_a && key <= SDLK_z)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (key - SDLK_a));
    if (key >= SDLK_0 && key <= SDLK_9)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (key - SDLK_0));
    if (key >= SDLK_F1 && key <= SDLK_F12)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (key - SDLK_F1));
    // SDL puts keypad 0 after keypad 9, so it is outside this run and has its own case below.
    if (key >= SDLK_KP_1 && key <= SDLK_KP_9)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Keypad1) + (key - SDLK_KP_1));
    switch (key) {
    case SDLK_BACKSPACE: return KeyCode::Backspace;
    case SDLK_TAB: return KeyCode::Tab;
    case SDLK_RETURN: return KeyCode::Return;
    case SDLK_ESCAPE: return KeyCode::Escape;
    case SDLK_SPACE: return KeyCode::Space;
    case SDLK_DELETE: return KeyCode::Delete;
    case SDLK_INSERT: return KeyCode::Insert;
    case SDLK_HOME: return KeyCode::Home;
    case SDLK_END: return KeyCode::End;
    case SDLK_PAGEUP: return KeyCode::PageUp;
    case SDLK_PAGEDOWN: return KeyCode::PageDown;
    case SDLK_UP: return KeyCode::UpArrow;
    case SDLK_DOWN: return KeyCode::DownArrow;
    case SDLK_LEFT: return KeyCode::LeftArrow;
    case SDLK_RIGHT: return KeyCode::RightArrow;
    case SDLK_BACKQUOTE: return KeyCode::BackQuote;
    case SDLK_MINUS: return KeyCode::Minus;
    case SDLK_EQUALS: return KeyCode::Equals;
    case SDLK_LEFTBRACKET: return KeyCode::LeftBracket;
    case SDLK_RIGHTBRACKET: return KeyCode::RightBracket;
    case SDLK_BACKSLASH: return KeyCode::Backslash;
    case SDLK_SEMICOLON: return KeyCode::Semicolon;
    case SDLK_QUOTE: return KeyCode::Quote;
    case SDLK_COMMA: return KeyCode::Comma;
    case SDLK_PERIOD: return KeyCode::Period;
    case SDLK_SLASH: return KeyCode::Slash;
    case SDLK_KP_0: return KeyCode::Keypad0;
    case SDLK_KP_PERIOD: return KeyCode::KeypadPeriod;
    case SDLK_KP_DIVIDE: return KeyCode::KeypadDivide;
    case SDLK_KP_MULTIPLY: return KeyCode::KeypadMultiply;
    case SDLK_KP_MINUS: return KeyCode::KeypadMinus;
    case SDLK_KP_PLUS: return KeyCode::KeypadPlus;
    case SDLK_KP_ENTER: return KeyCode::KeypadEnter;
    case SDLK_LSHIFT: return KeyCode::LeftShift;
    case SDLK_RSHIFT: return KeyCode::RightShift;
    case SDLK_LCTRL: return KeyCode::LeftControl;
    case SDLK_RCTRL: return KeyCode::RightControl;
    case SDLK_LALT: return KeyCode::LeftAlt;
    case SDLK_RALT: return KeyCode::RightAlt;
    case SDLK_CAPSLOCK: return KeyCode::CapsLock;
    case SDLK_PAUSE: return KeyCode::Pause;
    case SDLK_PRINTSCREEN: return KeyCode::Print;
    // HandleEvent passes None on to Input like any other code.
    default: return KeyCode::None;
    }
}

// Input numbers the buttons 0 left, 1 right, 2 middle.
int ButtonFromSdl(Uint8 button)
{
    // SDL counts left, middle, right from 1, so the last two swap places here; further buttons,
    // such as those on the side of a mouse, give -1.
    switch (button) {
    case SDL_BUTTON_LEFT: return 0;
    case SDL_BUTTON_RIGHT: return 1;
    case SDL_BUTTON_MIDDLE: return 2;
    default: return -1;
    }
}

// Seconds on a clock that never goes back; its zero point means nothing, so only differences
// between two calls are of use.
double Seconds()
{
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// A variable that is set but empty counts as not set.
bool Set(const char* name) { return std::getenv(name) && *std::getenv(name); }

// glGetString for the renderer's current context, without linking OpenGL.
std::string GlRendererString()
{
    using GetString = const unsigned char* (*)(unsigned);
    constexpr unsigned GL_RENDERER_NAME = 0x1F01;
    // The lookup needs a current OpenGL context, so this is called only after an OpenGL renderer
    // was made. A missing function or a null answer ends as an empty name.
    const auto get = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* name = get ? get(GL_RENDERER_NAME) : nullptr;
    return name ? reinterpret_cast<const char*>(name) : "";
}

} // namespace

// The largest rectangle of the given aspect that fits the window, centred. For a 1000x800 window
// and aspect 9:16 the full width would need a height of 1778, which is too much, so the height
// becomes 800, the width 450, and the picture starts at x 275, y 0.
PixelRect Letterbox(int windowWidth, int windowHeight, Vector2 aspect)
{
    windowWidth = std::max(windowWidth, 1);
    windowHeight = std::max(windowHeight, 1);
    // Without a usable aspect the picture fills the window; this also keeps the divisions below
    // away from zero.
    if (aspect.x <= 0 || aspect.y <= 0)
        return {0, 0, windowWidth, windowHeight};
    const double ratio = static_cast<double>(aspect.x) / aspect.y;
    int w = windowWidth;
    int h = static_cast<int>(std::lround(w / ratio));
    if (h > windowHeight) {
        h = windowHeight;
        w = static_cast<int>(std::lround(h * ratio));
    }
    // With an extreme aspect the rounding can reach 0; at least one pixel each way keeps the size
    // valid for a texture.
    w = std::clamp(w, 1, windowWidth);
    h = std::clamp(h, 1, windowHeight);
    // An odd pixel left over goes to the right or the bottom, as the halves are rounded down.
    return {(windowWidth - w) / 2, (windowHeight - h) / 2, w, h};
}

// Looks at the environment only and opens nothing; an empty string means no problem was found.
// SDL_VIDEODRIVER counts because a driver chosen by hand may need no display server.
std::string SdlBackend::DisplayProblem()
{
    if (Set("SDL_VIDEODRIVER") || Set("DISPLAY") || Set("WAYLAND_DISPLAY"))
        return {};
    return "no display: neither DISPLAY nor WAYLAND_DISPLAY is set";
}

SdlBackend::SdlBackend(SdlBackendOptions options)
    : _options(std::move(options))
{
    // Offscreen runs leave the video subsystem out, so they need no display. The same flags are
    // given back in the catch below and in the destructor.
    const Uint32 systems = _options.offscreen ? SDL_INIT_EVENTS : SDL_INIT_VIDEO | SDL_INIT_EVENTS;
    if (SDL_InitSubSystem(systems) != 0)
        throw std::runtime_error(std::string("SDL did not start: ") + SDL_GetError());
    // Sprites and text are scaled with linear filtering.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    // A click that focuses the window is a click too.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");

    // The destructor does not run for a constructor that throws, so the catch block has to free
    // what was made up to then.
    try {
        const int width = std::max(_options.width, 1);
        const int height = std::max(_options.height, 1);
        if (_options.offscreen) {
            _surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
            if (!_surface)
                throw std::runtime_error(std::string("can not make the offscreen surface: ") + SDL_GetError());
            _sdlRenderer = SDL_CreateSoftwareRenderer(_surface);
            if (!_sdlRenderer)
                throw std::runtime_error(std::string("can not start the software renderer: ") + SDL_GetError());
        } else {
            const std::string title = _options.title.empty() ? Application::productName() : _options.title;
            // Stays empty when no file is named, none can be read or the fit gives nothing; the
            // window then opens centred at the size from the options.
            std::optional<WindowPlacement> kept;
            if (!_options.placementFile.empty())
                if (const auto read = LoadWindowPlacement(_options.placementFile))
                    kept = FitWindowPlacement(*read, Displays(), MinWindowWidth, MinWindowHeight);
            _window = kept ? SDL_CreateWindow(title.c_str(), kept->x, kept->y, kept->width, kept->height,
                                              SDL_WINDOW_RESIZABLE | SDL_WINDOW_SHOWN)
                           : SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                                              height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_SHOWN);
            if (!_window)
                throw std::runtime_error(std::string("can not open the window: ") + SDL_GetError());
            SDL_SetWindowMinimumSize(_window, MinWindowWidth, MinWindowHeight);
            CreateWindowRenderer();
            // Has to come before _placePending is set, since RememberPlace does nothing while that
            // is true.
            RememberPlace();
            if (kept) {
                // A window manager may place its frame where the window asked to be, which puts
                // the window itself lower by the title bar: its first move puts that right.
                _place = *kept;
                // Until the first move outside full screen, _place is believed over what the
                // window reports, so an offset by the title bar is neither remembered nor saved.
                _placePending = true;
                // This runs Resized before _renderer exists, so Resized may use only _sdlRenderer.
                if (kept->fullscreen)
                    fullscreen(true);
            }
            SDL_DisplayMode mode;
            // SDL reports a rate of 0 when it does not know it; the member then keeps its initial
            // value, as PaceWindow divides by it.
            if (SDL_GetWindowDisplayMode(_window, &mode) == 0 && mode.refresh_rate > 0)
                _refreshRate = mode.refresh_rate;
        }
        _renderer = std::make_unique<SdlRenderer>(_sdlRenderer);
    } catch (...) {
        // The renderer goes before the surface or window it draws into. CreateWindowRenderer nulls
        // the pointers it has destroyed, so nothing is freed twice here.
        if (_sdlRenderer)
            SDL_DestroyRenderer(_sdlRenderer);
        if (_surface)
            SDL_FreeSurface(_surface);
        if (_window)
            SDL_DestroyWindow(_window);
        SDL_QuitSubSystem(systems);
        throw;
    }

    // Needed offscreen too: Present and CaptureFrame take the picture's size from _viewport, which
    // is first set here when there is no window.
    Resized();
    // The provider holds this, so the destructor must remove it.
    ScreenCapture::SetProvider([this] { return CaptureFrame(); });
    // The system clipboard needs the video subsystem; an offscreen run keeps the in-memory one.
    if (!_options.offscreen)
        Clipboard::SetHook({.set = [](const std::string& text) { return SDL_SetClipboardText(text.c_str()) == 0; },
                            .get = [] {
                                // SDL hands over memory the caller must release, hence the copy
                                // before SDL_free.
                                char* text = SDL_GetClipboardText();
                                std::string copy = text ? text : "";
                                SDL_free(text);
                                return copy;
                            }});

    _gamepads = std::make_unique<SdlGamepads>(!_options.offscreen);

    // What is held down is read every frame (a held button, auto-spin on a held key).
    _heldInput = Engine::AddActivity([] { return Input::anyKey() ? 0.0 : INFINITY; });

    if (_options.audio) {
        // Opened after the first frame; until then it takes the sounds asked for.
        _audio = std::make_shared<SdlAudioDevice>(SdlAudioDevice::Deferred);
        // Has to be said before the device is destroyed, as it changes what its destructor does.
        if (_options.soundClosesWithTheProcess)
            _audio->LeaveOpenForTheProcessEnd();
        // From here on the device is shared: this backend holds one reference and the
        // current-device slot another.
        AudioDevice::current(_audio);
    }
}

bool SdlBackend::IsSoftwareGl(std::string_view glRenderer)
{
    // Looks for the name anywhere in the string, since drivers add details such as versions around
    // it. A name that could not be read matches none and so counts as hardware.
    for (const char* name : {"llvmpipe", "softpipe", "swrast", "Software Rasterizer"})
        if (glRenderer.find(name) != std::string_view::npos)
            return true;
    return false;
}

// Picks between an accelerated renderer and SDL's software one, and may replace _window on the
// way, so no copy of the window pointer or its id may be kept across this call. Software is used
// when asked for, or in Auto when OpenGL would be run by the processor anyway; a driver named by
// hand switches those Auto checks off.
void SdlBackend::CreateWindowRenderer()
{
    using Choice = SdlBackendOptions::Renderer;
    const char* byHand = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    bool software = _options.renderer == Choice::Software || (byHand && std::string_view(byHand) == "software");
    // Knowing this before any renderer is made saves creating an OpenGL window only to throw it
    // away below.
    if (!software && _options.renderer == Choice::Auto && !(byHand && *byHand) && !OffersDirectRendering(_window))
        software = true;
    // No vsync: the main loop paces frames to the target frame rate itself.
    if (!software) {
        // Render targets are required because Present draws each frame into a texture first.
        _sdlRenderer = SDL_CreateRenderer(_window, -1, SDL_RENDERER_TARGETTEXTURE);
        SDL_RendererInfo info{};
        // SDL_RENDER_DRIVER names the driver by hand: then it is kept whatever runs it.
        if (_sdlRenderer && _options.renderer == Choice::Auto && !(byHand && *byHand)
            && SDL_GetRendererInfo(_sdlRenderer, &info) == 0 && info.name && std::string_view(info.name).starts_with("opengl")
            && IsSoftwareGl(GlRendererString())) {
            // The OpenGL renderer made the window an OpenGL one; only a new window lets Mesa go.
            SDL_DestroyRenderer(_sdlRenderer);
            // Nulled at once: if the new window fails below, the constructor's catch would
            // otherwise destroy the renderer a second time.
            _sdlRenderer = nullptr;
            int x = 0, y = 0, w = 0, h = 0;
            SDL_GetWindowPosition(_window, &x, &y);
            SDL_GetWindowSize(_window, &w, &h);
            // Copied into a string because SDL's pointer belongs to the window about to be
            // destroyed.
            const std::string title = SDL_GetWindowTitle(_window);
            // Only these flags are carried over; the OpenGL flag must stay behind, or the new
            // window would be an OpenGL one again.
            const Uint32 flags = SDL_GetWindowFlags(_window) & (SDL_WINDOW_RESIZABLE | SDL_WINDOW_FULLSCREEN_DESKTOP);
            SDL_DestroyWindow(_window);
            _window = SDL_CreateWindow(title.c_str(), x, y, w, h, flags | SDL_WINDOW_SHOWN);
            if (!_window)
                throw std::runtime_error(std::string("can not open the window: ") + SDL_GetError());
            software = true;
        }
    }
    if (software) {
        // SDL's software renderer draws into the window surface. Left to itself SDL backs that
        // surface with a texture of an accelerated renderer, so OpenGL would present every
        // frame after all; the window system's own buffer (shared memory on X11) is cheaper.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        _sdlRenderer = SDL_CreateRenderer(_window, -1, SDL_RENDERER_SOFTWARE);
        // Tells Present that it may update single rectangles of the window instead of showing the
        // whole picture.
        _windowSurface = _sdlRenderer != nullptr;
    }
    // Reached with null from either branch; an accelerated renderer that fails to start is an
    // error here and is not followed by a try with the software one.
    if (!_sdlRenderer)
        throw std::runtime_error(std::string("can not start a renderer: ") + SDL_GetError());
}

std::string SdlBackend::rendererName() const
{
    SDL_RendererInfo info{};
    return SDL_GetRendererInfo(_sdlRenderer, &info) == 0 && info.name ? info.name : "";
}

bool SdlBackend::fullscreen() const
{
    // The desktop full screen flag is made of two bits, one of them the plain full screen flag, so
    // the masked value is compared with the whole flag and not just with zero.
    return _window && (SDL_GetWindowFlags(_window) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP;
}

void SdlBackend::fullscreen(bool on)
{
    // Asking for the state the window is already in does nothing, and neither does an offscreen
    // backend.
    if (!_window || on == fullscreen())
        return;
    // Its place on the desktop, to come back to.
    RememberPlace();
    if (SDL_SetWindowFullscreen(_window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Log::Warning(std::string("Can not switch full screen ") + (on ? "on: " : "off: ") + SDL_GetError());
        return;
    }
    // On the way out RememberPlace above returned early, as the window was still full screen, so
    // _place holds the size and position from before it went full screen.
    if (!on) {
        SDL_SetWindowSize(_window, _place.width, _place.height);
        SDL_SetWindowPosition(_window, _place.x, _place.y);
    }
    Log::Info(on ? "Full screen" : "Full screen off: the window is back at its place");
    Resized();
}

void SdlBackend::RememberPlace()
{
    // In full screen the window covers the display, and while its first place is pending the
    // reported position may be off by its frame; neither may overwrite _place.
    if (!_window || fullscreen() || _placePending)
        return;
    SDL_GetWindowPosition(_window, &_place.x, &_place.y);
    SDL_GetWindowSize(_window, &_place.width, &_place.height);
}

WindowPlacement SdlBackend::placement() const
{
    // The kept place is the answer whenever the window's own can not be used, by the same
    // conditions as in RememberPlace; only the full screen flag is read fresh each time.
    WindowPlacement p = _place;
    if (_window && !fullscreen() && !_placePending) {
        SDL_GetWindowPosition(_window, &p.x, &p.y);
        SDL_GetWindowSize(_window, &p.width, &p.height);
    }
    p.fullscreen = fullscreen();
    return p;
}

SdlBackend::~SdlBackend()
{
    // First of all, while the window can still be asked for its place and state.
    if (_window && !_options.placementFile.empty())
        SaveWindowPlacement(_options.placementFile, placement());
    // Another device may have become current meanwhile; that one is left alone.
    if (_audio && AudioDevice::current() == _audio)
        AudioDevice::current(nullptr);
    _audio.reset();
    Engine::RemoveActivity(_heldInput);
    // The provider would otherwise call into a destroyed backend.
    ScreenCapture::SetProvider(nullptr);
    Clipboard::SetHook({});
    _gamepads.reset();
    _renderer.reset();
    // SDL destroys a renderer's textures along with it, so the texture has to go first or it would
    // be freed twice.
    if (_frame)
        SDL_DestroyTexture(_frame);
    SDL_DestroyRenderer(_sdlRenderer);
    if (_surface)
        SDL_FreeSurface(_surface);
    if (_window)
        SDL_DestroyWindow(_window);
    SDL_QuitSubSystem(_options.offscreen ? SDL_INIT_EVENTS : SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    // SDL_Quit would end every subsystem, so it waits until none is in use: an audio device still
    // held by a source keeps the audio subsystem up beyond this backend.
    if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0)
        SDL_Quit();
}

std::uint32_t SdlBackend::windowId() const { return _window ? SDL_GetWindowID(_window) : 0; }

// Brings the viewport, the frame texture and Screen in line with the current output size. It can
// be called at any time after _sdlRenderer exists, and repeated calls at the same size keep the
// texture.
void SdlBackend::Resized()
{
    int w = _options.width, h = _options.height;
    if (_window) {
        // The size in renderer pixels, which on a high-density display is larger than the window's
        // size in window coordinates.
        SDL_GetRendererOutputSize(_sdlRenderer, &w, &h);
        _viewport = Letterbox(w, h, _options.aspect);
        int fw = 0, fh = 0;
        if (_frame)
            SDL_QueryTexture(_frame, nullptr, nullptr, &fw, &fh);
        if (!_frame || fw != _viewport.w || fh != _viewport.h) {
            if (_frame)
                SDL_DestroyTexture(_frame);
            _frame = SDL_CreateTexture(_sdlRenderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, _viewport.w,
                                       _viewport.h);
            // _frame is null then, and Present skips its work until a later Resized makes one.
            if (!_frame)
                Log::Error(std::string("Can not make the frame texture: ") + SDL_GetError());
        }
        float ddpi = 0;
        const int display = SDL_GetWindowDisplayIndex(_window);
        if (display >= 0 && SDL_GetDisplayDPI(display, &ddpi, nullptr, nullptr) == 0 && ddpi > 0)
            Screen::dpi(ddpi);
    } else {
        _viewport = {0, 0, _surface->w, _surface->h};
    }
    // The game is told the size of the picture, not of the window, so the black bars do not exist
    // for it.
    Screen::width(_viewport.w);
    Screen::height(_viewport.h);
    // A new texture has no defined content and the window may have lost its own, so the next frame
    // is drawn and shown in full.
    _mustShow = true;
}

Vector2 SdlBackend::ToScreen(int windowX, int windowY) const
{
    // With the viewport at x 275, y 0, size 450x800 and equal scales, the window point (275, 0)
    // becomes (0.5, 799.5), the top left pixel of the picture. Points on the black bars come out
    // below 0 or beyond the picture's size; they are not clamped.
    float x = static_cast<float>(windowX), y = static_cast<float>(windowY);
    if (_window) {
        // Window coordinates and renderer pixels differ on high-density displays.
        int ww = 0, wh = 0, pw = 0, ph = 0;
        SDL_GetWindowSize(_window, &ww, &wh);
        SDL_GetRendererOutputSize(_sdlRenderer, &pw, &ph);
        if (ww > 0 && wh > 0) {
            // A window 400 wide with an output of 800 pixels doubles x.
            x *= static_cast<float>(pw) / ww;
            y *= static_cast<float>(ph) / wh;
        }
    }
    // The centre of the pixel, with y flipped to count upwards from the picture's bottom.
    return {x + 0.5f - _viewport.x, _viewport.h - (y + 0.5f - _viewport.y)};
}

// Handles one event; false only for the request to quit.
bool SdlBackend::HandleEvent(const SDL_Event& e)
{
    switch (e.type) {
    case SDL_QUIT:
        return false;
    case SDL_WINDOWEVENT:
        // One resize can bring both events; the second Resized then finds the texture already the
        // right size.
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED)
            Resized();
        else if (e.window.event == SDL_WINDOWEVENT_EXPOSED)
            _mustShow = true;
        else if (e.window.event == SDL_WINDOWEVENT_MOVED && _placePending && !fullscreen()) {
            // Its first place on the desktop. A manager that put its frame where the window
            // asked to be has put the window lower and to the right by the frame: back it goes.
            _placePending = false;
            // Asked for (100, 100) and moved to (100, 137), the offset (0, 37) looks like a frame
            // and is undone; an offset of (300, 0) looks like a deliberate placement and stays.
            // _placePending is already false, so the move made here is not corrected again.
            const int dx = e.window.data1 - _place.x, dy = e.window.data2 - _place.y;
            if ((dx != 0 || dy != 0) && dx >= 0 && dx <= 64 && dy >= 0 && dy <= 128)
                SDL_SetWindowPosition(_window, _place.x, _place.y);
        }
        // Focus is the desktop's foreground and background.
        else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED || e.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
            Application::Focus(e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED);
        break;
    case SDL_MOUSEMOTION: {
        const Vector2 p = ToScreen(e.motion.x, e.motion.y);
        Input::OnPointerMove(p.x, p.y);
        break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        const Vector2 p = ToScreen(e.button.x, e.button.y);
        // The pointer is moved first so that the button takes effect where it was clicked, even if
        // no motion event came before.
        Input::OnPointerMove(p.x, p.y);
        Input::OnPointerButton(ButtonFromSdl(e.button.button), e.type == SDL_MOUSEBUTTONDOWN);
        break;
    }
    case SDL_MOUSEWHEEL: {
        // A flipped wheel reports its values with the opposite sign; this turns them back, so
        // Input sees one direction on all systems.
        const float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
        Input::OnScroll(e.wheel.preciseX * flip, e.wheel.preciseY * flip);
        break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        const SDL_Keycode key = e.key.keysym.sym;
        const bool enter = key == SDLK_RETURN || key == SDLK_KP_ENTER;
        if (e.type == SDL_KEYDOWN && (key == SDLK_F11 || (enter && (e.key.keysym.mod & KMOD_ALT)))) {
            // The window's keys: the game never sees them.
            if (!e.key.repeat)
                fullscreen(!fullscreen());
            // Remembered so that the release is kept from the game as well, even when Alt is let
            // go before Enter. Repeats land here too but do not toggle again.
            _windowKeysDown.insert(key);
            break;
        }
        if (e.type == SDL_KEYUP && _windowKeysDown.erase(key))
            break;
        const KeyCode code = KeyFromSdl(key);
        // Before the key itself, so that a game asking for Ctrl as the key arrives finds it held.
        SyncModifiers(e.key.keysym.mod, code);
        Input::OnKeyEvent(code, e.type == SDL_KEYDOWN);
        break;
    }
    case SDL_TEXTINPUT:
        Input::OnTextInput(e.text.text);
        break;
    default:
        // Everything not handled above is offered to the gamepads.
        _gamepads->Handle(e);
        break;
    }
    return true;
}

bool SdlBackend::PollEvents()
{
    // Has to come before the events, which fill in the input of the new frame.
    Input::BeginFrame();
    if (_audio)
        _audio->Update();
    bool running = true;
    SDL_Event e;
    while (SDL_PollEvent(&e))
        running = HandleEvent(e) && running;
    return running;
}

void SdlBackend::Present()
{
    if (_window) {
        // Without a texture the call ends here: the frame is not counted and the deferred sound
        // device is not opened.
        if (!_frame)
            return;
        SDL_SetRenderTarget(_sdlRenderer, _frame);
    }
    // A window keeps showing the last picture, so of a frame only what changed is drawn and
    // shown, unless the window lost what it showed (resized, uncovered).
    const std::vector<SdlRenderer::Area> drawn =
        _renderer->Draw(_viewport.w, _viewport.h, _options.background, _window && !_mustShow);
    if (_window) {
        SDL_SetRenderTarget(_sdlRenderer, nullptr);
        // Whole when the window needs everything, or when the one area drawn covers the full
        // picture.
        const bool whole = _mustShow || (drawn.size() == 1 && drawn[0] == SdlRenderer::Area{0, 0, _viewport.w, _viewport.h});
        _showedChange = whole || !drawn.empty();
        // After SDL_RenderPresent the back buffer's content is undefined, so an accelerated
        // renderer copies the full frame even for a small change. With nothing drawn neither
        // branch runs, and the window is neither updated nor paced.
        if (whole || (!drawn.empty() && !_windowSurface)) {
            // Black for the bars around the viewport.
            SDL_SetRenderDrawColor(_sdlRenderer, 0, 0, 0, 255);
            SDL_RenderClear(_sdlRenderer);
            const SDL_Rect at{_viewport.x, _viewport.y, _viewport.w, _viewport.h};
            SDL_RenderCopy(_sdlRenderer, _frame, nullptr, &at);
            SDL_RenderPresent(_sdlRenderer);
            _mustShow = false;
            ++_framesShown;
            PaceWindow();
        } else if (!drawn.empty()) {
            // The software renderer draws into the window surface: copy and show the parts.
            std::vector<SDL_Rect> shown;
            for (const SdlRenderer::Area& a : drawn) {
                const SDL_Rect from{a.x, a.y, a.w, a.h};
                // Areas count from the picture's corner, window rectangles from the window's, so
                // the viewport's offset is added. The reference is used before the next
                // emplace_back, which could move the elements.
                const SDL_Rect& to = shown.emplace_back(SDL_Rect{_viewport.x + a.x, _viewport.y + a.y, a.w, a.h});
                SDL_RenderCopy(_sdlRenderer, _frame, &from, &to);
            }
            // SDL batches render commands; without the flush the copies might not be in the
            // surface yet when its rectangles are shown.
            SDL_RenderFlush(_sdlRenderer);
            SDL_UpdateWindowSurfaceRects(_window, shown.data(), static_cast<int>(shown.size()));
            ++_framesShown;
            PaceWindow();
        }
    } else {
        // Puts the batched drawing into _surface, where CaptureFrame reads it.
        SDL_RenderFlush(_sdlRenderer);
        ++_framesShown;
    }
    // Counts frames in which nothing changed as well, unlike _framesShown.
    ++_framesPresented;
    if (_audio && _audio->pending())
        _audio->Open();
}

void SdlBackend::PaceWindow()
{
    // Never faster than the display shows frames, whatever the target frame rate.
    const double next = _lastPresent + 1.0 / _refreshRate;
    // At 60 Hz with the last present at 10.000 s the next is due at 10.0167 s; at 10.010 s this
    // sleeps about 6.7 ms, at 10.020 s not at all.
    const double now = Seconds();
    if (next > now)
        std::this_thread::sleep_for(std::chrono::duration<double>(next - now));
    // Read again after the sleep, so a late frame moves the schedule on and is not followed by a
    // burst of quick ones.
    _lastPresent = Seconds();
}

void SdlBackend::WaitForEvents(double seconds)
{
    if (!_window) {
        Backend::WaitForEvents(seconds);
        return;
    }
    const double until = Seconds() + seconds;
    // The time left is worked out anew each round, so a wait that ends early without an event goes
    // on. It is rounded up to whole milliseconds, at least 1: 0.4 ms left waits 1 ms, not 0, which
    // would spin.
    for (double left = seconds; left > 0; left = until - Seconds()) {
        // Leaves the event in the queue for PollEvents.
        if (SDL_WaitEventTimeout(nullptr, std::max(1, static_cast<int>(std::ceil(left * 1000)))))
            return;
    }
}

std::shared_ptr<Texture> SdlBackend::CaptureFrame() const
{
    // Before the first Present there is no picture; callers have to expect null, here and when
    // reading fails.
    if (_framesPresented == 0)
        return nullptr;
    auto texture = Texture::Create(_viewport.w, _viewport.h, "Screen");
    std::vector<Color32> pixels(static_cast<std::size_t>(_viewport.w) * static_cast<std::size_t>(_viewport.h));
    if (_window) {
        // Reading takes pixels from the current render target, so _frame is made the target for
        // the moment and the previous one is put back, on failure too.
        SDL_Texture* previous = SDL_GetRenderTarget(_sdlRenderer);
        SDL_SetRenderTarget(_sdlRenderer, _frame);
        const int read = SDL_RenderReadPixels(_sdlRenderer, nullptr, SDL_PIXELFORMAT_RGBA32, pixels.data(), _viewport.w * 4);
        SDL_SetRenderTarget(_sdlRenderer, previous);
        if (read != 0) {
            Log::Error(std::string("Can not read the frame back: ") + SDL_GetError());
            return nullptr;
        }
    } else if (SDL_ConvertPixels(_surface->w, _surface->h, _surface->format->format, _surface->pixels, _surface->pitch,
                                 SDL_PIXELFORMAT_RGBA32, pixels.data(), _viewport.w * 4)
               != 0) {
        Log::Error(std::string("Can not read the frame back: ") + SDL_GetError());
        return nullptr;
    }
    texture->SetPixels(pixels);
    return texture;
}

bool SdlBackend::SaveScreenshot(const std::string& path) const
{
    const auto frame = CaptureFrame();
    if (!frame) {
        Log::Error("No frame to save as " + path);
        return false;
    }
    const auto pixels = frame->pixels();
    // The surface borrows the pixels without copying them, so frame has to live until the file is
    // written. The const_cast is for SDL's signature; saving only reads.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<Color32*>(pixels.data()), frame->width(),
                                                        frame->height(), 32, frame->width() * 4, SDL_PIXELFORMAT_RGBA32);
    if (!s) {
        Log::Error(std::string("Can not save ") + path + ": " + SDL_GetError());
        return false;
    }
    const bool saved = IMG_SavePNG(s, path.c_str()) == 0;
    // Frees the surface alone; the pixels still belong to the texture.
    SDL_FreeSurface(s);
    if (!saved)
        Log::Error(std::string("Can not save ") + path + ": " + IMG_GetError());
    return saved;
}

} // namespace engine
