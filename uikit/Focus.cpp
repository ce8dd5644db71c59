#include "uikit/Focus.h"

#include "uikit/BackStack.h"
#include "uikit/DrawnSprite.h"
#include "uikit/Widgets.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/device/Input.h"
#include "engine/device/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <string>

namespace uikit {

using engine::MoveDirection;
using engine::Rect;
using engine::Selectable;
using engine::Vector2;

namespace {

constexpr std::size_t TrailLength = 16;

struct State {
    std::vector<engine::Ref<Selectable>> trail; // focused controls, newest last
    engine::Ref<Selectable> first;
    bool shown = false;
    engine::Ref<engine::GameObject> overlay;
    engine::Ref<engine::RectTransform> ring;
    engine::Ref<Selectable> ringOn; // the control the ring was last drawn round
    Rect ringAt;
    int ringLine = 0; // the line's width the ring's sprites were drawn for
    // A controller's A held on a control: where its press went down.
    engine::Ref<Selectable> held;
    Vector2 heldAt;
};

State& Get()
{
    static State state;
    return state;
}

[[maybe_unused]] const bool resets = engine::Engine::JoinReset([] { Get() = State{}; });

// The control's box on the screen (screen pixels: the world space of root canvases).
Rect ScreenRect(const Selectable* control)
{
    const auto* rect = dynamic_cast<const engine::RectTransform*>(control->transform());
    if (!rect) {
        const engine::Vector3 p = control->transform()->position();
        return {p.x, p.y, 0, 0};
    }
    const auto corners = rect->GetWorldCorners();
    float x0 = corners[0].x, x1 = x0, y0 = corners[0].y, y1 = y0;
    for (const auto& c : corners) {
        x0 = std::min(x0, c.x);
        x1 = std::max(x1, c.x);
        y0 = std::min(y0, c.y);
        y1 = std::max(y1, c.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

bool Inside(const engine::GameObject* object, const engine::GameObject* root)
{
    for (const engine::Transform* t = object->transform(); t; t = t->parent())
        if (t->gameObject() == root)
            return true;
    return false;
}

// Whether a tap at the control's middle would land on it: nothing drawn over it takes the pointer.
bool Uncovered(const Selectable* control)
{
    engine::EventSystem* events = engine::EventSystem::current();
    if (!events)
        return true;
    const auto hits = events->RaycastAll(ScreenRect(control).center());
    return !hits.empty() && Inside(hits.front().gameObject, control->gameObject());
}

// The object of the open panel on top, or null.
const engine::GameObject* PanelOnTop()
{
    const engine::Object* top = BackStack::Top();
    if (const auto* object = dynamic_cast<const engine::GameObject*>(top))
        return object;
    if (const auto* component = dynamic_cast<const engine::Component*>(top))
        return component->gameObject();
    return nullptr;
}

bool Live(const Selectable* control) { return control && control->isActiveAndEnabled() && !control->destroyRequested(); }

// Rows from the top, each left to right; a control belongs to a row when its middle lies within
// half the height of the row's first control.
void SortInReadingOrder(std::vector<Selectable*>& controls)
{
    std::vector<std::pair<Selectable*, Rect>> boxes;
    for (Selectable* c : controls)
        boxes.emplace_back(c, ScreenRect(c));
    std::stable_sort(boxes.begin(), boxes.end(),
                     [](const auto& a, const auto& b) { return a.second.center().y > b.second.center().y; });
    controls.clear();
    for (std::size_t i = 0; i < boxes.size();) {
        const Rect& lead = boxes[i].second;
        std::size_t end = i + 1;
        while (end < boxes.size() && lead.center().y - boxes[end].second.center().y <= lead.height / 2)
            ++end;
        std::stable_sort(boxes.begin() + static_cast<std::ptrdiff_t>(i), boxes.begin() + static_cast<std::ptrdiff_t>(end),
                         [](const auto& a, const auto& b) { return a.second.center().x < b.second.center().x; });
        for (; i < end; ++i)
            controls.push_back(boxes[i].first);
    }
}

// How far `to` lies from `from` in `direction`, or nullopt when it does not lie that way (its
// edges must both lie beyond ours, so a box never leads to one around it or inside it): the gap
// between the boxes along the direction, plus three times the gap across it. Boxes in the same
// row (or column) come first, then those within 45 degrees of the direction, then the rest, so
// Right goes along the row rather than to a wide box below, and Down to the control below
// rather than to a nearer one off to the side.
struct Way {
    float distance;
    int rank; // 2 in the same row or column, 1 ahead within 45 degrees, 0 further off
};
std::optional<Way> Towards(const Rect& from, const Rect& to, MoveDirection direction)
{
    const bool horizontal = direction == MoveDirection::Left || direction == MoveDirection::Right;
    const bool forward = direction == MoveDirection::Right || direction == MoveDirection::Up;
    const float sign = forward ? 1.0f : -1.0f;
    const Vector2 a = from.center(), b = to.center();
    const float along = (horizontal ? b.x - a.x : b.y - a.y) * sign;
    // Its middle, its near edge and its far edge beyond ours.
    const float farFrom = horizontal ? (forward ? from.xMax() : -from.xMin()) : (forward ? from.yMax() : -from.yMin());
    const float farTo = horizontal ? (forward ? to.xMax() : -to.xMin()) : (forward ? to.yMax() : -to.yMin());
    const float nearFrom = horizontal ? (forward ? from.xMin() : -from.xMax()) : (forward ? from.yMin() : -from.yMax());
    const float nearTo = horizontal ? (forward ? to.xMin() : -to.xMax()) : (forward ? to.yMin() : -to.yMax());
    if (along <= 0.5f || farTo <= farFrom || nearTo <= nearFrom)
        return std::nullopt;
    const float gap = horizontal ? (forward ? to.xMin() - from.xMax() : from.xMin() - to.xMax())
                                 : (forward ? to.yMin() - from.yMax() : from.yMin() - to.yMax());
    const float across = horizontal ? std::max({0.0f, to.yMin() - from.yMax(), from.yMin() - to.yMax()})
                                    : std::max({0.0f, to.xMin() - from.xMax(), from.xMin() - to.xMax()});
    const float overlap = horizontal ? std::min(to.yMax(), from.yMax()) - std::max(to.yMin(), from.yMin())
                                     : std::min(to.xMax(), from.xMax()) - std::max(to.xMin(), from.xMin());
    const float offset = horizontal ? std::fabs(b.y - a.y) : std::fabs(b.x - a.x);
    const int rank = overlap > 1 ? 2 : offset <= along ? 1 : 0;
    // The offset of the middles only breaks ties between boxes that overlap across.
    return Way{std::max(gap, 0.0f) + 3 * across + 0.01f * offset, rank};
}

// The control the focus is on now, without moving it: the newest focused control that is still
// there, uncovered and inside the panel on top (unless that panel has nothing to focus), even
// when it is switched off for a moment; else the screen's first focus; else the first in
// reading order.
Selectable* Resolve()
{
    State& s = Get();
    engine::Canvas::ForceUpdateCanvases();
    std::erase_if(s.trail, [](const engine::Ref<Selectable>& r) { return !r; });
    const engine::GameObject* panel = PanelOnTop();
    std::optional<std::vector<Selectable*>> reachable;
    const auto reach = [&reachable]() -> const std::vector<Selectable*>& {
        if (!reachable)
            reachable = Focus::Reachable();
        return *reachable;
    };
    const auto inScope = [&](const Selectable* c) {
        if (!panel || Inside(c->gameObject(), panel))
            return true;
        return reach().empty() || !Inside(reach().front()->gameObject(), panel);
    };
    for (auto it = s.trail.rbegin(); it != s.trail.rend(); ++it)
        if (Selectable* c = it->get(); Live(c) && Uncovered(c) && inScope(c))
            return c;
    if (Selectable* first = s.first.get(); first && std::find(reach().begin(), reach().end(), first) != reach().end())
        return first;
    return reach().empty() ? nullptr : reach().front();
}

// The focus goes to `control` (and the event system selects it, as a press would).
void FocusOn(Selectable* control)
{
    State& s = Get();
    s.shown = true;
    std::erase_if(s.trail, [control](const engine::Ref<Selectable>& r) { return !r || r.get() == control; });
    s.trail.emplace_back(control);
    if (s.trail.size() > TrailLength)
        s.trail.erase(s.trail.begin());
    if (engine::EventSystem* events = engine::EventSystem::current())
        events->SetSelectedGameObject(control->gameObject());
}

// "Canvas/Board/Close": where a control sits, for the log.
std::string PathOf(const engine::GameObject* object)
{
    std::string path = object->name();
    for (const engine::Transform* t = object->transform()->parent(); t; t = t->parent())
        path = t->gameObject()->name() + "/" + path;
    return path;
}

// The ring: a bright line round the control over a dark halo, so it reads on light and dark art.
void DrawRing()
{
    State& s = Get();
    Selectable* control = s.shown ? Resolve() : nullptr;
    if (!control) {
        if (auto* overlay = s.overlay.get(); overlay && overlay->activeSelf())
            overlay->SetActive(false);
        s.ringAt = {};
        s.ringOn = nullptr;
        return;
    }
    if (s.ringOn.get() != control) {
        s.ringOn = control;
        // QA and the window tests follow the focus in the log.
        engine::Log::Info("[Focus] " + PathOf(control->gameObject()));
    }
    const float scale = static_cast<float>(std::max(1, std::min(engine::Screen::width() * 16 / 9, engine::Screen::height()))) / 1920;
    const int line = std::max(2, static_cast<int>(std::lround(9 * scale)));
    if (!s.overlay || line != s.ringLine) {
        if (auto* old = s.overlay.get())
            engine::Object::Destroy(old);
        // Over every canvas, the platform's own sheets and forms too.
        engine::Canvas* canvas = Canvas("Focus Ring", {.sortingOrder = 32700, .scaleWithScreen = false, .receivesPointer = false});
        engine::Object::DontDestroyOnLoad(canvas->gameObject());
        auto* ring = Box("Ring", canvas->transform(), Frame::Pixels({0, 0, 1, 1}));
        const float radius = 4.0f * line;
        const int side = 2 * static_cast<int>(std::ceil(radius)) + 4;
        auto* halo = Image(ring, "Halo", Frame::Fill(),
                           DrawnSprite::RoundedRect(side, side, radius, Fill(engine::Color::clear()), 2.2f * line,
                                                    engine::Color(0.05f, 0.02f, 0.1f, 0.6f), "FocusHalo"),
                           false);
        halo->type(engine::Image::Type::Sliced);
        halo->raycastTarget(false);
        auto* glow = Image(ring, "Line", Frame::Fill(Insets::All(0.6f * line)),
                           DrawnSprite::RoundedRect(side, side, radius - 0.6f * line, Fill(engine::Color::clear()),
                                                    static_cast<float>(line), engine::Color::FromBytes(255, 246, 196),
                                                    "FocusLine"),
                           false);
        glow->type(engine::Image::Type::Sliced);
        glow->raycastTarget(false);
        s.overlay = canvas->gameObject();
        s.ring = ring;
        s.ringLine = line;
        s.ringAt = {};
    }
    const float pad = 2.0f * line;
    const Rect box = ScreenRect(control);
    const Rect at{std::round(box.x - pad), std::round(box.y - pad), std::round(box.width + 2 * pad),
                  std::round(box.height + 2 * pad)};
    if (!s.overlay->activeSelf())
        s.overlay->SetActive(true);
    if (at != s.ringAt) {
        s.ringAt = at;
        Apply(s.ring.get(), Frame::Pixels(at));
    }
}

bool Step(bool forward)
{
    Selectable* from = Resolve();
    if (!from)
        return false;
    if (!Get().shown) {
        FocusOn(from);
        return true;
    }
    const std::vector<Selectable*> controls = Focus::Reachable();
    if (controls.empty())
        return false;
    const auto it = std::find(controls.begin(), controls.end(), from);
    Selectable* to = nullptr;
    if (it == controls.end())
        to = forward ? controls.front() : controls.back();
    else if (forward)
        to = std::next(it) == controls.end() ? controls.front() : *std::next(it);
    else
        to = it == controls.begin() ? controls.back() : *std::prev(it);
    FocusOn(to);
    return true;
}

} // namespace

std::vector<Selectable*> Focus::Reachable()
{
    engine::Canvas::ForceUpdateCanvases();
    std::vector<Selectable*> controls;
    for (Selectable* c : engine::Object::FindObjectsOfType<Selectable>())
        if (Live(c) && c->IsInteractable() && Uncovered(c))
            controls.push_back(c);
    if (const engine::GameObject* panel = PanelOnTop()) {
        std::vector<Selectable*> inside;
        for (Selectable* c : controls)
            if (Inside(c->gameObject(), panel))
                inside.push_back(c);
        if (!inside.empty())
            controls = std::move(inside);
    }
    SortInReadingOrder(controls);
    return controls;
}

bool Focus::Navigate(MoveDirection direction)
{
    Selectable* from = Resolve();
    if (!from)
        return false;
    if (!Get().shown) {
        FocusOn(from);
        return true;
    }
    // A control that uses the step itself keeps the focus.
    if (from->IsInteractable()) {
        bool used = false;
        engine::ExecuteEvents::Execute<engine::IMoveHandler>(from->gameObject(), [&](engine::IMoveHandler& h) {
            used = h.OnMove(direction) || used;
        });
        if (used) {
            FocusOn(from);
            return true;
        }
    }
    const Rect box = ScreenRect(from);
    Selectable* best = nullptr;
    Way bestWay{std::numeric_limits<float>::infinity(), -1};
    for (Selectable* c : Reachable()) {
        if (c == from)
            continue;
        const std::optional<Way> way = Towards(box, ScreenRect(c), direction);
        if (way && (way->rank > bestWay.rank || (way->rank == bestWay.rank && way->distance < bestWay.distance))) {
            bestWay = *way;
            best = c;
        }
    }
    if (!best)
        return false;
    FocusOn(best);
    return true;
}

bool Focus::Next() { return Step(true); }
bool Focus::Previous() { return Step(false); }

bool Focus::Submit()
{
    Selectable* control = Resolve();
    if (!control)
        return false;
    FocusOn(control);
    if (!control->IsInteractable())
        return false;
    const engine::Ref<Selectable> ref(control);
    if (engine::ExecuteEvents::Execute<engine::ISubmitHandler>(control->gameObject(),
                                                               [](engine::ISubmitHandler& h) { h.OnSubmit(); }))
        return true;
    // As a tap at its middle, so whatever listens to its press, release or click hears it.
    if (engine::EventSystem* events = engine::EventSystem::current())
        events->SimulateClick(ScreenRect(control).center());
    return true;
}

bool Focus::Press(bool down)
{
    State& s = Get();
    engine::EventSystem* events = engine::EventSystem::current();
    if (!down) {
        const bool wasHeld = static_cast<bool>(s.held);
        s.held = nullptr;
        if (wasHeld && events)
            events->PointerUp(s.heldAt);
        return wasHeld;
    }
    Selectable* control = Resolve();
    if (!control || !events)
        return false;
    FocusOn(control);
    if (!control->IsInteractable())
        return false;
    // A control that answers Submit itself takes the press as Enter.
    if (engine::ExecuteEvents::Execute<engine::ISubmitHandler>(control->gameObject(),
                                                               [](engine::ISubmitHandler& h) { h.OnSubmit(); }))
        return true;
    s.held = control;
    s.heldAt = ScreenRect(control).center();
    events->PointerDown(s.heldAt);
    return true;
}

void Stepper::Awake()
{
    Selectable::Awake();
    transition(Transition::None);
}

bool Stepper::OnMove(MoveDirection direction)
{
    if (direction != MoveDirection::Left && direction != MoveDirection::Right)
        return false;
    engine::Button* button = (direction == MoveDirection::Left ? less : more).get();
    if (!Live(button) || !button->IsInteractable() || !Uncovered(button))
        return false;
    if (engine::EventSystem* events = engine::EventSystem::current())
        events->SimulateClick(ScreenRect(button).center());
    else
        button->onClick.Raise();
    return true;
}

bool Focus::Cancel() { return BackStack::Back(); }

Selectable* Focus::current() { return Resolve(); }

bool Focus::shown() { return Get().shown; }

void Focus::SetFirst(Selectable* control) { Get().first = control; }

Rect Focus::ringRect() { return Get().ringAt; }

namespace {

// A controller: the d-pad (and the left stick, which presses it) moves, A presses and holds.
void Pad(engine::GamepadButton button, bool down)
{
    using engine::GamepadButton;
    if (button == GamepadButton::A) {
        Focus::Press(down);
        return;
    }
    if (!down)
        return;
    switch (button) {
    case GamepadButton::DPadLeft: Focus::Navigate(MoveDirection::Left); break;
    case GamepadButton::DPadRight: Focus::Navigate(MoveDirection::Right); break;
    case GamepadButton::DPadUp: Focus::Navigate(MoveDirection::Up); break;
    case GamepadButton::DPadDown: Focus::Navigate(MoveDirection::Down); break;
    default: break;
    }
}

} // namespace

void Focus::ListenToKeys()
{
    using engine::Input;
    using engine::KeyCode;
    [[maybe_unused]] static const engine::EventToken keys = engine::Engine::AddSystem(engine::FramePhase::Early, [] {
        // Modifiers pressed earlier in the frame count as held, as they are for a player.
        bool shift = Input::GetKey(KeyCode::LeftShift) || Input::GetKey(KeyCode::RightShift);
        bool alt = Input::GetKey(KeyCode::LeftAlt) || Input::GetKey(KeyCode::RightAlt);
        for (const engine::InputEvent& e : Input::events()) {
            if (e.kind == engine::InputEvent::Kind::Key) {
                if (e.key == KeyCode::LeftShift || e.key == KeyCode::RightShift)
                    shift = shift || e.down;
                if (e.key == KeyCode::LeftAlt || e.key == KeyCode::RightAlt)
                    alt = alt || e.down;
            }
            if (e.kind == engine::InputEvent::Kind::GamepadButton) {
                Pad(e.pad, e.down);
                continue;
            }
            if (!e.down)
                continue;
            if (e.kind == engine::InputEvent::Kind::MouseButton) {
                // The pointer is back: the ring goes until the next key.
                Get().shown = false;
                continue;
            }
            switch (e.key) {
            case KeyCode::Tab: shift ? Previous() : Next(); break;
            case KeyCode::LeftArrow: Navigate(MoveDirection::Left); break;
            case KeyCode::RightArrow: Navigate(MoveDirection::Right); break;
            case KeyCode::UpArrow: Navigate(MoveDirection::Up); break;
            case KeyCode::DownArrow: Navigate(MoveDirection::Down); break;
            case KeyCode::Return:
            case KeyCode::KeypadEnter:
                // Alt+Enter belongs to the window (full screen).
                if (!alt)
                    Submit();
                break;
            default: break;
            }
        }
    });
    // After the frame's layout and updates, so the ring follows what moved.
    [[maybe_unused]] static const engine::EventToken ring = engine::Engine::AddSystem(engine::FramePhase::Late, [] { DrawRing(); });
}

} // namespace uikit
