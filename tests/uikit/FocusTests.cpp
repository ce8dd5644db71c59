// The keyboard's focus: arrows go to the nearest control that way, Tab walks the controls in
// reading order, Enter presses the focused one as a tap would, a panel on top keeps the focus
// and gives it back when it closes, and what a player could not tap is never focused.

#include "support/EngineFixture.h"

#include "uikit/BackStack.h"
#include "uikit/Focus.h"
#include "uikit/Kit.h"

#include "engine/core/GameObject.h"
#include "engine/device/Input.h"
#include "engine/device/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/EventSystem.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace ui = uikit;
using engine::KeyCode;
using engine::Rect;

namespace {

class FocusTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        engine::Screen::Reset(); // 1080 x 1920
        engine::Input::Reset();
        engine::GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
        canvas = ui::Canvas("Canvas", {.scaleWithScreen = false});
        // A machine screen in miniature: a top bar, an info button under it, the bet and Spin.
        for (const auto& [name, r] : std::vector<std::pair<std::string, Rect>>{{"Back", {40, 1780, 120, 100}},
                                                                               {"Coins", {400, 1780, 280, 100}},
                                                                               {"Menu", {920, 1780, 120, 100}},
                                                                               {"Info", {880, 1500, 120, 100}},
                                                                               {"Minus", {40, 100, 160, 120}},
                                                                               {"Plus", {240, 100, 160, 120}},
                                                                               {"Spin", {700, 80, 300, 160}}})
            buttons[name] = ui::Button(canvas->transform(), name, ui::Frame::Pixels(r), name,
                                       [this, name = name] { ++clicks[name]; });
        ui::Focus::ListenToKeys();
        ui::BackStack::ListenToKeys();
        Step();
    }
    void TearDown() override
    {
        EngineTest::TearDown();
        engine::Input::Reset();
    }

    // Keys pressed and let go in one frame, in this order (modifiers first, then released last).
    static void Press(std::vector<KeyCode> keys)
    {
        engine::Input::BeginFrame();
        for (KeyCode k : keys)
            engine::Input::OnKeyEvent(k, true);
        for (auto it = keys.rbegin(); it != keys.rend(); ++it)
            engine::Input::OnKeyEvent(*it, false);
        Step();
        engine::Input::BeginFrame();
    }
    std::string Focused() const
    {
        engine::Selectable* c = ui::Focus::current();
        return c ? c->gameObject()->name() : "";
    }

    engine::Canvas* canvas = nullptr;
    std::map<std::string, engine::Button*> buttons;
    std::map<std::string, int> clicks;
};

TEST_F(FocusTest, ArrowsGoToTheNearestControlThatWay)
{
    ui::Focus::SetFirst(buttons["Spin"]);
    EXPECT_FALSE(ui::Focus::shown());
    // The first key only shows where the focus is.
    Press({KeyCode::LeftArrow});
    EXPECT_TRUE(ui::Focus::shown());
    EXPECT_EQ(Focused(), "Spin");

    const std::vector<std::pair<KeyCode, std::string>> path{
        {KeyCode::LeftArrow, "Plus"},  {KeyCode::LeftArrow, "Minus"},
        {KeyCode::LeftArrow, "Minus"}, // nothing further that way: it stays
        {KeyCode::UpArrow, "Back"},    {KeyCode::RightArrow, "Coins"},
        {KeyCode::DownArrow, "Plus"},  // in line below, not Info nearer off to the side
        {KeyCode::RightArrow, "Spin"}, {KeyCode::UpArrow, "Info"},
        {KeyCode::UpArrow, "Menu"},    {KeyCode::DownArrow, "Info"},
        {KeyCode::LeftArrow, "Coins"}, // across the gap to the row above, the only way left
        {KeyCode::DownArrow, "Plus"},
    };
    for (const auto& [key, expected] : path) {
        const std::string from = Focused();
        Press({key});
        EXPECT_EQ(Focused(), expected) << "from " << from;
    }
    // The ring stands round the focused control.
    const Rect ring = ui::Focus::ringRect();
    EXPECT_LT(ring.xMin(), 240);
    EXPECT_GT(ring.xMax(), 400);
    EXPECT_LT(ring.yMin(), 100);
    EXPECT_GT(ring.yMax(), 220);

    // A control never leads to the box around it: the tile is no step up from its own button.
    auto* tile = ui::Button(canvas->transform(), "Tile", ui::Frame::Pixels({100, 600, 800, 300}), "", nullptr);
    ui::Button(tile->transform(), "Play", ui::Frame::Pixels({560, 20, 200, 100}), "Play", nullptr);
    Step();
    Press({KeyCode::UpArrow});
    ASSERT_EQ(Focused(), "Tile");
    Press({KeyCode::Tab});
    ASSERT_EQ(Focused(), "Play");
    Press({KeyCode::UpArrow});
    EXPECT_EQ(Focused(), "Coins");
}

