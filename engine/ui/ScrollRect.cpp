/*
 * Moves a content rectangle inside a viewport by writing its anchored position. Drag events place
 * the content from the point where the press began, and LateUpdate takes over once no drag is
 * running, applying the elastic return, the inertia and the change event. Limits are worked out in
 * the view's local space: both rectangles become bounds there, and CalculateOffset turns them into
 * the correction that brings the content back. The paged view reuses the drag handling but runs
 * the base LateUpdate only during a drag. Outside a drag it either animates towards a page or
 * holds the current one centred.
 */
#include "engine/ui/ScrollRect.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/tween/Ease.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

#include <cmath>
#include <limits>

namespace engine {

namespace {

float& At(Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }
float Get(Vector2 v, int axis) { return axis == 0 ? v.x : v.y; }

// Critically damped spring towards `target` (Game Programming Gems 4, 1.10).
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt)
{
    // The floor keeps a smooth time of zero from dividing by zero below; the spring then
    // practically jumps to the target.
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2 / smoothTime;
    const float x = omega * dt;
    const float decay = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * decay;
    float output = target + (change + temp) * decay;
    // True when the step reached or passed the target from either side, or began on it. Ending
    // exactly there with no speed prevents swinging around the edge.
    if ((target - current > 0) == (output > target)) {
        output = target;
        velocity = 0;
    }
    return output;
}

// How far content dragged `overStretching` past its edge appears to move: less and less.
float RubberDelta(float overStretching, float viewSize)
{
    // An empty view would divide by zero, so it allows no stretch.
    if (viewSize <= 0)
        return 0;
    // Approaches viewSize but never reaches it, and keeps the sign of the input. In a view of 500,
    // a pull of 100 gives (1 - 1 / 1.11) * 500, about 49.5.
    return (1 - 1 / (std::fabs(overStretching) * 0.55f / viewSize + 1)) * viewSize * (overStretching < 0 ? -1.0f : 1.0f);
}

} // namespace

RectTransform* ScrollRect::viewRect() const
{
    if (RectTransform* v = _viewport.get())
        return v;
    return rectTransform();
}

ScrollRect::Bounds ScrollRect::ViewBounds() const
{
    const Rect r = viewRect()->rect();
    return {{r.xMin(), r.yMin()}, {r.xMax(), r.yMax()}};
}

// Measures the content in the view's local space, the same space ViewBounds uses, so the two can
// be compared directly. The content is dereferenced unchecked: callers must make sure it is set.
ScrollRect::Bounds ScrollRect::ContentBounds() const
{
    RectTransform* content = _content.get();
    RectTransform* view = viewRect();
    // Starts inside out, so the first corner replaces both ends.
    Bounds b{{std::numeric_limits<float>::max(), std::numeric_limits<float>::max()},
             {std::numeric_limits<float>::lowest(), std::numeric_limits<float>::lowest()}};
    // Going through all the world corners takes scale and rotation into account; the result is the
    // box around them.
    for (const Vector3& corner : content->GetWorldCorners()) {
        const Vector3 p = view->InverseTransformPoint(corner);
        b.min = {std::min(b.min.x, p.x), std::min(b.min.y, p.y)};
        b.max = {std::max(b.max.x, p.x), std::max(b.max.y, p.y)};
    }
    // Content smaller than the view counts as view-sized, placed by its pivot.
    const Bounds viewBounds = ViewBounds();
    const Vector2 pivot = content->pivot();
    for (int axis = 0; axis < 2; ++axis) {
        const float excess = Get(viewBounds.size(), axis) - Get(b.size(), axis);
        if (excess > 0) {
            // With a view 300 wide, content 100 wide and a pivot of 0.5, the excess of 200 adds
            // 100 on each side. A pivot of 0 would add all of it on the right.
            At(b.min, axis) -= excess * Get(pivot, axis);
            At(b.max, axis) += excess * (1 - Get(pivot, axis));
        }
    }
    return b;
}

