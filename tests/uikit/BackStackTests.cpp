// Escape (or B) goes back one step at a time: the newest open panel first, a panel that must be
// answered stops it, and with nothing open the scene's own way back runs.

#include "support/EngineFixture.h"

#include "uikit/BackStack.h"
#include "uikit/Kit.h"

#include "engine/core/GameObject.h"
#include "engine/device/Input.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Drives the static uikit::BackStack with simulated keys and gamepad buttons and records in seen
// which actions ran, in order. Panel registers a game object whose action logs its name and then
// takes its own entry off the stack; the tests mix such panels with a scene's back and menu
// actions and with a real Modal. Events are fed after BeginFrame and take effect in the Step that
// follows, so a test checks seen only after a helper has stepped the engine.
class BackStackTest : public EngineTest {
protected:
    void TearDown() override
    {
        // Input is static, so a key or button left down here would carry into the next test.
        engine::Input::Reset();
        EngineTest::TearDown();
    }
    static void Escape()
    {
        engine::Input::BeginFrame();
        engine::Input::OnKeyEvent(engine::KeyCode::Escape, true);
        engine::Input::OnKeyEvent(engine::KeyCode::Escape, false);
        Step();
        engine::Input::BeginFrame();
    }
    engine::GameObject* Panel(const std::string& name)
    {
        auto* o = engine::GameObject::Create(name);
        uikit::BackStack::Opened(o, [this, name, o] {
            seen.push_back(name);
            uikit::BackStack::Closed(o);
        });
        return o;
    }
    std::vector<std::string> seen;
};

TEST_F(BackStackTest, EachEscapeClosesTheNewestOpenPanelThenTheSceneGoesBack)
{
    auto* scene = engine::GameObject::Create("Machine");
    uikit::BackStack::SetSceneBack(scene, [this] { seen.push_back("scene"); });
    Panel("store");
    auto* paytable = Panel("paytable");
    Panel("sheet");
    // Opening a panel that is already on the stack moves it and replaces its action: store,
    // paytable, sheet becomes store, sheet, paytable. Had the old entry stayed, "paytable" would
    // turn up between "sheet" and "store" below.
    uikit::BackStack::Opened(paytable, [this] { seen.push_back("paytable again"); }); // on top again
    EXPECT_TRUE(uikit::BackStack::IsTop(paytable));

    Escape();
    EXPECT_EQ(seen, (std::vector<std::string>{"paytable again"}));
    // The replacement action only logs, so the entry has to be taken off by hand before Escape can
    // reach the sheet.
    uikit::BackStack::Closed(paytable);
    Escape();
    Escape();
    EXPECT_EQ(seen, (std::vector<std::string>{"paytable again", "sheet", "store"}));
    EXPECT_FALSE(uikit::BackStack::anyOpen());
    Escape();
    EXPECT_EQ(seen.back(), "scene");

    // A panel freed while open is skipped; with the scene's owner gone nothing happens.
    engine::Object::Destroy(Panel("gone"));
    engine::Object::Destroy(scene);
    Step();
    seen.clear();
    EXPECT_FALSE(uikit::BackStack::Back());
    EXPECT_TRUE(seen.empty());
}

TEST_F(BackStackTest, AModalPanelWithoutABackActionMustBeAnsweredAndHoldsEscapeThere)
{
    auto* canvas = uikit::Canvas("Canvas")->transform();
    auto* store = Panel("store");
    auto* form = uikit::Modal(canvas, "Form", uikit::Frame::At(uikit::anchors::Center, {400, 400}));
    // Open puts the form on the stack by itself, above the store; its back action is still unset
    // here.
    form->Open();
    Escape();
    EXPECT_TRUE(seen.empty()) << "the store behind the form stays";
    EXPECT_TRUE(form->isOpen());

    int cancels = 0;
    form->back = [&cancels, form] {
        ++cancels;
        form->Close();
    };
    Escape();
    EXPECT_EQ(cancels, 1);
    EXPECT_FALSE(form->isOpen());
    EXPECT_TRUE(uikit::BackStack::IsTop(store));
}

} // namespace

TEST_F(BackStackTest, AControllersBGoesBackAndStartOpensTheMenuOrClosesTheTopPanel)
{
    // Press and release get a frame each, unlike Escape above, which puts both into one.
    const auto pad = [](engine::GamepadButton b) {
        engine::Input::BeginFrame();
        engine::Input::OnGamepadButton(0, b, true);
        Step();
        engine::Input::BeginFrame();
        engine::Input::OnGamepadButton(0, b, false);
        Step();
    };
    auto* scene = engine::GameObject::Create("Lobby");
    uikit::BackStack::SetSceneBack(scene, [this] { seen.push_back("scene"); });
    uikit::BackStack::SetSceneMenu(scene, [this] { Panel("menu"); });

    pad(engine::GamepadButton::Start);
    EXPECT_TRUE(uikit::BackStack::anyOpen()) << "Start opened the menu";
    pad(engine::GamepadButton::Start);
    EXPECT_EQ(seen, (std::vector<std::string>{"menu"})) << "and closed it again";
    Panel("store");
    pad(engine::GamepadButton::B);
    // The first B closes the store; the second finds no panel and runs the scene's action.
    pad(engine::GamepadButton::B);
    EXPECT_EQ(seen, (std::vector<std::string>{"menu", "store", "scene"}));

    engine::Object::Destroy(scene);
    Step();
    EXPECT_FALSE(uikit::BackStack::Menu()) << "the menu's owner is gone";
}
