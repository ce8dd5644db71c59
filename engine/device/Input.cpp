/*
 * Turns the backend's key, mouse and controller events into state the game can poll. The event
 * functions pass buttons through Change, which sets the held, down and up bits and queues an event
 * when the state flips; controllers are first merged into one set of buttons. The queries only
 * read that state. BeginFrame clears what belongs to a single frame, so it must run before that
 * frame's events are fed in.
 */
#include "engine/device/Input.h"

#include "engine/core/Engine.h"

#include <algorithm>
#include <array>
#include <bitset>
#include <map>

namespace engine {

namespace {

constexpr std::size_t KeyCount = static_cast<std::size_t>(KeyCode::Count);

constexpr std::size_t PadButtonCount = static_cast<std::size_t>(GamepadButton::Count);
constexpr std::size_t AxisCount = static_cast<std::size_t>(GamepadAxis::Count);

// Keys, then the mouse buttons, then the controllers' buttons, so all share one press/release rule.
constexpr std::size_t SlotCount = KeyCount + Input::MouseButtonCount + PadButtonCount;

// The stick presses a direction past this and lets it go under the lower mark.
constexpr float StickPress = 0.5f;
constexpr float StickRelease = 0.35f;

// The two sets are separate so that letting the stick go does not release a d-pad button still
// held by hand.
struct Gamepad {
    std::bitset<PadButtonCount> buttons; // pressed by hand
    std::bitset<PadButtonCount> stick;   // d-pad directions the left stick presses
    std::bitset<PadButtonCount> held() const { return buttons | stick; }
};

struct InputState {
    // A held bit lasts until the release; down and up last until BeginFrame and may both be set
    // when a press and its release fall in one frame.
    std::bitset<SlotCount> held, down, up;
    Vector2 mousePosition;
    Vector2 scrollDelta;
    std::string text;
    std::vector<InputEvent> events;
    std::map<int, Gamepad> gamepads;
    std::array<float, AxisCount> axes{};
};

InputState& State()
{
    static InputState state;
    return state;
}

bool IsKey(KeyCode key) { return key > KeyCode::None && key < KeyCode::Count; }
std::size_t KeySlot(KeyCode key) { return static_cast<std::size_t>(key); }
bool IsButton(int button) { return button >= 0 && button < Input::MouseButtonCount; }
std::size_t ButtonSlot(int button) { return KeyCount + static_cast<std::size_t>(button); }
bool IsPadButton(GamepadButton button) { return button >= GamepadButton::A && button < GamepadButton::Count; }
std::size_t PadSlot(GamepadButton button)
{
    return KeyCount + Input::MouseButtonCount + static_cast<std::size_t>(button);
}

void Change(std::size_t slot, bool down, InputEvent::Kind kind, KeyCode key, int button,
            GamepadButton pad = GamepadButton::Count)
{
    auto& s = State();
    if (down == s.held[slot])
        return; // key repeat, or a release we never saw pressed
    s.held[slot] = down;
    (down ? s.down : s.up)[slot] = true;
    InputEvent event;
    event.kind = kind;
    event.key = key;
    event.button = button;
    event.pad = pad;
    event.down = down;
    // The pointer's place at this moment; later moves do not change a queued event.
    event.position = s.mousePosition;
    s.events.push_back(event);
}

// After a controller changed: every button is held while any controller holds it.
void MergeGamepads()
{
    // With two controllers holding A, releasing one leaves the merged bit set, so Change sees no
    // difference and records no release.
    auto& s = State();
    std::bitset<PadButtonCount> held;
    for (const auto& [id, pad] : s.gamepads)
        held |= pad.held();
    for (std::size_t i = 0; i < PadButtonCount; ++i) {
        const auto button = static_cast<GamepadButton>(i);
        Change(PadSlot(button), held[i], InputEvent::Kind::GamepadButton, KeyCode::None, -1, button);
    }
}

// One axis of the left stick: at most one of its two directions is pressed.
void Stick(Gamepad& pad, float value, GamepadButton negative, GamepadButton positive)
{
    // A value of -0.6 gives the negative direction 0.6, which presses it, and the positive one
    // -0.6, which releases it. Both marks are above zero, so the two cannot be pressed together.
    for (const auto& [direction, along] : {std::pair{negative, -value}, std::pair{positive, value}}) {
        const auto bit = static_cast<std::size_t>(direction);
        pad.stick[bit] = pad.stick[bit] ? along >= StickRelease : along >= StickPress;
    }
}

} // namespace

// The range test must come first, because the bitset's operator[] does not check its index.
bool Input::GetKey(KeyCode key) { return IsKey(key) && State().held[KeySlot(key)]; }
bool Input::GetKeyDown(KeyCode key) { return IsKey(key) && State().down[KeySlot(key)]; }
bool Input::GetKeyUp(KeyCode key) { return IsKey(key) && State().up[KeySlot(key)]; }

// Counts mouse and controller buttons too, including directions pressed by the stick.
bool Input::anyKey() { return State().held.any(); }
bool Input::anyKeyDown() { return State().down.any(); }

Vector2 Input::mousePosition() { return State().mousePosition; }
bool Input::GetMouseButton(int button) { return IsButton(button) && State().held[ButtonSlot(button)]; }
bool Input::GetMouseButtonDown(int button) { return IsButton(button) && State().down[ButtonSlot(button)]; }
bool Input::GetMouseButtonUp(int button) { return IsButton(button) && State().up[ButtonSlot(button)]; }
Vector2 Input::mouseScrollDelta() { return State().scrollDelta; }
const std::string& Input::inputString() { return State().text; }
const std::vector<InputEvent>& Input::events() { return State().events; }

bool Input::GetGamepadButton(GamepadButton b) { return IsPadButton(b) && State().held[PadSlot(b)]; }
bool Input::GetGamepadButtonDown(GamepadButton b) { return IsPadButton(b) && State().down[PadSlot(b)]; }
bool Input::GetGamepadButtonUp(GamepadButton b) { return IsPadButton(b) && State().up[PadSlot(b)]; }
float Input::GetGamepadAxis(GamepadAxis axis)
{
    const auto i = static_cast<std::size_t>(axis);
    return i < AxisCount ? State().axes[i] : 0.0f;
}
int Input::gamepadCount() { return static_cast<int>(State().gamepads.size()); }

void Input::BeginFrame()
{
    auto& s = State();
    // The held bits, the pointer position, the controllers and their axes carry over to the next
    // frame.
    s.down.reset();
    s.up.reset();
    s.scrollDelta = {};
    s.text.clear();
    s.events.clear();
}

void Input::OnKeyEvent(KeyCode key, bool down)
{
    if (IsKey(key))
        Change(KeySlot(key), down, InputEvent::Kind::Key, key, -1);
}

void Input::OnPointerMove(float x, float y) { State().mousePosition = {x, y}; }

void Input::OnPointerButton(int button, bool down)
{
    if (IsButton(button))
        Change(ButtonSlot(button), down, InputEvent::Kind::MouseButton, KeyCode::None, button);
}

void Input::OnScroll(float x, float y) { State().scrollDelta += Vector2(x, y); }
void Input::OnTextInput(std::string_view text) { State().text += text; }

// Leaves the entry alone if an earlier button or axis event already made it.
void Input::OnGamepadAdded(int id) { State().gamepads.try_emplace(id); }

void Input::OnGamepadRemoved(int id)
{
    // Merging releases the buttons that only this controller held; an unknown id changes nothing.
    if (State().gamepads.erase(id) > 0)
        MergeGamepads();
}

void Input::OnGamepadButton(int id, GamepadButton button, bool down)
{
    if (!IsPadButton(button))
        return;
    // A button may arrive before the controller's "added" event.
    State().gamepads[id].buttons[static_cast<std::size_t>(button)] = down;
    MergeGamepads();
}

void Input::OnGamepadAxis(int id, GamepadAxis axis, float value)
{
    const auto i = static_cast<std::size_t>(axis);
    // A NaN must be turned away before the clamp, which would let it through.
    if (i >= AxisCount || !(value == value)) // NaN is no position
        return;
    value = std::clamp(value, -1.0f, 1.0f);
    auto& s = State();
    s.axes[i] = value;
    Gamepad& pad = s.gamepads[id];
    if (axis == GamepadAxis::LeftX)
        Stick(pad, value, GamepadButton::DPadLeft, GamepadButton::DPadRight);
    else if (axis == GamepadAxis::LeftY)
        Stick(pad, value, GamepadButton::DPadUp, GamepadButton::DPadDown);
    else
        return;
    // Reached only for the left stick; the other axes press no button.
    MergeGamepads();
}

// Held buttons are dropped without an up bit or an event.
void Input::Reset() { State() = InputState{}; }
[[maybe_unused]] const bool inputResets = Engine::JoinReset([] { Input::Reset(); });

} // namespace engine
