#pragma once
// Automatic layout. Components on an object report a minimum, preferred and flexible size per
// axis (ILayoutElement: images their sprite size, texts their text size, layout groups what
// their children need, LayoutElement explicit values). Layout groups place and size their
// children from those sizes; content size fitters size their own object.
//
// Layout runs in passes over subtrees, from the canvas update step (Canvas.h): for the horizontal
// axis, then the vertical one, sizes are gathered from the leaves up and applied from the root
// down, so wrapped text measures its height at its final width. A group writes a child's
// rectangle only when its computed placement changed since the last pass, so a child moved by a
// tween stays where it was put until the layout itself changes.
//
// Only what changed is laid out again. Whatever can move a layout marks its rectangle
// (MarkLayoutForRebuild): rectangle sizes and anchors, the layout components' properties, and
// changes of the tree (children added, removed, reordered, switched on or off; components
// enabled or disabled). The next canvas update lays out the subtree of the topmost group that
// the marked rectangle is laid out by, once however often it was marked; a frame in which
// nothing was marked does no layout work.

#include "engine/ui/UIBehaviour.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace engine {

class RectTransform;

namespace detail {
// Stores a layout property; a change marks the layout of `owner`'s rectangle.
template <typename T> void SetLayoutProperty(const UIBehaviour& owner, T& field, const T& value);
} // namespace detail

// Axis 0 is horizontal, 1 vertical. A negative value leaves it to the other elements.
class ILayoutElement {
public:
    virtual ~ILayoutElement() = default;
    virtual float LayoutMin(int axis) const = 0;
    virtual float LayoutPreferred(int axis) const = 0;
    virtual float LayoutFlexible(int axis) const = 0;
    // Among elements of one object, the highest priority that gives a value wins.
    virtual int layoutPriority() const { return 0; }
};

// Explicit sizes for the layout group above; -1 means unset.
class LayoutElement : public UIBehaviour, public ILayoutElement {
public:
    bool ignoreLayout() const { return _ignoreLayout; }
    void ignoreLayout(bool value) { detail::SetLayoutProperty(*this, _ignoreLayout, value); }
    float minWidth() const { return _min[0]; }
    void minWidth(float value) { detail::SetLayoutProperty(*this, _min[0], value); }
    float minHeight() const { return _min[1]; }
    void minHeight(float value) { detail::SetLayoutProperty(*this, _min[1], value); }
    float preferredWidth() const { return _preferred[0]; }
    void preferredWidth(float value) { detail::SetLayoutProperty(*this, _preferred[0], value); }
    float preferredHeight() const { return _preferred[1]; }
    void preferredHeight(float value) { detail::SetLayoutProperty(*this, _preferred[1], value); }
    float flexibleWidth() const { return _flexible[0]; }
    void flexibleWidth(float value) { detail::SetLayoutProperty(*this, _flexible[0], value); }
    float flexibleHeight() const { return _flexible[1]; }
    void flexibleHeight(float value) { detail::SetLayoutProperty(*this, _flexible[1], value); }

    float LayoutMin(int axis) const override { return _min[axis]; }
    float LayoutPreferred(int axis) const override { return _preferred[axis]; }
    float LayoutFlexible(int axis) const override { return _flexible[axis]; }
    int layoutPriority() const override { return 1; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    bool _ignoreLayout = false;
    float _min[2] = {-1, -1};
    float _preferred[2] = {-1, -1};
    float _flexible[2] = {-1, -1};
};

namespace LayoutUtility {
float GetMinSize(const RectTransform* rect, int axis);
// At least the minimum size.
float GetPreferredSize(const RectTransform* rect, int axis);
float GetFlexibleSize(const RectTransform* rect, int axis);
} // namespace LayoutUtility

struct RectOffset {
    float left = 0, right = 0, top = 0, bottom = 0;

    float horizontal() const { return left + right; }
    float vertical() const { return top + bottom; }
    bool operator==(const RectOffset&) const = default;
};

class LayoutGroup : public UIBehaviour, public ILayoutElement {
public:
    RectOffset padding() const { return _padding; }
    void padding(RectOffset value) { detail::SetLayoutProperty(*this, _padding, value); }
    TextAnchor childAlignment() const { return _childAlignment; }
    void childAlignment(TextAnchor value) { detail::SetLayoutProperty(*this, _childAlignment, value); }

    // The pass (see LayoutRebuilder): gather this group's sizes from its children, then place them.
    virtual void CalculateLayoutInput(int axis) = 0;
    virtual void SetLayout(int axis) = 0;

