/*
 * Drives the engine's Input through simulated frames: BeginFrame opens a frame, the On... calls
 * feed it keys, pointer, scroll, text and controllers, and the queries and events() are then
 * checked. What lasts one frame (down, up, scroll, text, events) is told apart from what stays
 * until changed (held buttons, pointer position, stick direction). Input is reached through static
 * calls, so its state is shared by the tests and the fixture resets it around each of them. Within
 * a test the order of calls matters, as later checks build on what earlier frames left held.
 */
#include "engine/device/Input.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

class InputTest : public ::testing::Test {
protected:
    // Without this a key left held by one test would read as held in the next, and its press there
    // would count as a repeat.
    void SetUp() override { Input::Reset(); }
    void TearDown() override { Input::Reset(); }

    // The three answers for one key or button, compared as a whole so that a wrong flag beside a
    // right one still fails. The order is down, held, up: {true, false, true} is a press and
    // release within one frame.
    struct Seen {
        bool down, held, up;
        bool operator==(const Seen&) const = default;
    };
    static Seen Key(KeyCode key) { return {Input::GetKeyDown(key), Input::GetKey(key), Input::GetKeyUp(key)}; }
    static Seen Button(int b) { return {Input::GetMouseButtonDown(b), Input::GetMouseButton(b), Input::GetMouseButtonUp(b)}; }
};

} // namespace

TEST_F(InputTest, KeyIsDownForOneFrameHeldUntilReleasedThenUpForOneFrame)
{
    Input::BeginFrame();
    Input::OnKeyEvent(KeyCode::Escape, true);
    EXPECT_EQ(Key(KeyCode::Escape), (Seen{true, true, false}));
    EXPECT_TRUE(Input::anyKeyDown());

    // The new frame ends "down" but not "held": only a release event clears that.
    Input::BeginFrame();
    Input::OnKeyEvent(KeyCode::Escape, true); // key repeat is not a new press
    EXPECT_EQ(Key(KeyCode::Escape), (Seen{false, true, false}));
    EXPECT_TRUE(Input::anyKey());
    EXPECT_FALSE(Input::anyKeyDown());

    Input::BeginFrame();
    Input::OnKeyEvent(KeyCode::Escape, false);
    EXPECT_EQ(Key(KeyCode::Escape), (Seen{false, false, true}));

    Input::BeginFrame();
    EXPECT_EQ(Key(KeyCode::Escape), (Seen{false, false, false}));
    EXPECT_FALSE(Input::anyKey());
    EXPECT_EQ(Key(KeyCode::A), (Seen{false, false, false})) << "other keys untouched";
}

TEST_F(InputTest, PressAndReleaseInOneFrameReportsBoth)
{
    Input::BeginFrame();
    Input::OnKeyEvent(KeyCode::BackQuote, true);
    Input::OnKeyEvent(KeyCode::BackQuote, false);
    // Both edges are reported though the key is no longer held, so code that asks once a frame
    // does not miss a quick tap.
    EXPECT_EQ(Key(KeyCode::BackQuote), (Seen{true, false, true}));

    Input::BeginFrame();
    Input::OnKeyEvent(KeyCode::F12, false); // a release never seen pressed
    EXPECT_EQ(Key(KeyCode::F12), (Seen{false, false, false}));
    // The ignored release leaves no event, and BeginFrame has dropped the two from the frame
    // before.
    EXPECT_TRUE(Input::events().empty());
}

TEST_F(InputTest, EventsKeepEveryPressAndReleaseOfTheFrameInOrderWithThePointersPlace)
{
    Input::BeginFrame();
    Input::OnKeyEvent(KeyCode::Space, true);
    Input::OnKeyEvent(KeyCode::Space, true); // key repeat
    Input::OnPointerMove(10, 20);
    Input::OnPointerButton(0, true);
    Input::OnKeyEvent(KeyCode::Space, false);
    Input::OnPointerMove(30, 40);
    Input::OnPointerButton(0, false);
    Input::OnPointerButton(0, true);
    const auto& events = Input::events();
    // Eight calls make five events: the repeat and the two moves add none. What is left is Space
    // down, button down, Space up, button up, button down.
    ASSERT_EQ(events.size(), 5u);
    EXPECT_TRUE(events[0].IsKey(KeyCode::Space, true));
    EXPECT_EQ(events[1].kind, InputEvent::Kind::MouseButton);
    EXPECT_TRUE(events[1].down);
    // The position is the one at the moment of the press; the later move to (30, 40) must not
    // change it.
    EXPECT_EQ(events[1].position, Vector2(10, 20));
    EXPECT_TRUE(events[2].IsKey(KeyCode::Space, false));
    EXPECT_FALSE(events[3].down);
    EXPECT_EQ(events[3].position, Vector2(30, 40));
    EXPECT_TRUE(events[4].down);
    EXPECT_TRUE(Input::GetMouseButton(0));

    Input::BeginFrame();
    EXPECT_TRUE(Input::events().empty());
}