// A controller: the d-pad and the left stick move as the arrows do; A presses the focused
// control while it is held and clicks it at the release, as a finger would.
TEST_F(FocusTest, TheDPadAndStickMoveTheFocusAndAPressesAndHoldsTheFocusedControl)
{
    const auto pad = [](engine::GamepadButton b, bool down) {
        engine::Input::BeginFrame();
        engine::Input::OnGamepadButton(0, b, down);
        Step();
    };
    const auto stick = [](float x) {
        engine::Input::BeginFrame();
        engine::Input::OnGamepadAxis(0, engine::GamepadAxis::LeftX, x);
        Step();
    };
    ui::Focus::SetFirst(buttons["Spin"]);
    int downs = 0, ups = 0;
    auto* trigger = buttons["Plus"]->gameObject()->AddComponent<engine::EventTrigger>();
    trigger->onPointerDown.Subscribe(trigger, [&](const engine::PointerEventData&) { ++downs; });
    trigger->onPointerUp.Subscribe(trigger, [&](const engine::PointerEventData&) { ++ups; });

    pad(engine::GamepadButton::DPadLeft, true); // shows the ring on Spin
    pad(engine::GamepadButton::DPadLeft, false);
    pad(engine::GamepadButton::DPadLeft, true);
    pad(engine::GamepadButton::DPadLeft, false);
    EXPECT_EQ(Focused(), "Plus");
    stick(-0.9f);
    EXPECT_EQ(Focused(), "Minus") << "the stick pushed left";
    stick(0);
    stick(0.9f);
    EXPECT_EQ(Focused(), "Plus");
    stick(0);

    pad(engine::GamepadButton::A, true);
    EXPECT_EQ(downs, 1) << "held: pressed";
    EXPECT_EQ(clicks["Plus"], 0) << "no click before the release";
    for (int i = 0; i < 30; ++i)
        pad(engine::GamepadButton::A, true); // still held
    EXPECT_EQ(downs, 1);
    pad(engine::GamepadButton::A, false);
    EXPECT_EQ(ups, 1);
    EXPECT_EQ(clicks["Plus"], 1);
    pad(engine::GamepadButton::A, false); // a release never pressed does nothing
    EXPECT_EQ(clicks["Plus"], 1);
}

TEST_F(FocusTest, TabWalksTheControlsInReadingOrderAndWraps)
{
    Press({KeyCode::Tab});
    EXPECT_EQ(Focused(), "Back"); // no first focus named: the first in reading order
    std::vector<std::string> seen;
    for (int i = 0; i < 7; ++i) {
        Press({KeyCode::Tab});
        seen.push_back(Focused());
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"Coins", "Menu", "Info", "Minus", "Plus", "Spin", "Back"}));
    Press({KeyCode::LeftShift, KeyCode::Tab});
    EXPECT_EQ(Focused(), "Spin");
}

TEST_F(FocusTest, EnterPressesTheFocusedControlAsATapWould)
{
    ui::Focus::SetFirst(buttons["Spin"]);
    int downs = 0, ups = 0;
    auto* trigger = buttons["Spin"]->gameObject()->AddComponent<engine::EventTrigger>();
    trigger->onPointerDown.Subscribe([&](const engine::PointerEventData&) { ++downs; });
    trigger->onPointerUp.Subscribe([&](const engine::PointerEventData&) { ++ups; });

    Press({KeyCode::Return}); // Enter acts at once, with the ring hidden too
    Press({KeyCode::KeypadEnter});
    EXPECT_EQ(clicks["Spin"], 2);
    EXPECT_EQ(downs, 2);
    EXPECT_EQ(ups, 2);
    Press({KeyCode::LeftAlt, KeyCode::Return}); // the window's (full screen), not a press
    EXPECT_EQ(clicks["Spin"], 2);

    // Switched off for a moment (the reels turning), it keeps the focus but is not pressed.
    buttons["Spin"]->interactable(false);
    Step();
    Press({KeyCode::Return});
    EXPECT_EQ(Focused(), "Spin");
    EXPECT_EQ(clicks["Spin"], 2);
    // Arrows still leave it.
    Press({KeyCode::LeftArrow});
    EXPECT_EQ(Focused(), "Plus");

    // A toggle flips as under a tap.
    auto* sound = ui::Toggle(canvas->transform(), "Sound", ui::Frame::Pixels({40, 1400, 300, 80}), "Sound", false, nullptr);
    Step();
    Press({KeyCode::UpArrow});
    ASSERT_EQ(Focused(), "Sound");
    Press({KeyCode::Return});
    EXPECT_TRUE(sound->isOn());
}

