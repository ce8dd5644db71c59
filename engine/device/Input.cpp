#include "engine/device/Input.h"

#include "engine/core/Engine.h"

#include <bitset>

namespace engine {

namespace {

constexpr std::size_t KeyCount = static_cast<std::size_t>(KeyCode::Count);

// Keys, then the mouse buttons after them, so both share one press/release rule.
constexpr std::size_t SlotCount = KeyCount + Input::MouseButtonCount;

struct InputState {
    std::bitset<SlotCount> held, down, up;
    Vector2 mousePosition;
    Vector2 scrollDelta;
    std::string text;
    std::vector<InputEvent> events;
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

void Change(std::size_t slot, bool down, InputEvent::Kind kind, KeyCode key, int button)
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
    event.down = down;
    event.position = s.mousePosition;
    s.events.push_back(event);
}

} // namespace

bool Input::GetKey(KeyCode key) { return IsKey(key) && State().held[KeySlot(key)]; }
bool Input::GetKeyDown(KeyCode key) { return IsKey(key) && State().down[KeySlot(key)]; }
bool Input::GetKeyUp(KeyCode key) { return IsKey(key) && State().up[KeySlot(key)]; }

bool Input::anyKey() { return State().held.any(); }
bool Input::anyKeyDown() { return State().down.any(); }

Vector2 Input::mousePosition() { return State().mousePosition; }
bool Input::GetMouseButton(int button) { return IsButton(button) && State().held[ButtonSlot(button)]; }
bool Input::GetMouseButtonDown(int button) { return IsButton(button) && State().down[ButtonSlot(button)]; }
bool Input::GetMouseButtonUp(int button) { return IsButton(button) && State().up[ButtonSlot(button)]; }
Vector2 Input::mouseScrollDelta() { return State().scrollDelta; }
const std::string& Input::inputString() { return State().text; }
const std::vector<InputEvent>& Input::events() { return State().events; }

void Input::BeginFrame()
{
    auto& s = State();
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

void Input::Reset() { State() = InputState{}; }
[[maybe_unused]] const bool inputResets = Engine::JoinReset([] { Input::Reset(); });

} // namespace engine
