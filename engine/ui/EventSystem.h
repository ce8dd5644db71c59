#pragma once
// Pointer input for the UI. Each frame (FramePhase::Early) the current event system reads the
// mouse from Input (button 0; touches arrive as that button), hit-tests the UI and sends events
// to the first component up the hierarchy of the hit object that handles them:
//
//   enter / exit   as the pointer moves onto and off objects
//   down           on the object pressed
//   up             to the object that took the down, wherever the pointer is
//   click          to it as well, only when the release is over that same object
//   drag           begin, drag and end once the pointer moved past pixelDragThreshold while
//                  held; a drag taken by another object than the pressed one cancels the click
//
// Hit tests run over graphics of canvases carrying a GraphicRaycaster, topmost first: canvas
// sorting order, then hierarchy order. Only active graphics that are raycast targets, inside
// their rectangle and their masks, count; canvas groups that do not block raycasts let the
// pointer through. The hover is tested again when the pointer moves or the UI tree changes
// (Canvas::DrawOrder), not for objects that move under a still pointer.
//
// Every press and release of a frame is handled in the order it happened, each at the place it
// happened (Input::events), so a quick tap whose press and release fall in one frame is a click,
// and two taps in one frame are two clicks. A click is judged on the release. Code that must
// know of a press anywhere (a menu that closes on a tap outside it) listens to `pressed`, which
// hears each press before the object under it does. Tests and tools drive the same machinery
// with PointerDown / PointerMove / PointerUp or SimulateClick.

#include "engine/core/Cast.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/UIBehaviour.h"

#include <cstdint>
#include <vector>

namespace engine {

class Canvas;
class GameObject;
class Graphic;

struct RaycastResult {
    GameObject* gameObject = nullptr;
    Graphic* graphic = nullptr;
    Canvas* canvas = nullptr; // the canvas the graphic draws with
    Vector2 screenPosition;
};

struct PointerEventData {
    int button = 0;
    Vector2 position;      // screen pixels, origin lower-left
    Vector2 delta;         // since the last event
    Vector2 pressPosition;
    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;
    GameObject* pointerEnter = nullptr;
    GameObject* pointerPress = nullptr;    // the object that took the down (or the click handler)
    GameObject* rawPointerPress = nullptr; // the object hit at the down
    GameObject* pointerDrag = nullptr;
    bool dragging = false;
    bool eligibleForClick = false;
    int clickCount = 0;
};

class IPointerEnterHandler {
public:
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(PointerEventData& eventData) = 0;
};
class IPointerExitHandler {
public:
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(PointerEventData& eventData) = 0;
};
class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& eventData) = 0;
};
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& eventData) = 0;
};
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& eventData) = 0;
};
class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& eventData) = 0;
};
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& eventData) = 0;
};
class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& eventData) = 0;
};
class ISelectHandler {
public:
    virtual ~ISelectHandler() = default;
    virtual void OnSelect() = 0;
};
class IDeselectHandler {
public:
    virtual ~IDeselectHandler() = default;
    virtual void OnDeselect() = 0;
};

// A step of keyboard or controller navigation (arrows, a d-pad). Up is towards the top of the
// screen.
enum class MoveDirection { Left, Up, Right, Down };

// A focused control that uses a navigation step itself (a slider moves its value) handles it
// here and returns true; false lets the focus move on.
class IMoveHandler {
public:
    virtual ~IMoveHandler() = default;
    virtual bool OnMove(MoveDirection direction) = 0;
};
// A focused control that reacts to Enter (or a controller's A) in its own way rather than as to
// a tap at its middle.
class ISubmitHandler {
public:
    virtual ~ISubmitHandler() = default;
    virtual void OnSubmit() = 0;
};

namespace ExecuteEvents {
// The first object from `object` up whose active, enabled components handle Handler.
template <typename Handler> GameObject* GetEventHandler(GameObject* object);
// Calls every active, enabled Handler component of `object`; false when there is none.
template <typename Handler, typename F> bool Execute(GameObject* object, F&& call);
// Execute on GetEventHandler; returns the object that handled it, or null.
template <typename Handler, typename F> GameObject* ExecuteHierarchy(GameObject* object, F&& call);
} // namespace ExecuteEvents