// Returns zero on an axis that is disabled or within its limits. Since ContentBounds is at least
// view-sized, a gap can open at only one end at a time.
Vector2 ScrollRect::CalculateOffset(Vector2 delta) const
{
    Vector2 offset;
    if (_movementType == MovementType::Unrestricted || !_content)
        return offset;
    const Bounds view = ViewBounds();
    const Bounds content = ContentBounds();
    const bool enabled[2] = {_horizontal, _vertical};
    for (int axis = 0; axis < 2; ++axis) {
        if (!enabled[axis])
            continue;
        const float min = Get(content.min, axis) + Get(delta, axis);
        const float max = Get(content.max, axis) + Get(delta, axis);
        // For a view of 0 to 100 and content of 0 to 300, a delta of 20 opens a gap at the low end
        // and gives -20; a delta of -220 puts the high end at 80 and gives 20. The small tolerance
        // keeps rounding errors from counting as a gap.
        if (min > Get(view.min, axis) + 0.001f)
            At(offset, axis) = Get(view.min, axis) - min;
        else if (max < Get(view.max, axis) - 0.001f)
            At(offset, axis) = Get(view.max, axis) - max;
    }
    return offset;
}

// Disabled axes keep their present value, and an unchanged position is not written again.
void ScrollRect::SetContentAnchoredPosition(Vector2 position)
{
    RectTransform* content = _content.get();
    if (!content)
        return;
    const Vector2 current = content->anchoredPosition();
    if (!_horizontal)
        position.x = current.x;
    if (!_vertical)
        position.y = current.y;
    if (position != current)
        content->anchoredPosition(position);
}

float ScrollRect::NormalizedPosition(int axis) const
{
    if (!_content)
        return 0;
    const Bounds view = ViewBounds();
    const Bounds content = ContentBounds();
    const float hidden = Get(content.size(), axis) - Get(view.size(), axis);
    // Nothing is hidden, so there is no range to divide by; the answer is just one end or the
    // other.
    if (hidden <= 0.001f)
        return Get(view.min, axis) > Get(content.min, axis) ? 1.0f : 0.0f;
    // With 200 units hidden and the content starting 50 below the view's minimum, this is 50 / 200
    // = 0.25.
    return (Get(view.min, axis) - Get(content.min, axis)) / hidden;
}

// Finds where the content's low edge has to be and shifts the content by the difference. The value
// is not clamped, and the position is written directly, so this works on a disabled axis too. It
// also stops any glide on both axes.
void ScrollRect::SetNormalizedPosition(float value, int axis)
{
    RectTransform* content = _content.get();
    if (!content)
        return;
    const Bounds view = ViewBounds();
    const Bounds bounds = ContentBounds();
    const float hidden = Get(bounds.size(), axis) - Get(view.size(), axis);
    // A value of 0.25 with 200 hidden and a view minimum of 0 wants the low edge at -50.
    const float wantedMin = Get(view.min, axis) - value * hidden;
    Vector2 position = content->anchoredPosition();
    At(position, axis) += wantedMin - Get(bounds.min, axis);
    content->anchoredPosition(position);
    _velocity = {};
}

void ScrollRect::normalizedPosition(Vector2 value)
{
    SetNormalizedPosition(value.x, 0);
    SetNormalizedPosition(value.y, 1);
}

void ScrollRect::OnBeginDrag(PointerEventData& eventData)
{
    if (eventData.button != 0 || !IsActive() || !_content)
        return;
    // From where the press was, so the content stays under the finger once the drag starts.
    _pointerStartLocal = Vector2(viewRect()->InverseTransformPoint(Vector3(eventData.pressPosition)));
    // OnDrag measures from this pair of start values instead of adding up steps, so stretching in
    // one event does not build up in the next.
    _contentStartPosition = _content->anchoredPosition();
    _dragging = true;
}

void ScrollRect::OnDrag(PointerEventData& eventData)
{
    if (!_dragging || eventData.button != 0 || !IsActive() || !_content)
        return;
    const Vector2 local = Vector2(viewRect()->InverseTransformPoint(Vector3(eventData.position)));
    Vector2 position = _contentStartPosition + (local - _pointerStartLocal);
    // CalculateOffset works from where the content is now, so it needs the difference between the
    // wanted and the current position, not the movement since the press.
    const Vector2 offset = CalculateOffset(position - _content->anchoredPosition());
    // This puts the content exactly on its limit, which is the final answer for Clamped. Elastic
    // then gives part of the overshoot back: 100 too far in a view of 500 ends about 49.5 past the
    // edge.
    position += offset;
    if (_movementType == MovementType::Elastic) {
        const Bounds view = ViewBounds();
        for (int axis = 0; axis < 2; ++axis)
            if (Get(offset, axis) != 0)
                At(position, axis) -= RubberDelta(Get(offset, axis), Get(view.size(), axis));
    }
    SetContentAnchoredPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData& eventData)
{
    if (eventData.button != 0)
        return;
    _dragging = false;
}

