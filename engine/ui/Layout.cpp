/*
 * Keeps a process-wide queue of marked rectangles and turns it into layout passes. Enabled groups
 * and fitters list themselves on their RectTransform, so a pass finds them by walking the tree.
 * RebuildMarked climbs from a marked rectangle to the root that lays it out, drops roots lying
 * under other roots, and hands the rest to Rebuild. For one axis at a time, Rebuild has the groups
 * total their children's sizes and then lets fitters and groups write rectangles. Totals stored by
 * the first step are read by the second, so the two must run in that order.
 */
#include "engine/ui/Layout.h"

#include "engine/core/Cast.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <climits>
#include <unordered_set>

namespace engine {

namespace {

// The queue holds Refs, not plain pointers, because a rectangle can be destroyed between being
// marked and being laid out.
struct MarkedLayouts {
    std::vector<Ref<RectTransform>> rects;
    int passDepth = 0; // a pass's own writes mark nothing
    std::uint64_t passes = 0;
};

// Never freed: rectangles torn down at exit still mark their parents.
MarkedLayouts& Marked()
{
    static auto* marked = new MarkedLayouts;
    return *marked;
}

RectTransform* ParentRect(const RectTransform* rt) { return Cast<RectTransform>(rt->parent()); }

// Components that are not Behaviours have no enabled state to ask for, so they count as live.
bool IsLive(const Component* c)
{
    auto* b = Cast<const Behaviour>(c);
    return !b || b->isActiveAndEnabled();
}

// Negative answers are skipped before priorities are compared, so an unset element does not hide a
// lower one. Elements answering 100 at priority 0 and 60 at priority 1 give 60; if the second
// answers -1, the result is 100. Equal priorities take the larger value, which makes the result
// independent of component order. With no answer at all the fallback is returned.
template <typename Get> float LayoutProperty(const RectTransform* rect, Get get, float fallback)
{
    if (!rect)
        return fallback;
    float value = fallback;
    int maxPriority = INT_MIN;
    for (auto& c : rect->gameObject()->components()) {
        auto* e = Cast<const ILayoutElement>(c.get());
        if (!e || !IsLive(c.get()))
            continue;
        const float v = get(*e);
        if (v < 0)
            continue;
        const int priority = e->layoutPriority();
        if (priority > maxPriority) {
            value = v;
            maxPriority = priority;
        } else if (priority == maxPriority && v > value) {
            value = v;
        }
    }
    return value;
}

float Component2(Vector2 v, int axis) { return axis == 0 ? v.x : v.y; }

} // namespace

float LayoutUtility::GetMinSize(const RectTransform* rect, int axis)
{
    return LayoutProperty(rect, [axis](const ILayoutElement& e) { return e.LayoutMin(axis); }, 0);
}

float LayoutUtility::GetPreferredSize(const RectTransform* rect, int axis)
{
    return std::max(GetMinSize(rect, axis),
                    LayoutProperty(rect, [axis](const ILayoutElement& e) { return e.LayoutPreferred(axis); }, 0));
}

float LayoutUtility::GetFlexibleSize(const RectTransform* rect, int axis)
{
    return LayoutProperty(rect, [axis](const ILayoutElement& e) { return e.LayoutFlexible(axis); }, 0);
}

// --- LayoutElement -------------------------------------------------------------------------

void LayoutElement::OnEnable() { LayoutRebuilder::MarkLayoutForRebuild(rectTransform()); }
void LayoutElement::OnDisable() { LayoutRebuilder::MarkLayoutForRebuild(rectTransform()); }

// --- LayoutGroup ---------------------------------------------------------------------------

void LayoutGroup::OnEnable()
{
    RectTransform* rt = rectTransform();
    // Both Rebuild and the climb in RebuildMarked look only at this list, so a group missing from
    // it neither runs nor counts as a parent that lays out its children.
    rt->_groups.push_back(this);
    LayoutRebuilder::MarkLayoutForRebuild(rt);
}

void LayoutGroup::OnDisable()
{
    RectTransform* rt = rectTransform();
    std::erase(rt->_groups, this);
    LayoutRebuilder::MarkLayoutForRebuild(rt);
}

std::vector<RectTransform*> LayoutGroup::LayoutChildren() const
{
    std::vector<RectTransform*> children;
    Transform* t = transform();
    for (int i = 0; i < t->childCount(); ++i) {
        GameObject* child = t->GetChild(i)->gameObject();
        if (!child->activeInHierarchy())
            continue;
        auto* rt = Cast<RectTransform>(child->transform());
        if (!rt)
            continue;
        // One enabled element that ignores layout is enough to leave the child out; a disabled one
        // has no say.
        bool ignored = false;
        for (LayoutElement* e : child->GetComponents<LayoutElement>())
            ignored = ignored || (e->isActiveAndEnabled() && e->ignoreLayout());
        if (!ignored)
            children.push_back(rt);
    }
    return children;
}

void LayoutGroup::SetLayoutInputForAxis(float totalMin, float totalPreferred, float totalFlexible, int axis)
{
    // The totals include the group's padding, because parents and fitters read them as the size of
    // the whole rectangle.
    _totalMin[axis] = totalMin;
    _totalPreferred[axis] = totalPreferred;
    _totalFlexible[axis] = totalFlexible;
}

float LayoutGroup::AlignmentOnAxis(int axis) const
{
    return axis == 0 ? HorizontalFraction(_childAlignment) : VerticalFractionFromTop(_childAlignment);
}

// Splits the free space by the alignment fraction. With a width of 200, padding of 10 on both
// sides, content of 100 and a fraction of 0.5, the surplus is 80 and the start is 10 + 40 = 50. If
// the content is too large the surplus is negative, and any fraction above 0 moves the start back,
// so the overflow is shared between both ends.
float LayoutGroup::GetStartOffset(int axis, float requiredSpaceWithoutPadding) const
{
    const float required = requiredSpaceWithoutPadding + (axis == 0 ? _padding.horizontal() : _padding.vertical());
    const float available = Component2(rectTransform()->rect().size(), axis);
    const float surplus = available - required;
    return (axis == 0 ? _padding.left : _padding.top) + surplus * AlignmentOnAxis(axis);
}

// Placements are remembered by object id and compared with the newly computed values, not with the
// child's actual rectangle. The two axes are recorded separately, as a pass places them at
// different times.
void LayoutGroup::SetChildAlongAxis(RectTransform* child, int axis, float pos, std::optional<float> size)
{
    Placement* placement = nullptr;
    for (auto& p : _placements)
        if (p.child == child->id())
            placement = &p;
    if (!placement) {
        // Forget children that left.
        std::erase_if(_placements, [](const Placement& p) { return !Object::Resolve(p.child); });
        placement = &_placements.emplace_back();
        placement->child = child->id();
    }
    if (placement->placed[axis] && placement->pos[axis] == pos && placement->size[axis] == size)
        return;
    placement->placed[axis] = true;
    placement->pos[axis] = pos;
    placement->size[axis] = size;

    // The call below collapses the anchors on this axis, after which sizeDelta is the size itself;
    // handing the current value back therefore keeps it.
    const float s = size ? *size : Component2(child->sizeDelta(), axis);
    child->SetInsetAndSizeFromParentEdge(axis == 0 ? RectTransform::Edge::Left : RectTransform::Edge::Top, pos, s);
}

// --- HorizontalOrVerticalLayoutGroup -------------------------------------------------------

HorizontalOrVerticalLayoutGroup::ChildSizes HorizontalOrVerticalLayoutGroup::GetChildSizes(const RectTransform* child,
                                                                                           int axis) const
{
    // A child whose size is not controlled reports its current size as both minimum and preferred,
    // so it cannot be squeezed. Forced expansion still applies to it: its cell grows while the
    // child keeps its size and is aligned inside.
    ChildSizes s;
    if (!_controlSize[axis]) {
        s.min = Component2(child->sizeDelta(), axis);
        s.preferred = s.min;
        s.flexible = 0;
    } else {
        s.min = LayoutUtility::GetMinSize(child, axis);
        s.preferred = LayoutUtility::GetPreferredSize(child, axis);
        s.flexible = LayoutUtility::GetFlexibleSize(child, axis);
    }
    if (_forceExpand[axis])
        s.flexible = std::max(s.flexible, 1.0f);
    return s;
}

void HorizontalOrVerticalLayoutGroup::CalculateLayoutInput(int axis)
{
    const RectOffset pad = padding();
    const float combinedPadding = axis == 0 ? pad.horizontal() : pad.vertical();
    float totalMin = combinedPadding, totalPreferred = combinedPadding, totalFlexible = 0;
    // True when the axis runs across the children: the width of a column or the height of a row.
    // Across, the largest child decides the totals; along, the children add up.
    const bool alongOtherAxis = _vertical != (axis == 1);
    const auto children = LayoutChildren();
    for (RectTransform* child : children) {
        const ChildSizes s = GetChildSizes(child, axis);
        if (alongOtherAxis) {
            totalMin = std::max(s.min + combinedPadding, totalMin);
            totalPreferred = std::max(s.preferred + combinedPadding, totalPreferred);
            totalFlexible = std::max(s.flexible, totalFlexible);
        } else {
            totalMin += s.min + _spacing;
            totalPreferred += s.preferred + _spacing;
            totalFlexible += s.flexible;
        }
    }
    // The loop added one spacing per child, but there is one gap fewer. Three children of 20 with
    // spacing 5 and padding 10 in total come to 10 + 75 - 5 = 80. Without children nothing was
    // added, so nothing may be taken off.
    if (!alongOtherAxis && !children.empty()) {
        totalMin -= _spacing;
        totalPreferred -= _spacing;
    }
    totalPreferred = std::max(totalMin, totalPreferred);
    SetLayoutInputForAxis(totalMin, totalPreferred, totalFlexible, axis);
}

// Needs the totals that CalculateLayoutInput stored for the same axis, and this group's own
// rectangle already at its final size on that axis.
void HorizontalOrVerticalLayoutGroup::SetLayout(int axis)
{
    const RectOffset pad = padding();
    const float size = Component2(rectTransform()->rect().size(), axis);
    const float combinedPadding = axis == 0 ? pad.horizontal() : pad.vertical();
    const float alignment = AlignmentOnAxis(axis);
    const bool alongOtherAxis = _vertical != (axis == 1);
    const auto children = LayoutChildren();

    if (alongOtherAxis) {
        const float innerSize = size - combinedPadding;
        for (RectTransform* child : children) {
            const ChildSizes s = GetChildSizes(child, axis);
            const float required = std::clamp(innerSize, s.min, s.flexible > 0 ? size : s.preferred);
            const float start = GetStartOffset(axis, required);
            if (_controlSize[axis]) {
                SetChildAlongAxis(child, axis, start, required);
            } else {
                // The child keeps its own size and is shifted within its cell: a child of 40 in a
                // cell of 100 with a fraction of 0.5 moves by 30.
                const float offsetInCell = (required - Component2(child->sizeDelta(), axis)) * alignment;
                SetChildAlongAxis(child, axis, start + offsetInCell, std::nullopt);
            }
        }
        return;
    }

    float pos = axis == 0 ? pad.left : pad.top;
    float flexibleMultiplier = 0;
    // Space beyond the preferred total goes to flexible children by weight: a surplus of 90 over
    // weights 1 and 2 gives a multiplier of 30, so they gain 30 and 60. If no child is flexible,
    // the whole block is aligned instead; padding is subtracted there because GetStartOffset adds
    // it back.
    const float surplus = size - LayoutPreferred(axis);
    if (surplus > 0) {
        if (LayoutFlexible(axis) == 0)
            pos = GetStartOffset(axis, LayoutPreferred(axis) - combinedPadding);
        else
            flexibleMultiplier = surplus / LayoutFlexible(axis);
    }
    // Between the minimum and preferred totals, children shrink in proportion. With totals of 100
    // and 200 and a size of 150 the factor is 0.5, so a child with minimum 20 and preferred 60
    // gets 40. Below the minimum total the factor stays 0 and the children overflow. Equal totals
    // skip the division, and 0 is then right as well.
    float minMaxLerp = 0;
    if (LayoutMin(axis) != LayoutPreferred(axis))
        minMaxLerp = math::Clamp01((size - LayoutMin(axis)) / (LayoutPreferred(axis) - LayoutMin(axis)));

    for (RectTransform* child : children) {
        const ChildSizes s = GetChildSizes(child, axis);
        const float childSize = math::Lerp(s.min, s.preferred, minMaxLerp) + s.flexible * flexibleMultiplier;
        if (_controlSize[axis]) {
            SetChildAlongAxis(child, axis, pos, childSize);
        } else {
            const float offsetInCell = (childSize - Component2(child->sizeDelta(), axis)) * alignment;
            SetChildAlongAxis(child, axis, pos + offsetInCell, std::nullopt);
        }
        // Advances by the cell, not by the child's own size, so an uncontrolled child does not
        // pull its neighbours closer.
        pos += childSize + _spacing;
    }
}

// --- ContentSizeFitter ---------------------------------------------------------------------

void ContentSizeFitter::OnEnable()
{
    RectTransform* rt = rectTransform();
    rt->_fitters.push_back(this);
    LayoutRebuilder::MarkLayoutForRebuild(rt);
}

void ContentSizeFitter::OnDisable()
{
    RectTransform* rt = rectTransform();
    std::erase(rt->_fitters, this);
    // Forgetting the applied sizes makes the first pass after enabling write them again, even if
    // the computed size is the same as before.
    _applied[0].reset();
    _applied[1].reset();
    LayoutRebuilder::MarkLayoutForRebuild(rt);
}

void ContentSizeFitter::SetLayout(int axis)
{
    if (_fit[axis] == FitMode::Unconstrained) {
        _applied[axis].reset();
        return;
    }
    RectTransform* rt = rectTransform();
    // A group on the same object is among the elements asked here; its totals for this axis were
    // gathered earlier in the pass.
    const float size = _fit[axis] == FitMode::MinSize ? LayoutUtility::GetMinSize(rt, axis)
                                                      : LayoutUtility::GetPreferredSize(rt, axis);
    if (_applied[axis] == size)
        return;
    _applied[axis] = size;
    rt->SetSizeWithCurrentAnchors(axis == 0 ? RectTransform::Axis::Horizontal : RectTransform::Axis::Vertical, size);
}

// --- LayoutRebuilder -----------------------------------------------------------------------

void LayoutRebuilder::Rebuild(RectTransform* root)
{
    if (!root)
        return;
    MarkedLayouts& marked = Marked();
    // Counted before the search for controllers, so a root with nothing to lay out still raises
    // rebuildCount.
    ++marked.passes;
    // Controllers in hierarchy order; on one object the fitter sizes it before its group
    // places the children. Exactly one of the two is set.
    struct Controller {
        ContentSizeFitter* fitter;
        LayoutGroup* group;
    };
    std::vector<Controller> controllers;
    std::vector<LayoutGroup*> groups;
    // Takes itself as a parameter because a lambda cannot name itself. Parents are visited before
    // their children, and an inactive object cuts off its whole subtree.
    auto collect = [&](auto&& self, GameObject* o) -> void {
        if (!o->activeInHierarchy())
            return;
        if (auto* rt = Cast<RectTransform>(o->transform())) {
            for (ContentSizeFitter* f : rt->_fitters)
                controllers.push_back({f, nullptr});
            for (LayoutGroup* g : rt->_groups) {
                controllers.push_back({nullptr, g});
                groups.push_back(g);
            }
        }
        Transform* t = o->transform();
        for (int i = 0; i < t->childCount(); ++i)
            self(self, t->GetChild(i)->gameObject());
    };
    collect(collect, root->gameObject());
    if (controllers.empty())
        return;

    // A depth rather than a flag, so a Rebuild started from inside a pass does not lift the outer
    // pass's protection when it ends.
    ++marked.passDepth;
    for (int axis = 0; axis < 2; ++axis) {
        // Reversing the parent-first order puts nested groups before the groups around them, so a
        // parent sums up totals that are already fresh.
        for (auto it = groups.rbegin(); it != groups.rend(); ++it)
            (*it)->CalculateLayoutInput(axis);
        // Going forwards, a parent has sized a nested group's rectangle before that group divides
        // it among its own children.
        for (const Controller& c : controllers) {
            if (c.fitter)
                c.fitter->SetLayout(axis);
            else
                c.group->SetLayout(axis);
        }
    }
    --marked.passDepth;
}

// The flag on the rectangle keeps it in the queue once until RebuildMarked clears it. Marks made
// during a pass are dropped, not postponed.
void LayoutRebuilder::MarkLayoutForRebuild(RectTransform* rect)
{
    MarkedLayouts& marked = Marked();
    if (!rect || rect->_layoutQueued || marked.passDepth > 0)
        return;
    rect->_layoutQueued = true;
    marked.rects.emplace_back(rect);
}

void LayoutRebuilder::RebuildMarked()
{
    MarkedLayouts& marked = Marked();
    if (marked.rects.empty() || marked.passDepth > 0)
        return;
    std::vector<Ref<RectTransform>> pending;
    pending.swap(marked.rects);

    // The topmost group each marked rectangle is laid out by, found now rather than when
    // marked: the tree may have changed in between.
    std::vector<RectTransform*> roots;
    std::unordered_set<const RectTransform*> rootSet;
    for (const Ref<RectTransform>& ref : pending) {
        RectTransform* rt = ref.get();
        if (!rt)
            continue;
        // Cleared even when the rectangle is inactive and skipped; left set, it would block later
        // marks for good.
        rt->_layoutQueued = false;
        if (!rt->gameObject()->activeInHierarchy())
            continue; // marked again when switched on
        RectTransform* root = rt;
        // The climb follows an unbroken chain of groups. For a text inside group B inside group A
        // inside a plain panel, the root is A: the panel has no group, so the change cannot move
        // anything there.
        for (RectTransform* p = ParentRect(root); p && !p->_groups.empty(); p = ParentRect(p))
            root = p;
        // The set weeds out repeats while the vector keeps the order in which the roots were first
        // found.
        if (rootSet.insert(root).second)
            roots.push_back(root);
    }
    for (RectTransform* root : roots) {
        // Roots can still lie inside one another, since the climb stops at the first parent
        // without a group. This walk continues past such parents to find a marked root further up.
        bool nested = false;
        for (const RectTransform* p = ParentRect(root); p && !nested; p = ParentRect(p))
            nested = rootSet.contains(p);
        // An ancestor's pass lays this subtree out too.
        if (!nested)
            Rebuild(root);
    }
}

std::uint64_t LayoutRebuilder::rebuildCount() { return Marked().passes; }

} // namespace engine