class EventSystem : public UIBehaviour {
public:
    // The most recently enabled event system, or null.
    static EventSystem* current();
    // Each press of button 0, at its place, before the object under it hears it.
    static Event<const PointerEventData&>& pressed();

    // Movement past which a held pointer starts a drag, in screen pixels.
    float pixelDragThreshold() const { return _dragThreshold; }
    void pixelDragThreshold(float value) { _dragThreshold = value; }

    GameObject* currentSelectedGameObject() const { return _selected.get(); }
    void SetSelectedGameObject(GameObject* object);

    // Hits at a screen point, topmost first.
    std::vector<RaycastResult> RaycastAll(Vector2 screenPoint) const;
    bool IsPointerOverGameObject() const;
    Vector2 pointerPosition() const { return _pointer.data.position; }

    // Feeds the pointer directly (tests, tools); the frame's Input feeds it the same way.
    void PointerMove(Vector2 screenPoint);
    void PointerDown(Vector2 screenPoint);
    void PointerUp(Vector2 screenPoint);
    void SimulateClick(Vector2 screenPoint);

    // Reads Input and sends this frame's events; run by the Early system.
    void Process();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    // keepStillHover: skip the hit test when neither the pointer nor the draw order changed.
    void Refresh(Vector2 screenPoint, bool keepStillHover = false);
    void UpdateHover(GameObject* target);
    void ClearPointer();

    struct Pointer {
        PointerEventData data;
        Ref<GameObject> enter, press, rawPress, drag;
        bool pressed = false;
    };

    float _dragThreshold = 10;
    Ref<GameObject> _selected;
    Pointer _pointer;
    std::vector<Ref<GameObject>> _hovered; // the objects the pointer is inside, deepest first
    Vector2 _lastInputPosition;
    bool _hoverTested = false;         // the hover was hit-tested at the pointer's position,
    std::uint64_t _hoverDrawOrder = 0; // on this build of the draw order
};

// Routes the pointer events of its object to events that scene code subscribes to.
class EventTrigger : public UIBehaviour,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IPointerClickHandler {
public:
    Event<const PointerEventData&> onPointerDown;
    Event<const PointerEventData&> onPointerUp;
    Event<const PointerEventData&> onPointerClick;

    void OnPointerDown(PointerEventData& e) override { onPointerDown.Raise(e); }
    void OnPointerUp(PointerEventData& e) override { onPointerUp.Raise(e); }
    void OnPointerClick(PointerEventData& e) override { onPointerClick.Raise(e); }
};

} // namespace engine

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine::ExecuteEvents {

template <typename Handler> GameObject* GetEventHandler(GameObject* object)
{
    for (GameObject* o = object; o; ) {
        for (auto& c : o->components()) {
            auto* b = Cast<Behaviour>(c.get());
            if (b && b->isActiveAndEnabled() && Cast<Handler>(c.get()))
                return o;
        }
        Transform* p = o->transform()->parent();
        o = p ? p->gameObject() : nullptr;
    }
    return nullptr;
}

template <typename Handler, typename F> bool Execute(GameObject* object, F&& call)
{
    if (!object)
        return false;
    std::vector<Ref<Behaviour>> handlers;
    for (auto& c : object->components()) {
        auto* b = Cast<Behaviour>(c.get());
        if (b && b->isActiveAndEnabled() && Cast<Handler>(c.get()))
            handlers.emplace_back(b);
    }
    // Handlers may change the object; each one is checked again before its call. A handler that
    // throws is logged and the others still run.
    for (auto& ref : handlers) {
        Behaviour* b = ref.get();
        if (!b || !b->isActiveAndEnabled())
            continue;
        try {
            call(*Cast<Handler>(b));
        } catch (const std::exception& e) {
            Log::Exception(e, b);
        } catch (...) {
            Log::Write(LogType::Exception, "unknown exception in a pointer handler", b);
        }
    }
    return !handlers.empty();
}

template <typename Handler, typename F> GameObject* ExecuteHierarchy(GameObject* object, F&& call)
{
    GameObject* target = GetEventHandler<Handler>(object);
    if (target)
        Execute<Handler>(target, std::forward<F>(call));
    return target;
}

} // namespace engine::ExecuteEvents