void ScrollRect::LateUpdate()
{
    RectTransform* content = _content.get();
    if (!content)
        return;
    const float dt = Time::unscaledDeltaTime();
    // The velocity estimate divides by dt, so a frame without elapsed time skips all movement.
    if (dt > 0) {
        const Vector2 offset = CalculateOffset({});
        if (!_dragging && (offset != Vector2::zero() || _velocity != Vector2::zero())) {
            Vector2 position = content->anchoredPosition();
            for (int axis = 0; axis < 2; ++axis) {
                // The spring takes precedence over inertia on an axis that is out of bounds, and
                // starts with the glide's speed, so a fast release may carry a little further
                // before returning.
                if (_movementType == MovementType::Elastic && Get(offset, axis) != 0) {
                    float speed = Get(_velocity, axis);
                    At(position, axis) = SmoothDamp(Get(position, axis), Get(position, axis) + Get(offset, axis), speed,
                                                    _elasticity, dt);
                    // Speeds below one unit per second are cut to zero, otherwise the decay would
                    // never quite end.
                    At(_velocity, axis) = std::fabs(speed) < 1 ? 0 : speed;
                } else if (_inertia) {
                    // Raising the rate to dt makes the slowdown independent of the frame rate: at
                    // 0.135, half a second leaves about 0.37 of the speed and a full second 0.135.
                    At(_velocity, axis) *= std::pow(_decelerationRate, dt);
                    if (std::fabs(Get(_velocity, axis)) < 1)
                        At(_velocity, axis) = 0;
                    At(position, axis) += Get(_velocity, axis) * dt;
                } else {
                    At(_velocity, axis) = 0;
                }
            }
            // Inertia may have carried the content over its limit in this step, so it is pulled
            // back before being applied.
            if (_movementType == MovementType::Clamped)
                position += CalculateOffset(position - content->anchoredPosition());
            SetContentAnchoredPosition(position);
        }
        // While dragging, the speed is learned from the movement since the last LateUpdate, ready
        // for the release. The blend smooths uneven pointer input: a frame of 0.02 s takes one
        // fifth of the new value, and from 0.1 s on all of it.
        if (_dragging && _inertia && _hasPrev) {
            const Vector2 newVelocity = (content->anchoredPosition() - _prevPosition) / dt;
            _velocity = Vector2::Lerp(_velocity, newVelocity, std::min(1.0f, dt * 10));
        }
    }
    // Compares with the last update, so moves made by drags or by other code are reported as well.
    // The first update with content raises the event even without a move.
    if (!_hasPrev || content->anchoredPosition() != _prevPosition)
        onValueChanged.Raise(normalizedPosition());
    // Read again after the event, so a move made by a listener counts as already seen.
    _prevPosition = content->anchoredPosition();
    _hasPrev = true;
}

// --- PagedScrollView -----------------------------------------------------------------------

PagedScrollView::PagedScrollView()
{
    horizontal(true);
    vertical(false);
    inertia(false);
    movementType(MovementType::Elastic);
}

// Page numbers are positions in this list, so hiding a child renumbers the pages after it. The
// list is empty without content, so a non-empty list also proves that the content is set.
std::vector<RectTransform*> PagedScrollView::Pages() const
{
    std::vector<RectTransform*> pages;
    RectTransform* c = content();
    if (!c)
        return pages;
    for (int i = 0; i < c->childCount(); ++i) {
        Transform* t = c->GetChild(i);
        if (auto* rt = dynamic_cast<RectTransform*>(t); rt && t->gameObject()->activeInHierarchy())
            pages.push_back(rt);
    }
    return pages;
}

float PagedScrollView::PagePosition(const RectTransform* page) const
{
    RectTransform* view = viewRect();
    const float pageCentre = view->InverseTransformPoint(page->TransformPoint(Vector3(page->rect().center()))).x;
    // With the content at 0, a page centre at 450 and a view centre at 150, the result is -300.
    // Scrolling shifts both the content position and the page centre, so the target stays the same
    // during a drag.
    return content()->anchoredPosition().x + (view->rect().center().x - pageCentre);
}

