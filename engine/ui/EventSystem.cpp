/*
 * Turns mouse events and injected pointer calls into handler calls on UI objects. Each frame the
 * current system replays the left-button events or, without any, refreshes the pointer. Refresh is
 * the shared path: it updates canvases, hit-tests, sends exit and enter, and starts or continues a
 * drag; PointerDown and PointerUp run it first and then act on the hit it stored. Press, drag and
 * hover state lives in the system between calls, and handlers may destroy objects, so targets are
 * held as Refs and read again after handlers ran.
 */
#include "engine/ui/EventSystem.h"

#include "engine/core/Engine.h"
#include "engine/device/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace engine {

namespace {

std::vector<Ref<EventSystem>>& Registry()
{
    static std::vector<Ref<EventSystem>> systems;
    return systems;
}

// On first use; systems stay across Engine::Reset.
void EnsureInputSystem()
{
    // The current system is looked up every frame, so this one registration serves whichever
    // system is enabled at the time.
    [[maybe_unused]] static const EventToken system = Engine::AddSystem(FramePhase::Early, [] {
        if (EventSystem* es = EventSystem::current())
            es->Process();
    });
}

// A disabled raycaster counts as none, which leaves the canvas's graphics out of hit tests.
bool HasRaycaster(const Canvas* canvas)
{
    for (GraphicRaycaster* r : canvas->GetComponents<GraphicRaycaster>())
        if (r->enabled())
            return true;
    return false;
}

} // namespace

Event<const PointerEventData&>& EventSystem::pressed()
{
    static Event<const PointerEventData&> event;
    return event;
}

namespace {
// Drops all listeners on an engine reset, since the event is static and outlives any single
// system.
[[maybe_unused]] const bool pressedResets = Engine::JoinReset([] { EventSystem::pressed().Clear(); });
} // namespace

// The system enabled last wins; when it is disabled, the one enabled before it takes over again.
EventSystem* EventSystem::current()
{
    auto& r = Registry();
    std::erase_if(r, [](const Ref<EventSystem>& e) { return !e; });
    return r.empty() ? nullptr : r.back().get();
}

void EventSystem::OnEnable()
{
    EnsureInputSystem();
    Registry().emplace_back(this);
    // Only what the mouse does from now on counts as its movement.
    _lastInputPosition = Input::mousePosition();
    // Forces a real hit test on the next refresh, even if neither the pointer nor the tree has
    // changed.
    _hoverTested = false;
}

void EventSystem::OnDisable()
{
    std::erase_if(Registry(), [this](const Ref<EventSystem>& e) { return !e || e.get() == this; });
    ClearPointer();
}

void EventSystem::SetSelectedGameObject(GameObject* object)
{
    GameObject* old = _selected.get();
    if (old == object)
        return;
    // Stored before the handlers run, so one that reads the selection sees the new object, and one
    // that selects the same object again returns at the check above.
    _selected = object;
    ExecuteEvents::Execute<IDeselectHandler>(old, [](IDeselectHandler& h) { h.OnDeselect(); });
    ExecuteEvents::Execute<ISelectHandler>(object, [](ISelectHandler& h) { h.OnSelect(); });
}

// Returns hits topmost first, by reading the draw order backwards. A graphic counts only if its
// nearest canvas has an enabled raycaster, its groups let raycasts through, the point lies inside
// its clip and its own test accepts the point.
std::vector<RaycastResult> EventSystem::RaycastAll(Vector2 screenPoint) const
{
    std::vector<RaycastResult> hits;
    // The kept draw order knows each graphic's canvases, groups and masks: no walks up the tree here.
    const UIDrawOrder& order = Canvas::DrawOrder();
    const std::vector<CanvasGroup::State> groups = order.ResolveGroups();
    const std::vector<std::optional<Rect>> clips = order.ResolveClips();
    // Each canvas is searched for a raycaster once per call; the answer is kept here for its other
    // graphics.
    std::vector<std::pair<const Canvas*, bool>> raycasters; // canvases looked at, with or without one
    auto hasRaycaster = [&raycasters](const Canvas* canvas) {
        for (const auto& [c, has] : raycasters)
            if (c == canvas)
                return has;
        raycasters.emplace_back(canvas, HasRaycaster(canvas));
        return raycasters.back().second;
    };
    for (auto it = order.entries.rbegin(); it != order.entries.rend(); ++it) {
        Graphic* g = it->graphic.get();
        // Particle entries have no graphic and drop out here.
        if (!g || !g->isActiveAndEnabled() || !g->raycastTarget())
            continue;
        Canvas* sorting = it->sortingCanvas.get();
        const Canvas* nearest = it->canvas.get();
        if (!sorting || !nearest || !hasRaycaster(nearest))
            continue;
        if (it->group >= 0 && !groups[static_cast<std::size_t>(it->group)].blocksRaycasts)
            continue;
        if (it->mask >= 0) {
            if (const std::optional<Rect>& clip = clips[static_cast<std::size_t>(it->mask)]) {
                // Points exactly on the clip's edge still count as inside.
                if (screenPoint.x < clip->xMin() || screenPoint.x > clip->xMax() || screenPoint.y < clip->yMin()
                    || screenPoint.y > clip->yMax())
                    continue;
            }
        }
        if (!g->Raycast(screenPoint))
            continue;
        hits.push_back({g->gameObject(), g, sorting, screenPoint});
    }
    return hits;
}