    float LayoutMin(int axis) const override { return _totalMin[axis]; }
    float LayoutPreferred(int axis) const override { return _totalPreferred[axis]; }
    float LayoutFlexible(int axis) const override { return _totalFlexible[axis]; }

protected:
    LayoutGroup() = default;
    void OnEnable() override;
    void OnDisable() override;

    // Active children with a RectTransform that do not ignore layout, in sibling order.
    std::vector<RectTransform*> LayoutChildren() const;
    void SetLayoutInputForAxis(float totalMin, float totalPreferred, float totalFlexible, int axis);
    // Where content of this size (padding excluded) starts along the axis, after padding and
    // alignment: from the left edge for axis 0, from the top edge for axis 1.
    float GetStartOffset(int axis, float requiredSpaceWithoutPadding) const;
    float AlignmentOnAxis(int axis) const;
    // Anchors the child to the top-left on the axis and places it `pos` from that edge, sizing it
    // when a size is given; skipped when nothing changed since the last pass.
    void SetChildAlongAxis(RectTransform* child, int axis, float pos, std::optional<float> size);

private:
    struct Placement {
        ObjectId child;
        bool placed[2] = {false, false};
        float pos[2] = {0, 0};
        std::optional<float> size[2];
    };

    RectOffset _padding;
    TextAnchor _childAlignment = TextAnchor::UpperLeft;
    float _totalMin[2] = {0, 0};
    float _totalPreferred[2] = {0, 0};
    float _totalFlexible[2] = {0, 0};
    std::vector<Placement> _placements;
};

// Children in a row or a column; VerticalLayoutGroup and HorizontalLayoutGroup pick the axis.
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float spacing() const { return _spacing; }
    void spacing(float value) { detail::SetLayoutProperty(*this, _spacing, value); }
    bool childControlWidth() const { return _controlSize[0]; }
    void childControlWidth(bool value) { detail::SetLayoutProperty(*this, _controlSize[0], value); }
    bool childControlHeight() const { return _controlSize[1]; }
    void childControlHeight(bool value) { detail::SetLayoutProperty(*this, _controlSize[1], value); }
    bool childForceExpandWidth() const { return _forceExpand[0]; }
    void childForceExpandWidth(bool value) { detail::SetLayoutProperty(*this, _forceExpand[0], value); }
    bool childForceExpandHeight() const { return _forceExpand[1]; }
    void childForceExpandHeight(bool value) { detail::SetLayoutProperty(*this, _forceExpand[1], value); }

    void CalculateLayoutInput(int axis) override;
    void SetLayout(int axis) override;

protected:
    explicit HorizontalOrVerticalLayoutGroup(bool vertical) : _vertical(vertical) { }

private:
    struct ChildSizes {
        float min, preferred, flexible;
    };
    ChildSizes GetChildSizes(const RectTransform* child, int axis) const;

    bool _vertical;
    float _spacing = 0;
    bool _controlSize[2] = {true, true};
    bool _forceExpand[2] = {true, true};
};

class VerticalLayoutGroup final : public HorizontalOrVerticalLayoutGroup {
public:
    VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(true) { }
};

class HorizontalLayoutGroup final : public HorizontalOrVerticalLayoutGroup {
public:
    HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(false) { }
};

// Sizes its own rectangle to its content's minimum or preferred size.
class ContentSizeFitter : public UIBehaviour {
public:
    enum class FitMode { Unconstrained, MinSize, PreferredSize };

    FitMode horizontalFit() const { return _fit[0]; }
    void horizontalFit(FitMode value) { detail::SetLayoutProperty(*this, _fit[0], value); }
    FitMode verticalFit() const { return _fit[1]; }
    void verticalFit(FitMode value) { detail::SetLayoutProperty(*this, _fit[1], value); }

    void SetLayout(int axis);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    FitMode _fit[2] = {FitMode::Unconstrained, FitMode::Unconstrained};
    std::optional<float> _applied[2];
};

class LayoutRebuilder {
public:
    // One layout pass over the active subtree of `root`, now, marked or not.
    static void Rebuild(RectTransform* root);
    // Asks for the layout around `rect` in the next pass: the subtree of the topmost group that
    // `rect` is laid out by through its ancestors, or `rect`'s own subtree. Null is ignored.
    static void MarkLayoutForRebuild(RectTransform* rect);
    // Lays out what was marked since the last time; the canvas update step runs it.
    static void RebuildMarked();
    // How many subtrees have been laid out, for tests that a quiet frame does no layout.
    static std::uint64_t rebuildCount();
};

template <typename T> void detail::SetLayoutProperty(const UIBehaviour& owner, T& field, const T& value)
{
    if (field == value)
        return;
    field = value;
    LayoutRebuilder::MarkLayoutForRebuild(owner.rectTransform());
}

} // namespace engine
