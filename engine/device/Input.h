#pragma once
// Keyboard and mouse state polled by the game each frame. The backend feeds events between
// BeginFrame and the frame's updates:
//
//     Input::BeginFrame();                 // the main loop, before it polls the window's events
//     Input::OnKeyEvent(KeyCode::A, true); // the backend, once per event
//     ... updates read GetKeyDown(KeyCode::A) == true for this one frame
//
// A key held down is reported by GetKey until it goes up; GetKeyDown and GetKeyUp hold for the
// frame in which the change arrived only. A press and release within one frame reports both
// down and up, and the key is not held afterwards. Repeated "down" events of a held key (key
// repeat) are not new presses. Several presses in one frame (a fast double tap) fold into one
// down for the polled state; events() keeps every press and release of the frame in the order
// they happened, with the pointer's place at each, for code that must see them all (the UI's
// event system, key handlers). Positions are screen pixels with the origin at the lower-left
// corner and y growing upwards; backends whose windows count from the top flip y before
// feeding it. Main thread only.

#include "engine/core/Math.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class KeyCode {
    None,
    Backspace, Tab, Return, Escape, Space, Delete, Insert, Home, End, PageUp, PageDown,
    UpArrow, DownArrow, LeftArrow, RightArrow,
    Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    BackQuote, Minus, Equals, LeftBracket, RightBracket, Backslash, Semicolon, Quote, Comma,
    Period, Slash,
    Keypad0, Keypad1, Keypad2, Keypad3, Keypad4, Keypad5, Keypad6, Keypad7, Keypad8, Keypad9,
    KeypadPeriod, KeypadDivide, KeypadMultiply, KeypadMinus, KeypadPlus, KeypadEnter,
    LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt, CapsLock, Pause, Print,
    Count
};

// A game controller's buttons by their place on the common layout: A is the lowest of the four
// face buttons, B the right one. The left stick also presses the d-pad's directions (see
// OnGamepadAxis), so code that reads the d-pad follows the stick too.
enum class GamepadButton {
    A, B, X, Y, Back, Guide, Start, LeftStick, RightStick, LeftShoulder, RightShoulder,
    DPadUp, DPadDown, DPadLeft, DPadRight,
    Count
};

// A controller's axes; values run from -1 to 1, x growing rightwards and y downwards as
// controllers report them, triggers from 0 (released) to 1.
enum class GamepadAxis { LeftX, LeftY, RightX, RightY, TriggerLeft, TriggerRight, Count };

// One press or release of a key, mouse button or controller button, as it happened.
struct InputEvent {
    enum class Kind { Key, MouseButton, GamepadButton };
    Kind kind = Kind::Key;
    KeyCode key = KeyCode::None;                  // Kind::Key
    int button = -1;                              // Kind::MouseButton: 0 left, 1 right, 2 middle
    GamepadButton pad = GamepadButton::Count;     // Kind::GamepadButton
    bool down = false;
    Vector2 position;                             // the pointer's place when it happened

    bool IsKey(KeyCode k, bool pressed) const { return kind == Kind::Key && key == k && down == pressed; }
    bool IsPad(GamepadButton b, bool pressed) const
    {
        return kind == Kind::GamepadButton && pad == b && down == pressed;
    }
};

class Input final {
public:
    Input() = delete;

    static constexpr int MouseButtonCount = 3; // 0 left, 1 right, 2 middle

    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    // Mouse and controller buttons count as keys here.
    static bool anyKey();
    static bool anyKeyDown();

    static Vector2 mousePosition();
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    // Wheel movement of this frame; y > 0 scrolls away from the user.
    static Vector2 mouseScrollDelta();
    // Text typed this frame, UTF-8.
    static const std::string& inputString();
    // This frame's presses and releases in the order they happened (key repeats left out).
    static const std::vector<InputEvent>& events();

    // Controllers: several may be plugged in at once and act as one, so a button is held while
    // any controller holds it. One that goes away releases what it held.
    static bool GetGamepadButton(GamepadButton button);
    static bool GetGamepadButtonDown(GamepadButton button);
    static bool GetGamepadButtonUp(GamepadButton button);
    static float GetGamepadAxis(GamepadAxis axis); // of the controller that moved it last
    static int gamepadCount();

    // Feeding, for backends and tests. Unknown keys and buttons are ignored.
    static void BeginFrame();
    static void OnKeyEvent(KeyCode key, bool down);
    static void OnPointerMove(float x, float y);
    static void OnPointerButton(int button, bool down);
    static void OnScroll(float x, float y);
    static void OnTextInput(std::string_view text);
    // `id` tells the plugged-in controllers apart; it is never reused while the game runs.
    static void OnGamepadAdded(int id);
    static void OnGamepadRemoved(int id);
    static void OnGamepadButton(int id, GamepadButton button, bool down);
    // The left stick past half way presses the d-pad's direction; it is released once the
    // stick comes back under a third, so a stick resting near the line does not flicker.
    static void OnGamepadAxis(int id, GamepadAxis axis, float value);

    // Nothing held, nothing pressed, pointer at the origin.
    static void Reset();
};

} // namespace engine
