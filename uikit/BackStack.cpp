/*
 * Keeps one static list of open panels, plus a single way back and a single menu action for the
 * scene, each stored with its owner's id rather than a pointer. Opened and the two scene setters
 * start the key listener, which turns input events into calls to Back and Menu. Those two and the
 * panel queries first drop panels whose owner no longer resolves, so the end of the list is the
 * top panel that still exists.
 */
#include "uikit/BackStack.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/device/Input.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace uikit {

namespace {

struct Entry {
    engine::ObjectId owner;
    BackStack::Action back;
};

struct State {
    std::vector<Entry> panels; // oldest first
    Entry scene;
    Entry menu;
};

State& Get()
{
    static State state;
    return state;
}

bool Alive(engine::ObjectId id) { return engine::Object::Resolve(id) != nullptr; }

// Covers the panels alone; the scene and menu entries stay stored, and their owners are checked
// when they are used.
void Prune()
{
    std::erase_if(Get().panels, [](const Entry& e) { return !Alive(e.owner); });
}

[[maybe_unused]] const bool resets = engine::Engine::JoinReset([] { Get() = State{}; });

} // namespace

void BackStack::Opened(const engine::Object* panel, Action back)
{
    if (!panel)
        return;
    ListenToKeys();
    // Removing an earlier entry first moves a reopened panel to the top with its new action,
    // instead of listing it twice.
    Closed(panel);
    Get().panels.push_back({panel->id(), std::move(back)});
}

void BackStack::Closed(const engine::Object* panel)
{
    if (!panel)
        return;
    const engine::ObjectId id = panel->id();
    std::erase_if(Get().panels, [id](const Entry& e) { return e.owner == id; });
}

void BackStack::SetSceneBack(const engine::Object* owner, Action back)
{
    ListenToKeys();
    Get().scene = owner ? Entry{owner->id(), std::move(back)} : Entry{};
}

void BackStack::SetSceneMenu(const engine::Object* owner, Action open)
{
    ListenToKeys();
    Get().menu = owner ? Entry{owner->id(), std::move(open)} : Entry{};
}

bool BackStack::Menu()
{
    if (anyOpen())
        return Back();
    const State& s = Get();
    if (!Alive(s.menu.owner) || !s.menu.back)
        return false;
    const Action open = s.menu.back; // a copy: opening may set another menu
    open();
    return true;
}

bool BackStack::Back()
{
    Prune();
    State& s = Get();
    // A copy: the action may open or close panels.
    Action action;
    if (!s.panels.empty())
        action = s.panels.back().back;
    else if (Alive(s.scene.owner))
        action = s.scene.back;
    else
        return false;
    // An empty action still counts as a step: true is returned, and for a panel the scene's way
    // back is not tried.
    if (action)
        action();
    return true;
}

bool BackStack::anyOpen()
{
    Prune();
    return !Get().panels.empty();
}

bool BackStack::IsTop(const engine::Object* panel)
{
    Prune();
    return panel && !Get().panels.empty() && Get().panels.back().owner == panel->id();
}

const engine::Object* BackStack::Top()
{
    Prune();
    return Get().panels.empty() ? nullptr : engine::Object::Resolve(Get().panels.back().owner);
}

void BackStack::ListenToKeys()
{
    [[maybe_unused]] static const engine::EventToken system = engine::Engine::AddSystem(engine::FramePhase::Early, [] {
        using engine::GamepadButton;
        // Events are handled in order, so two Escape presses in one frame go back twice, the
        // second from whatever the first left open.
        for (const engine::InputEvent& e : engine::Input::events())
            if (e.IsKey(engine::KeyCode::Escape, true) || e.IsPad(GamepadButton::B, true))
                Back();
            else if (e.IsPad(GamepadButton::Start, true))
                Menu();
    });
}

} // namespace uikit
