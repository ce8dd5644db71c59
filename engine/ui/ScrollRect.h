#pragma once
// Scroll views. A ScrollRect moves its content rectangle inside a viewport as the pointer drags
// it; past the content's edges it stretches back elastically (or stops, or runs free), and
// after a release it glides on and slows down. It runs on unscaled time, so it keeps working
// while the game is paused.
//
// A PagedScrollView is a horizontal scroll view whose pages are the active children of its
// content: it rests with one page centred, snaps to the nearest page (or the next one after a
// swipe) when a drag ends, and animates between pages in its own update.

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

#include <vector>

namespace engine {

class ScrollRect : public UIBehaviour, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
public:
    enum class MovementType { Unrestricted, Elastic, Clamped };

    // Raised with the normalized position whenever the content moved.
    Event<Vector2> onValueChanged;

    RectTransform* content() const { return _content.get(); }
    void content(RectTransform* value) { _content = value; }
    // The visible area; this object's own rectangle when none is set.
    RectTransform* viewport() const { return _viewport.get(); }
    void viewport(RectTransform* value) { _viewport = value; }
    RectTransform* viewRect() const;

    bool horizontal() const { return _horizontal; }
    void horizontal(bool value) { _horizontal = value; }
    bool vertical() const { return _vertical; }
    void vertical(bool value) { _vertical = value; }
    MovementType movementType() const { return _movementType; }
    void movementType(MovementType value) { _movementType = value; }
    // Seconds the elastic return takes, roughly.
    float elasticity() const { return _elasticity; }
    void elasticity(float value) { _elasticity = value; }
    bool inertia() const { return _inertia; }
    void inertia(bool value) { _inertia = value; }
    // Fraction of the velocity left after one second.
    float decelerationRate() const { return _decelerationRate; }
    void decelerationRate(float value) { _decelerationRate = value; }
    Vector2 velocity() const { return _velocity; }
    void velocity(Vector2 value) { _velocity = value; }
    void StopMovement() { _velocity = {}; }

    // 0 shows the content's left (bottom) edge, 1 its right (top) edge.
    Vector2 normalizedPosition() const { return {horizontalNormalizedPosition(), verticalNormalizedPosition()}; }
    void normalizedPosition(Vector2 value);
    float horizontalNormalizedPosition() const { return NormalizedPosition(0); }
    void horizontalNormalizedPosition(float value) { SetNormalizedPosition(value, 0); }
    float verticalNormalizedPosition() const { return NormalizedPosition(1); }
    void verticalNormalizedPosition(float value) { SetNormalizedPosition(value, 1); }

    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData& eventData) override;

protected:
    void LateUpdate() override;

    bool dragging() const { return _dragging; }
    void SetContentAnchoredPosition(Vector2 position);

private:
    struct Bounds {
        Vector2 min, max;
        Vector2 size() const { return max - min; }
    };
    Bounds ViewBounds() const;
    Bounds ContentBounds() const;
    // How far the content must move to stay inside its limits after moving by `delta`.
    Vector2 CalculateOffset(Vector2 delta) const;
    float NormalizedPosition(int axis) const;
    void SetNormalizedPosition(float value, int axis);

    Ref<RectTransform> _content;
    Ref<RectTransform> _viewport;
    bool _horizontal = true;
    bool _vertical = true;
    MovementType _movementType = MovementType::Elastic;
    float _elasticity = 0.1f;
    bool _inertia = true;
    float _decelerationRate = 0.135f;
    Vector2 _velocity;
    bool _dragging = false;
    Vector2 _pointerStartLocal;
    Vector2 _contentStartPosition;
    Vector2 _prevPosition;
    bool _hasPrev = false;
};

class PagedScrollView : public ScrollRect {
public:
    PagedScrollView();

    // Raised with the new page when the current page changes.
    Event<int> onPageChanged;

    int currentPage() const { return _currentPage; }
    int pageCount() const { return static_cast<int>(Pages().size()); }
    // Makes `page` (clamped to the pages there are) current and scrolls to it.
    void GoToPage(int page, bool animated = true);
    bool isAnimating() const { return _animating; }

    // Seconds a page change takes (ease-out cubic).
    float snapDuration() const { return _snapDuration; }
    void snapDuration(float value) { _snapDuration = value; }
    // A drag at least this long (content units) that ends nearest the page it started on
    // still moves one page in its direction.
    float swipeDistance() const { return _swipeDistance; }
    void swipeDistance(float value) { _swipeDistance = value; }

    void OnBeginDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData& eventData) override;

protected:
    void LateUpdate() override;

private:
    std::vector<RectTransform*> Pages() const;
    // The content position that centres `page` in the view.
    float PagePosition(const RectTransform* page) const;
    int NearestPage(const std::vector<RectTransform*>& pages) const;

    int _currentPage = 0;
    bool _animating = false;
    float _from = 0, _to = 0, _elapsed = 0;
    float _dragStartX = 0;
    float _snapDuration = 0.3f;
    float _swipeDistance = 50;
};

} // namespace engine