TEST_F(InputTest, InvalidKeysAndButtonsAreIgnored)
{
    Input::BeginFrame();
    // Values on both sides of the valid range: the enum's None and Count, a negative cast, and
    // buttons just outside the 0 to 2 that the other tests press.
    Input::OnKeyEvent(KeyCode::None, true);
    Input::OnKeyEvent(KeyCode::Count, true);
    Input::OnKeyEvent(static_cast<KeyCode>(-5), true);
    Input::OnPointerButton(3, true);
    Input::OnPointerButton(-1, true);
    EXPECT_FALSE(Input::anyKeyDown());
    EXPECT_FALSE(Input::GetKey(KeyCode::None));
    EXPECT_FALSE(Input::GetMouseButton(3));
    EXPECT_FALSE(Input::GetMouseButtonDown(-1));
}

TEST_F(InputTest, MouseButtonsPositionScrollAndTextFollowTheFrame)
{
    Input::BeginFrame();
    Input::OnPointerMove(10, 20);
    Input::OnPointerButton(0, true);
    Input::OnPointerButton(2, true);
    Input::OnScroll(0, 1);
    // Scrolling within a frame adds up per axis: 0 + 0.5 = 0.5 and 1 + 2 = 3. Text is likewise
    // appended in order.
    Input::OnScroll(0.5f, 2);
    Input::OnTextInput("ab");
    Input::OnTextInput("ü");
    EXPECT_EQ(Input::mousePosition(), Vector2(10, 20));
    EXPECT_EQ(Button(0), (Seen{true, true, false}));
    EXPECT_EQ(Button(1), (Seen{false, false, false}));
    EXPECT_EQ(Button(2), (Seen{true, true, false}));
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::A)) << "buttons and keys are apart";
    EXPECT_EQ(Input::mouseScrollDelta(), Vector2(0.5f, 3));
    EXPECT_EQ(Input::inputString(), "abü");

    Input::BeginFrame();
    // Only button 0 is let go. Button 2 gets no event in this frame and so stays held without
    // being down again.
    Input::OnPointerButton(0, false);
    EXPECT_EQ(Input::mousePosition(), Vector2(10, 20)) << "the pointer stays where it was";
    EXPECT_EQ(Button(0), (Seen{false, false, true}));
    EXPECT_EQ(Button(2), (Seen{false, true, false}));
    // Scroll and text belong to a single frame, unlike the pointer's position.
    EXPECT_EQ(Input::mouseScrollDelta(), Vector2(0, 0));
    EXPECT_EQ(Input::inputString(), "");

    // Reset also clears what BeginFrame keeps: button 2 is still held here and the pointer is
    // still at (10, 20).
    Input::Reset();
    EXPECT_FALSE(Input::GetMouseButton(2));
    EXPECT_EQ(Input::mousePosition(), Vector2(0, 0));
}

