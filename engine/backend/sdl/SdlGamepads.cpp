/*
 * Turns SDL's controller events into Input calls and keeps the opened controllers in a map. An
 * added event opens the controller and files it under its instance id, the id that later button,
 * axis and removed events carry. The two lookup functions translate SDL's button and axis numbers
 * on the way. Closing happens on removal, or in the destructor for those still open.
 */
#include "engine/backend/sdl/SdlGamepads.h"

#include "engine/core/Log.h"
#include "engine/device/Input.h"

#include <SDL.h>

namespace engine {

namespace {

// Count stands for a button with no counterpart here; Handle passes it to Input unfiltered.
GamepadButton ButtonFromSdl(Uint8 button)
{
    switch (button) {
    case SDL_CONTROLLER_BUTTON_A: return GamepadButton::A;
    case SDL_CONTROLLER_BUTTON_B: return GamepadButton::B;
    case SDL_CONTROLLER_BUTTON_X: return GamepadButton::X;
    case SDL_CONTROLLER_BUTTON_Y: return GamepadButton::Y;
    case SDL_CONTROLLER_BUTTON_BACK: return GamepadButton::Back;
    case SDL_CONTROLLER_BUTTON_GUIDE: return GamepadButton::Guide;
    case SDL_CONTROLLER_BUTTON_START: return GamepadButton::Start;
    case SDL_CONTROLLER_BUTTON_LEFTSTICK: return GamepadButton::LeftStick;
    case SDL_CONTROLLER_BUTTON_RIGHTSTICK: return GamepadButton::RightStick;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return GamepadButton::LeftShoulder;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return GamepadButton::RightShoulder;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return GamepadButton::DPadUp;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return GamepadButton::DPadDown;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return GamepadButton::DPadLeft;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return GamepadButton::DPadRight;
    default: return GamepadButton::Count; // paddles, touchpad: not used
    }
}

GamepadAxis AxisFromSdl(Uint8 axis)
{
    switch (axis) {
    case SDL_CONTROLLER_AXIS_LEFTX: return GamepadAxis::LeftX;
    case SDL_CONTROLLER_AXIS_LEFTY: return GamepadAxis::LeftY;
    case SDL_CONTROLLER_AXIS_RIGHTX: return GamepadAxis::RightX;
    case SDL_CONTROLLER_AXIS_RIGHTY: return GamepadAxis::RightY;
    case SDL_CONTROLLER_AXIS_TRIGGERLEFT: return GamepadAxis::TriggerLeft;
    case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: return GamepadAxis::TriggerRight;
    default: return GamepadAxis::Count;
    }
}

} // namespace

SdlGamepads::SdlGamepads(bool scan)
{
    // Leaves _started false, so the destructor will not quit a subsystem this object never
    // started.
    if (!scan)
        return;
    // SDL hands on a controller's buttons only while our window has the keyboard focus
    // (SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS), as a player expects of a game in the background.
    _started = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    if (!_started)
        Log::Warning(std::string("No game controllers: ") + SDL_GetError());
}

SdlGamepads::~SdlGamepads()
{
    // Controllers are closed before the subsystem that owns them is shut down.
    for (const auto& [id, controller] : _open)
        SDL_GameControllerClose(controller);
    // SDL counts starts of a subsystem, so only a successful start is paired with a quit.
    if (_started)
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

// True means the event was a controller's, not that it succeeded: a failed open or an unknown id
// also returns true.
bool SdlGamepads::Handle(const SDL_Event& e)
{
    switch (e.type) {
    case SDL_CONTROLLERDEVICEADDED: {
        // `which` is a device index here, an instance id in every other controller event.
        SDL_GameController* controller = SDL_GameControllerOpen(e.cdevice.which);
        if (!controller) {
            Log::Warning(std::string("A game controller could not be opened: ") + SDL_GetError());
            return true;
        }
        // Device indices shift as controllers come and go, while an instance id stays with one
        // connection, so the map is keyed by the id.
        const int id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
        if (!_open.try_emplace(id, controller).second) {
            SDL_GameControllerClose(controller); // opened twice: SDL counts references
            return true;
        }
        // SDL may return null for the name, which must not be appended to a std::string.
        const char* name = SDL_GameControllerName(controller);
        Log::Info(std::string("Game controller connected: ") + (name ? name : "unnamed"));
        Input::OnGamepadAdded(id);
        return true;
    }
    case SDL_CONTROLLERDEVICEREMOVED: {
        const int id = e.cdevice.which;
        if (auto it = _open.find(id); it != _open.end()) {
            SDL_GameControllerClose(it->second);
            _open.erase(it);
            Log::Info("Game controller disconnected");
        }
        // Input is told even when the id was not in the map.
        Input::OnGamepadRemoved(id);
        return true;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
        Input::OnGamepadButton(e.cbutton.which, ButtonFromSdl(e.cbutton.button),
                               e.type == SDL_CONTROLLERBUTTONDOWN);
        return true;
    // For example, 32767 gives 1 and 16384 about 0.5; triggers start at 0, so they cover only 0 to
    // 1.
    case SDL_CONTROLLERAXISMOTION:
        // -32768..32767 to -1..1.
        Input::OnGamepadAxis(e.caxis.which, AxisFromSdl(e.caxis.axis),
                             static_cast<float>(e.caxis.value) / 32767.0f);
        return true;
    default:
        return false;
    }
}

} // namespace engine