bool EventSystem::IsPointerOverGameObject() const { return !RaycastAll(_pointer.data.position).empty(); }

// Ends press and drag but leaves the position, the hover and the click count alone.
void EventSystem::ClearPointer()
{
    _pointer.press.reset();
    _pointer.rawPress.reset();
    _pointer.drag.reset();
    _pointer.pressed = false;
    _pointer.data.dragging = false;
    _pointer.data.eligibleForClick = false;
}

// Moves the pointer: hit test, enter and exit, and dragging while held.
void EventSystem::Refresh(Vector2 screenPoint, bool keepStillHover)
{
    // Layout comes first, so the hit test sees the positions that will be drawn.
    Canvas::ForceUpdateCanvases();
    PointerEventData& d = _pointer.data;
    d.delta = screenPoint - d.position;
    d.position = screenPoint;
    // Called for its side effect: it rebuilds a stale order, so that the build count compared next
    // reflects the current tree.
    Canvas::DrawOrder();
    // A still pointer over an unchanged tree keeps its hover; unmoved, it drags nothing either.
    if (keepStillHover && _hoverTested && d.delta == Vector2::zero() && _hoverDrawOrder == Canvas::drawOrderBuilds())
        return;
    const auto hits = RaycastAll(screenPoint);
    _hoverTested = true;
    _hoverDrawOrder = Canvas::drawOrderBuilds();
    d.pointerCurrentRaycast = hits.empty() ? RaycastResult{nullptr, nullptr, nullptr, screenPoint} : hits.front();
    UpdateHover(d.pointerCurrentRaycast.gameObject);

    if (!_pointer.pressed || !_pointer.drag)
        return;
    bool began = false;
    // A held pointer becomes a drag only once it is far enough from where it was pressed; smaller
    // movements can still end as a click.
    if (!d.dragging && (screenPoint - d.pressPosition).magnitude() >= _dragThreshold) {
        began = true;
        d.pointerDrag = _pointer.drag.get();
        ExecuteEvents::Execute<IBeginDragHandler>(_pointer.drag.get(), [&](IBeginDragHandler& h) { h.OnBeginDrag(d); });
        d.dragging = true;
        // A drag that someone else took cancels the press.
        if (_pointer.press && _pointer.press.get() != _pointer.drag.get()) {
            ExecuteEvents::Execute<IPointerUpHandler>(_pointer.press.get(), [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
            d.eligibleForClick = false;
            _pointer.press.reset();
            _pointer.rawPress.reset();
            d.pointerPress = nullptr;
            d.rawPointerPress = nullptr;
        }
    }
    // The target is checked again because the begin handler may have destroyed it. The refresh
    // that starts a drag also sends the first OnDrag.
    if (d.dragging && _pointer.drag && (began || d.delta != Vector2::zero()))
        ExecuteEvents::Execute<IDragHandler>(_pointer.drag.get(), [&](IDragHandler& h) { h.OnDrag(d); });
}

// Hover covers the target and all its ancestors. Moving from one child to its sibling exits the
// first and enters the second, while their shared parent hears nothing.
void EventSystem::UpdateHover(GameObject* target)
{
    std::vector<Ref<GameObject>> chain;
    for (GameObject* o = target; o; ) {
        chain.emplace_back(o);
        Transform* p = o->transform()->parent();
        o = p ? p->gameObject() : nullptr;
    }
    auto contains = [](const std::vector<Ref<GameObject>>& list, GameObject* o) {
        return std::any_of(list.begin(), list.end(), [o](const Ref<GameObject>& r) { return r.get() == o; });
    };
    PointerEventData& d = _pointer.data;
    // The new chain is stored before any handler runs, and both lists hold Refs, so objects
    // destroyed by a handler are skipped. All exits go out before the first enter.
    const auto old = std::exchange(_hovered, chain);
    d.pointerEnter = target;
    for (const auto& ref : old)
        if (GameObject* o = ref.get(); o && !contains(chain, o))
            ExecuteEvents::Execute<IPointerExitHandler>(o, [&](IPointerExitHandler& h) { h.OnPointerExit(d); });
    for (const auto& ref : chain)
        if (GameObject* o = ref.get(); o && !contains(old, o))
            ExecuteEvents::Execute<IPointerEnterHandler>(o, [&](IPointerEnterHandler& h) { h.OnPointerEnter(d); });
}

void EventSystem::PointerMove(Vector2 screenPoint) { Refresh(screenPoint); }

// A second press while one is held only moves the pointer.
void EventSystem::PointerDown(Vector2 screenPoint)
{
    Refresh(screenPoint);
    if (_pointer.pressed)
        return;
    PointerEventData& d = _pointer.data;
    GameObject* hit = d.pointerCurrentRaycast.gameObject;
    // Set after the refresh, so that moving to the press position cannot itself start a drag.
    _pointer.pressed = true;
    d.pressPosition = screenPoint;
    d.delta = {};
    d.pointerPressRaycast = d.pointerCurrentRaycast;
    d.eligibleForClick = true;
    d.dragging = false;
    d.pointerDrag = nullptr;
    Ref<GameObject> hitRef(hit);
    pressed().Raise(d);
    // Listeners of the event may have destroyed the object, in which case this reads null.
    hit = hitRef.get();

    // Pressing anything but the selected object clears the selection; a control selects itself.
    if (ExecuteEvents::GetEventHandler<ISelectHandler>(hit) != _selected.get())
        SetSelectedGameObject(nullptr);

    hitRef = hit;
    GameObject* press = ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(hit, [&](IPointerDownHandler& h) { h.OnPointerDown(d); });
    hit = hitRef.get();
    // If nothing handled the press, the click handler is still remembered, so an object that
    // handles only clicks can get its click on release.
    if (!press)
        press = ExecuteEvents::GetEventHandler<IPointerClickHandler>(hit);
    _pointer.press = press;
    _pointer.rawPress = hit;
    // May differ from the press target; the press is then cancelled once the drag begins.
    _pointer.drag = ExecuteEvents::GetEventHandler<IDragHandler>(hit);
    d.pointerPress = press;
    d.rawPointerPress = hit;
}

// Handlers run in a fixed order: up, click, then end of drag. The pointer state is cleared only
// afterwards, so all of them still see the press and drag data.
void EventSystem::PointerUp(Vector2 screenPoint)
{
    Refresh(screenPoint);
    if (!_pointer.pressed)
        return;
    PointerEventData& d = _pointer.data;
    GameObject* press = _pointer.press.get();
    ExecuteEvents::Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
    // Read again because the up handler may have destroyed the object.
    press = _pointer.press.get();
    GameObject* clickHandler = ExecuteEvents::GetEventHandler<IPointerClickHandler>(d.pointerCurrentRaycast.gameObject);
    // A click needs the release to resolve to the same handler as the press, so letting go
    // elsewhere sends only the up.
    if (press && press == clickHandler && d.eligibleForClick) {
        ++d.clickCount;
        ExecuteEvents::Execute<IPointerClickHandler>(press, [&](IPointerClickHandler& h) { h.OnPointerClick(d); });
    }
    if (d.dragging && _pointer.drag)
        ExecuteEvents::Execute<IEndDragHandler>(_pointer.drag.get(), [&](IEndDragHandler& h) { h.OnEndDrag(d); });
    ClearPointer();
    d.pointerPress = nullptr;
    d.rawPointerPress = nullptr;
    d.pointerDrag = nullptr;
}

void EventSystem::SimulateClick(Vector2 screenPoint)
{
    PointerDown(screenPoint);
    PointerUp(screenPoint);
}

void EventSystem::Process()
{
    const Vector2 position = Input::mousePosition();
    // Compared with the last mouse position, not the pointer's, so a pointer injected elsewhere is
    // not pulled back by a resting mouse.
    const bool moved = position != _lastInputPosition;
    _lastInputPosition = position;
    // A copy: a handler may feed Input (tools and tests do).
    const std::vector<InputEvent> events = Input::events();
    bool pressedOrReleased = false;
    for (const InputEvent& e : events) {
        // Only button 0 drives the UI.
        if (e.kind != InputEvent::Kind::MouseButton || e.button != 0)
            continue;
        pressedOrReleased = true;
        if (e.down)
            PointerDown(e.position);
        else
            PointerUp(e.position);
    }
    // Injected pointers keep their place until the real mouse does something.
    if (!pressedOrReleased)
        Refresh(moved ? position : _pointer.data.position, true);
    else if (position != _pointer.data.position)
        Refresh(position);
}

} // namespace engine