TEST_F(InputTest, ControllersActAsOneAndOneThatGoesAwayReleasesWhatItHeld)
{
    // Same order of flags as the fixture's Key and Button.
    const auto pad = [](GamepadButton b) {
        return Seen{Input::GetGamepadButtonDown(b), Input::GetGamepadButton(b), Input::GetGamepadButtonUp(b)};
    };
    Input::BeginFrame();
    Input::OnGamepadAdded(3);
    Input::OnGamepadAdded(7);
    EXPECT_EQ(Input::gamepadCount(), 2);
    Input::OnGamepadButton(3, GamepadButton::A, true);
    Input::OnGamepadButton(7, GamepadButton::A, true); // the second controller: no new press
    EXPECT_EQ(pad(GamepadButton::A), (Seen{true, true, false}));
    EXPECT_TRUE(Input::anyKey()) << "a held controller button keeps frames coming as a key does";
    // The event list follows the merged state, so two controllers pressing A give one event.
    ASSERT_EQ(Input::events().size(), 1u);
    EXPECT_TRUE(Input::events()[0].IsPad(GamepadButton::A, true));

    Input::BeginFrame();
    Input::OnGamepadButton(3, GamepadButton::A, false);
    EXPECT_EQ(pad(GamepadButton::A), (Seen{false, true, false})) << "still held on the other";
    // Removing a controller counts as letting go of its buttons. Controller 3 has already released
    // A, so nothing holds it any more and the release shows in this same frame.
    Input::OnGamepadRemoved(7); // unplugged while holding A
    EXPECT_EQ(pad(GamepadButton::A), (Seen{false, false, true}));
    EXPECT_EQ(Input::gamepadCount(), 1);

    Input::BeginFrame();
    Input::OnGamepadButton(3, GamepadButton::Count, true); // unknown: ignored
    Input::OnGamepadRemoved(42);                           // never seen
    EXPECT_TRUE(Input::events().empty());
    EXPECT_FALSE(Input::anyKey());
}

TEST_F(InputTest, TheLeftStickPressesTheDPadPastHalfWayAndLetsGoUnderAThird)
{
    // One axis value and the directions expected to be held after it. The rows run in order on one
    // controller and carry their state over, so a row can't be moved or dropped alone.
    struct Step {
        GamepadAxis axis;
        float value;
        bool left, right, up, down;
    };
    // The gap between pressing and letting go keeps a stick near the limit from flickering: 0.4
    // does not press in the first row but still holds in the third. The LeftY rows expect right as
    // well, because LeftX stays at 0.9.
    const Step steps[] = {
        {GamepadAxis::LeftX, 0.4f, false, false, false, false},  // resting near the middle
        {GamepadAxis::LeftX, 0.6f, false, true, false, false},   // past half way
        {GamepadAxis::LeftX, 0.4f, false, true, false, false},   // still held above a third
        {GamepadAxis::LeftX, 0.3f, false, false, false, false},  // let go
        {GamepadAxis::LeftX, -0.9f, true, false, false, false},
        {GamepadAxis::LeftX, 0.9f, false, true, false, false},   // straight across
        {GamepadAxis::LeftY, -0.8f, false, true, true, false},   // up (y grows downwards)
        {GamepadAxis::LeftY, 5.0f, false, true, false, true},    // out of range: clamped
        {GamepadAxis::RightX, 1.0f, false, true, false, true},   // the right stick moves no focus
    };
    Input::OnGamepadAdded(1);
    for (const Step& s : steps) {
        Input::BeginFrame();
        Input::OnGamepadAxis(1, s.axis, s.value);
        EXPECT_EQ(Input::GetGamepadButton(GamepadButton::DPadLeft), s.left) << s.value;
        EXPECT_EQ(Input::GetGamepadButton(GamepadButton::DPadRight), s.right) << s.value;
        EXPECT_EQ(Input::GetGamepadButton(GamepadButton::DPadUp), s.up) << s.value;
        EXPECT_EQ(Input::GetGamepadButton(GamepadButton::DPadDown), s.down) << s.value;
    }
    // The value 5 sent above is stored as 1.
    EXPECT_FLOAT_EQ(Input::GetGamepadAxis(GamepadAxis::LeftY), 1.0f);
    EXPECT_FLOAT_EQ(Input::GetGamepadAxis(GamepadAxis::RightX), 1.0f);

    // The d-pad and the stick pressing the same way are one press.
    Input::BeginFrame();
    // LeftX is still 0.9 from the steps, so the stick already holds right and the button adds no
    // new press.
    Input::OnGamepadButton(1, GamepadButton::DPadRight, true);
    EXPECT_FALSE(Input::GetGamepadButtonDown(GamepadButton::DPadRight));
    // Centring the stick gives up only the stick's own hold.
    Input::OnGamepadAxis(1, GamepadAxis::LeftX, 0.0f);
    EXPECT_TRUE(Input::GetGamepadButton(GamepadButton::DPadRight)) << "the d-pad still holds it";
}