TEST_F(FocusTest, APanelOnTopHoldsTheFocusAndGivesItBackWhenItCloses)
{
    auto* panel = ui::Modal(canvas->transform(), "Paytable", ui::Frame::At(ui::anchors::Center, {800, 900}));
    panel->back = [panel] { panel->Close(); };
    ui::Button(panel->board(), "Close", ui::Frame::At(ui::anchors::Bottom, {300, 100}, {0, 60}), "Close",
               [panel] { panel->Close(); });
    ui::Button(panel->board(), "Next", ui::Frame::At(ui::anchors::Top, {300, 100}, {0, -60}), "Next", nullptr);
    buttons["Info"]->onClick.Subscribe([panel] { panel->Open(); });
    ui::Focus::SetFirst(buttons["Spin"]);

    Press({KeyCode::UpArrow});
    Press({KeyCode::UpArrow});
    ASSERT_EQ(Focused(), "Info");
    Press({KeyCode::Return});
    Frames(30);
    // Behind the backdrop nothing can be reached; inside, reading order starts at the top.
    EXPECT_EQ(Focused(), "Next");
    for (KeyCode away : {KeyCode::LeftArrow, KeyCode::RightArrow, KeyCode::UpArrow}) {
        Press({away});
        EXPECT_EQ(Focused(), "Next");
    }
    Press({KeyCode::DownArrow});
    EXPECT_EQ(Focused(), "Close");
    std::vector<std::string> walk;
    for (int i = 0; i < 3; ++i) {
        Press({KeyCode::Tab});
        walk.push_back(Focused());
    }
    EXPECT_EQ(walk, (std::vector<std::string>{"Next", "Close", "Next"}));

    Press({KeyCode::Escape});
    Frames(30);
    EXPECT_FALSE(panel->isOpen());
    EXPECT_EQ(Focused(), "Info"); // the control that opened it

    // A panel without a backdrop keeps the focus inside it all the same.
    auto* sheet = ui::Box("Sheet", canvas->transform(), ui::Frame::Pixels({300, 700, 500, 300}));
    ui::Button(sheet, "Yes", ui::Frame::Pixels({20, 20, 200, 100}), "Yes", nullptr);
    ui::Button(sheet, "No", ui::Frame::Pixels({280, 20, 200, 100}), "No", nullptr);
    ui::BackStack::Opened(sheet->gameObject(), nullptr);
    Step();
    std::vector<std::string> reachable;
    for (engine::Selectable* c : ui::Focus::Reachable())
        reachable.push_back(c->gameObject()->name());
    EXPECT_EQ(reachable, (std::vector<std::string>{"Yes", "No"}));
    EXPECT_EQ(Focused(), "Yes");
}

TEST_F(FocusTest, WhatAPlayerCouldNotTapIsNeverFocused)
{
    // Something drawn over Coins takes its taps; Menu is hidden; Info is switched off.
    ui::ColorBox(canvas->transform(), "Cover", ui::Frame::Pixels({380, 1760, 320, 140}), engine::Color::black());
    buttons["Menu"]->gameObject()->SetActive(false);
    buttons["Info"]->interactable(false);
    Step();
    Press({KeyCode::Tab});
    std::vector<std::string> seen{Focused()};
    for (int i = 0; i < 3; ++i) {
        Press({KeyCode::Tab});
        seen.push_back(Focused());
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"Back", "Minus", "Plus", "Spin"}));
    Press({KeyCode::DownArrow});
    EXPECT_EQ(Focused(), "Spin"); // nothing below

    // The focused control goes: the focus falls back to the last one that is still there.
    buttons["Spin"]->gameObject()->SetActive(false);
    Step();
    EXPECT_EQ(Focused(), "Plus");
}