int PagedScrollView::NearestPage(const std::vector<RectTransform*>& pages) const
{
    const float x = content()->anchoredPosition().x;
    int best = 0;
    float bestDistance = std::numeric_limits<float>::max();
    for (std::size_t i = 0; i < pages.size(); ++i) {
        const float d = std::fabs(PagePosition(pages[i]) - x);
        // The strict comparison lets the earlier page win a tie.
        if (d < bestDistance) {
            bestDistance = d;
            best = static_cast<int>(i);
        }
    }
    return best;
}

void PagedScrollView::GoToPage(int page, bool animated)
{
    const auto pages = Pages();
    if (pages.empty())
        return;
    Canvas::ForceUpdateCanvases(); // page positions come from the current layout
    page = std::clamp(page, 0, static_cast<int>(pages.size()) - 1);
    const bool changed = page != _currentPage;
    _currentPage = page;
    const float target = PagePosition(pages[static_cast<std::size_t>(page)]);
    RectTransform* c = content();
    // A duration of zero or less jumps straight to the page.
    if (animated && _snapDuration > 0) {
        _animating = true;
        // Starting from the present position lets a new call take over smoothly in the middle of
        // an animation.
        _from = c->anchoredPosition().x;
        _to = target;
        _elapsed = 0;
    } else {
        _animating = false;
        c->anchoredPosition({target, c->anchoredPosition().y});
    }
    StopMovement();
    // Raised last, when the new state is complete; an animated change has yet to move the content
    // at this point.
    if (changed)
        onPageChanged.Raise(page);
}

void PagedScrollView::OnBeginDrag(PointerEventData& eventData)
{
    // A running animation would keep overwriting the position set by the drag.
    _animating = false;
    if (RectTransform* c = content())
        _dragStartX = c->anchoredPosition().x;
    ScrollRect::OnBeginDrag(eventData);
}

void PagedScrollView::OnEndDrag(PointerEventData& eventData)
{
    // Has to be read before the base class clears it.
    const bool wasDragging = dragging();
    ScrollRect::OnEndDrag(eventData);
    const auto pages = Pages();
    if (!wasDragging || pages.empty())
        return;
    // A drag of -60 that still ends nearest page 1 goes on to page 2 at a swipe distance of 50. If
    // another page is already nearest, no extra step is added. GoToPage clamps a step beyond the
    // first or last page.
    int target = NearestPage(pages);
    const float moved = content()->anchoredPosition().x - _dragStartX;
    // Dragging the content left brings the next page in.
    if (target == _currentPage && std::fabs(moved) >= _swipeDistance)
        target += moved < 0 ? 1 : -1;
    GoToPage(target, true);
}

void PagedScrollView::LateUpdate()
{
    RectTransform* c = content();
    const auto pages = Pages();
    if (!c || pages.empty())
        return;
    if (_animating) {
        _elapsed += Time::unscaledDeltaTime();
        // The duration can be set to zero during an animation; the animation then finishes at once
        // instead of dividing by zero.
        const float t = _snapDuration > 0 ? math::Clamp01(_elapsed / _snapDuration) : 1;
        // Ease-out cubic covers most of the way early: at half the time, 0.875 of the distance is
        // done.
        const float eased = Ease::Evaluate(Ease::OutCubic, t);
        c->anchoredPosition({math::Lerp(_from, _to, eased), c->anchoredPosition().y});
        if (t >= 1)
            _animating = false;
        return;
    }
    if (dragging()) {
        // The base update raises onValueChanged and tracks the drag; it does not move the content
        // while dragging.
        ScrollRect::LateUpdate();
        return;
    }
    // At rest: stay on the current page, even if the layout moved it.
    _currentPage = std::min(_currentPage, static_cast<int>(pages.size()) - 1);
    const float target = PagePosition(pages[static_cast<std::size_t>(_currentPage)]);
    // The tolerance avoids writing the position every frame over a rounding difference.
    if (std::fabs(target - c->anchoredPosition().x) > 0.001f)
        c->anchoredPosition({target, c->anchoredPosition().y});
}

} // namespace engine
