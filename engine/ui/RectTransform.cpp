/*
 * Works out UI rectangles from anchors, pivot and sizeDelta relative to the parent's rectangle,
 * and marks the layout when they change. rect() gives the rectangle around the pivot and
 * LocalMatrix puts that pivot in the parent's space, so both go back to parentRect. The edge, size
 * and inset setters translate their arguments into the basic properties, which remain the only
 * stored state apart from rect()'s cache.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/Cast.h"
#include "engine/ui/Layout.h"
#include "engine/ui/UIBehaviour.h"

namespace engine {

RectTransform* RectTransform::Create(std::string name, Transform* parent)
{
    return Of(GameObject::Create(std::move(name), parent));
}

// Can change the object: if its transform is not a RectTransform, one is added and the layout
// marked. UIBehaviour::rectTransform() comes through here, so that getter can do the same.
RectTransform* RectTransform::Of(GameObject* object)
{
    if (!object)
        return nullptr;
    if (auto* rt = Cast<RectTransform>(object->transform()))
        return rt;
    auto* rt = object->AddComponent<RectTransform>();
    // A new rectangle among its siblings: the group above places it.
    HierarchyChanged(rt);
    return rt;
}

RectTransform::~RectTransform()
{
    // A child that goes with its object frees room in the group above; a parent that goes
    // too needs no layout.
    Transform* p = gameObject() ? parent() : nullptr;
    if (p && !p->gameObject()->destroyRequested())
        LayoutRebuilder::MarkLayoutForRebuild(Cast<RectTransform>(p));
}

// Setting an equal value neither moves nor marks anything, so repeating a write costs no layout
// work.
void RectTransform::Change(Vector2& field, Vector2 value)
{
    if (field == value)
        return;
    field = value;
    // rect() relies on moves() alone to notice changes, so a field it reads must not be written
    // without this call.
    Moved();
    LayoutRebuilder::MarkLayoutForRebuild(this);
}

void RectTransform::OnHierarchyChanged()
{
    // Marking the parent covers this subtree too and the group the parent may be.
    auto* parentRect = Cast<RectTransform>(parent());
    LayoutRebuilder::MarkLayoutForRebuild(parentRect ? parentRect : this);
}

// The x and y of the local position are the offset from the anchor point; z is kept.
void RectTransform::anchoredPosition(Vector2 value)
{
    localPosition({value.x, value.y, localPosition().z});
}

Vector2 RectTransform::offsetMin() const { return anchoredPosition() - Vector2::Scale(_sizeDelta, _pivot); }

// Moves the lower-left corner and keeps the upper-right one. With pivot 0.5, position 50 and
// sizeDelta 100 the edges are 0 and 100; setting the lower to 20 gives sizeDelta 80 and position
// 60, so the upper stays at 100. The change is taken first, because offsetMin() reads the values
// written next.
void RectTransform::offsetMin(Vector2 value)
{
    const Vector2 change = value - offsetMin();
    sizeDelta(_sizeDelta - change);
    anchoredPosition(anchoredPosition() + Vector2::Scale(change, Vector2::one() - _pivot));
}

Vector2 RectTransform::offsetMax() const
{
    return anchoredPosition() + Vector2::Scale(_sizeDelta, Vector2::one() - _pivot);
}

// The mirror case: size grows by the change and the position follows by the pivot's share, which
// leaves offsetMin where it was.
void RectTransform::offsetMax(Vector2 value)
{
    const Vector2 change = value - offsetMax();
    sizeDelta(_sizeDelta + change);
    anchoredPosition(anchoredPosition() + Vector2::Scale(change, _pivot));
}

// Without a RectTransform above, the parent size is empty, so anchors add nothing and sizeDelta
// alone is the size.
Rect RectTransform::parentRect() const
{
    if (auto* p = Cast<const RectTransform>(parent()))
        return p->rect();
    return {};
}

Rect RectTransform::rect() const
{
    // Each rectangle depends on its parent's: worked out afresh, a deep tree would cost the
    // square of its depth.
    if (_rectAt == moves())
        return _rect;
    const Rect p = parentRect();
    // Anchors spread apart add their share of the parent: 0 to 1 in a parent 400 wide with
    // sizeDelta -20 gives 380. With pivot 0.5 the rectangle then runs from -190 to 190, as the
    // pivot is its origin.
    const Vector2 size = _sizeDelta + Vector2::Scale(_anchorMax - _anchorMin, p.size());
    _rect = {-_pivot.x * size.x, -_pivot.y * size.y, size.x, size.y};
    _rectAt = moves();
    return _rect;
}

Matrix4x4 RectTransform::LocalMatrix() const
{
    const Rect p = parentRect();
    // The reference point lies between the anchors at the pivot's fraction. With both anchors at 0
    // in a parent running from -200 to 200, it is -200, and a position of 30 ends up at -170.
    const Vector2 anchorPoint = _anchorMin + Vector2::Scale(_anchorMax - _anchorMin, _pivot);
    const Vector2 reference = p.position() + Vector2::Scale(anchorPoint, p.size());
    const Vector3 position = localPosition() + Vector3(reference);
    return Matrix4x4::TRS(position, localEulerAngles(), localScale());
}

std::array<Vector3, 4> RectTransform::GetLocalCorners() const
{
    const Rect r = rect();
    // Clockwise from the lower left, with y up.
    return {Vector3(r.xMin(), r.yMin()), Vector3(r.xMin(), r.yMax()), Vector3(r.xMax(), r.yMax()),
            Vector3(r.xMax(), r.yMin())};
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const
{
    auto corners = GetLocalCorners();
    const Matrix4x4 m = localToWorldMatrix();
    for (auto& c : corners)
        c = m.MultiplyPoint(c);
    return corners;
}

// Solves the size formula of rect() for sizeDelta: for a size of 300 with anchors 0 to 1 in a
// parent 400 wide, it becomes -100.
void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size)
{
    const int i = static_cast<int>(axis);
    const Vector2 parentSize = parentRect().size();
    Vector2 delta = _sizeDelta;
    if (i == 0)
        delta.x = size - parentSize.x * (_anchorMax.x - _anchorMin.x);
    else
        delta.y = size - parentSize.y * (_anchorMax.y - _anchorMin.y);
    sizeDelta(delta);
}

// Both anchors on the axis move to the named edge, so sizeDelta becomes the size and later parent
// resizing no longer stretches it. For the top edge with inset 10, size 40 and pivot 0.5, the
// position is -10 - 20 = -30, covering 10 to 50 below the edge.
void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size)
{
    const bool horizontal = edge == Edge::Left || edge == Edge::Right;
    const bool fromEnd = edge == Edge::Right || edge == Edge::Top;
    const float anchor = fromEnd ? 1.0f : 0.0f;
    Vector2 position = anchoredPosition();
    Vector2 min = _anchorMin, max = _anchorMax, delta = _sizeDelta;
    if (horizontal) {
        min.x = max.x = anchor;
        delta.x = size;
        position.x = fromEnd ? -inset - size * (1 - _pivot.x) : inset + size * _pivot.x;
    } else {
        min.y = max.y = anchor;
        delta.y = size;
        position.y = fromEnd ? -inset - size * (1 - _pivot.y) : inset + size * _pivot.y;
    }
    anchorMin(min);
    anchorMax(max);
    sizeDelta(delta);
    anchoredPosition(position);
}

void RectTransform::Stretch()
{
    anchorMin({0, 0});
    anchorMax({1, 1});
    sizeDelta({0, 0});
    anchoredPosition({0, 0});
}

// Testing in local space takes rotation and scale into account. All four edges count as inside.
bool RectTransform::ContainsWorldPoint(Vector2 worldPoint) const
{
    const Vector3 local = InverseTransformPoint(Vector3(worldPoint));
    const Rect r = rect();
    return local.x >= r.xMin() && local.x <= r.xMax() && local.y >= r.yMin() && local.y <= r.yMax();
}

void RectTransform::CopyFrom(const Transform& other)
{
    Transform::CopyFrom(other);
    // A plain Transform has no anchors, pivot or size to give, so this rectangle then keeps its
    // own.
    if (auto* rt = Cast<const RectTransform>(&other)) {
        anchorMin(rt->_anchorMin);
        anchorMax(rt->_anchorMax);
        pivot(rt->_pivot);
        sizeDelta(rt->_sizeDelta);
    }
}

// --- UIBehaviour ---------------------------------------------------------------------------

RectTransform* UIBehaviour::rectTransform() const { return RectTransform::Of(gameObject()); }

// Called for its effect: it makes sure the object has a RectTransform.
void UIBehaviour::Awake() { rectTransform(); }

} // namespace engine