TEST_F(FocusTest, ThePointerHidesTheRingAndTheNextKeyShowsItWhereItWas)
{
    ui::Focus::SetFirst(buttons["Spin"]);
    Press({KeyCode::LeftArrow});
    Press({KeyCode::LeftArrow});
    ASSERT_EQ(Focused(), "Plus");
    ASSERT_GT(ui::Focus::ringRect().width, 0);

    engine::Input::BeginFrame();
    engine::Input::OnPointerMove(5, 5); // on nothing
    engine::Input::OnPointerButton(0, true);
    engine::Input::OnPointerButton(0, false);
    Step();
    EXPECT_FALSE(ui::Focus::shown());
    EXPECT_EQ(ui::Focus::ringRect().width, 0);

    Press({KeyCode::RightArrow});
    EXPECT_TRUE(ui::Focus::shown());
    EXPECT_EQ(Focused(), "Plus"); // shown again, not moved
}

TEST_F(FocusTest, AFocusedSliderTakesTheArrowsAlongItUntilItsEnd)
{
    auto* volume = ui::Slider(canvas->transform(), "Volume", ui::Frame::Pixels({40, 400, 400, 60}), 0, 1, 0.8f, nullptr);
    buttons["Minus"]->gameObject()->SetActive(false);
    buttons["Plus"]->gameObject()->SetActive(false);
    ui::Focus::SetFirst(volume);
    Step();
    Press({KeyCode::RightArrow});
    ASSERT_EQ(Focused(), "Volume");
    Press({KeyCode::RightArrow});
    EXPECT_NEAR(volume->value(), 0.9f, 1e-4f);
    Press({KeyCode::Return}); // Enter leaves the value as it is
    EXPECT_NEAR(volume->value(), 0.9f, 1e-4f);
    Press({KeyCode::RightArrow});
    EXPECT_NEAR(volume->value(), 1.0f, 1e-4f);
    Press({KeyCode::RightArrow}); // at its end the focus moves on
    EXPECT_EQ(Focused(), "Spin");
    Press({KeyCode::LeftArrow});
    Press({KeyCode::LeftArrow});
    EXPECT_EQ(Focused(), "Volume");
    EXPECT_NEAR(volume->value(), 0.9f, 1e-4f);
}

TEST_F(FocusTest, TheRingDrawsOverTheFocusedControlWhateverCanvasHoldsIt)
{
    // A platform sheet's canvas sorts above nearly everything.
    auto* sheet = ui::Canvas("Sheet", {.sortingOrder = 32200, .scaleWithScreen = false});
    auto* pay = ui::Button(sheet->transform(), "Pay", ui::Frame::Pixels({300, 900, 400, 120}), "Pay", nullptr);
    ui::Focus::SetFirst(pay);
    Step();
    Press({KeyCode::Tab});
    ASSERT_EQ(Focused(), "Pay");
    const auto& entries = engine::Canvas::DrawOrder().entries;
    ASSERT_FALSE(entries.empty());
    const engine::Graphic* last = entries.back().graphic.get();
    ASSERT_TRUE(last);
    EXPECT_EQ(last->gameObject()->name(), "Line") << "drawn last: over the sheet";
    EXPECT_EQ(last->transform()->parent()->gameObject()->name(), "Ring");
}

TEST_F(FocusTest, ABetStepperTurnsLeftAndRightIntoItsButtonsTaps)
{
    auto* less = ui::Button(canvas->transform(), "Less", ui::Frame::Pixels({40, 600, 100, 100}), "-",
                            [this] { ++clicks["Less"]; });
    auto* more = ui::Button(canvas->transform(), "More", ui::Frame::Pixels({380, 600, 100, 100}), "+",
                            [this] { ++clicks["More"]; });
    auto* bet = ui::Panel(canvas->transform(), "Bet", ui::Frame::Pixels({160, 600, 200, 100}));
    auto* stepper = bet->gameObject()->AddComponentWith<ui::Stepper>([&](ui::Stepper& s) {
        s.less = less;
        s.more = more;
    });
    ui::Focus::SetFirst(stepper);
    Step();
    Press({KeyCode::RightArrow});
    ASSERT_EQ(Focused(), "Bet");
    Press({KeyCode::RightArrow});
    Press({KeyCode::RightArrow});
    Press({KeyCode::LeftArrow});
    EXPECT_EQ(clicks["More"], 2);
    EXPECT_EQ(clicks["Less"], 1);
    EXPECT_EQ(Focused(), "Bet");
    Press({KeyCode::Return});
    EXPECT_EQ(clicks["More"] + clicks["Less"], 3);

    // At the lowest bet its button is greyed: Left moves the focus on instead.
    less->interactable(false);
    Step();
    Press({KeyCode::LeftArrow});
    EXPECT_EQ(clicks["Less"], 1);
    EXPECT_EQ(Focused(), "Minus");
}

} // namespace
