#pragma once
// A rectangle in the parent's rectangle. The anchors are fractions of the parent rectangle; when
// both corners of the anchors coincide the rectangle keeps its size, when they differ it
// stretches with the parent. The pivot is the fraction of the rectangle that sits at the
// anchored position and about which it rotates and scales.
//
// The stored local position of a RectTransform is its anchored position (z kept as is): the
// pivot's offset from the anchor reference point. The local matrix adds that reference point,
// worked out from the parent's current rectangle, so a child follows its parent's size without
// any bookkeeping. A parent that is not a RectTransform counts as an empty rectangle at its
// origin.
//
// Changes that can move the layout (anchors, pivot, size, and the object's place in the tree)
// mark it for the next layout pass (Layout.h); the anchored position does not, so tweens that
// move laid-out children cost no layout.

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

#include <array>
#include <string>
#include <vector>

namespace engine {

class ContentSizeFitter;
class LayoutGroup;

class RectTransform : public Transform {
public:
    enum class Axis { Horizontal = 0, Vertical = 1 };
    enum class Edge { Left, Right, Top, Bottom };

    RectTransform() = default;
    ~RectTransform() override;

    // A new active game object carrying a RectTransform.
    static RectTransform* Create(std::string name, Transform* parent = nullptr);
    // The object's RectTransform, replacing a plain Transform if need be.
    static RectTransform* Of(GameObject* object);

    Vector2 anchorMin() const { return _anchorMin; }
    void anchorMin(Vector2 value) { Change(_anchorMin, value); }
    Vector2 anchorMax() const { return _anchorMax; }
    void anchorMax(Vector2 value) { Change(_anchorMax, value); }
    Vector2 pivot() const { return _pivot; }
    // Moves the rectangle around the pivot point, which stays where it is.
    void pivot(Vector2 value) { Change(_pivot, value); }
    Vector2 sizeDelta() const { return _sizeDelta; }
    void sizeDelta(Vector2 value) { Change(_sizeDelta, value); }

    Vector2 anchoredPosition() const { return Vector2(localPosition()); }
    void anchoredPosition(Vector2 value);
    Vector3 anchoredPosition3D() const { return localPosition(); }
    void anchoredPosition3D(Vector3 value) { localPosition(value); }

    // Lower-left and upper-right corners relative to the anchors.
    Vector2 offsetMin() const;
    void offsetMin(Vector2 value);
    Vector2 offsetMax() const;
    void offsetMax(Vector2 value);

    // The rectangle in local space: its origin is the pivot.
    Rect rect() const;
    // The parent's rectangle, or an empty one when the parent is not a RectTransform.
    Rect parentRect() const;

    // Corners in local and world space: bottom-left, top-left, top-right, bottom-right.
    std::array<Vector3, 4> GetLocalCorners() const;
    std::array<Vector3, 4> GetWorldCorners() const;

    void SetSizeWithCurrentAnchors(Axis axis, float size);
    // Anchors the axis to one edge of the parent, `inset` from it, with the given size.
    void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);

    // Anchors (0, 0)-(1, 1), zero offsets: fills the parent.
    void Stretch();

    // Whether a world (screen) point lies inside the rectangle, edges included.
    bool ContainsWorldPoint(Vector2 worldPoint) const;

protected:
    Matrix4x4 LocalMatrix() const override;
    void CopyFrom(const Transform& other) override;
    void OnHierarchyChanged() override;

private:
    friend class LayoutRebuilder;
    friend class LayoutGroup;
    friend class ContentSizeFitter;

    void Change(Vector2& field, Vector2 value);

    // The enabled layout controllers on this object, kept by the controllers themselves so the
    // layout pass needs no search of the components.
    std::vector<ContentSizeFitter*> _fitters;
    std::vector<LayoutGroup*> _groups;
    bool _layoutQueued = false;
    mutable Rect _rect;
    mutable std::uint64_t _rectAt = 0; // the count of moves `_rect` was worked out at
    Vector2 _anchorMin{0.5f, 0.5f};
    Vector2 _anchorMax{0.5f, 0.5f};
    Vector2 _pivot{0.5f, 0.5f};
    Vector2 _sizeDelta{100, 100};
};

} // namespace engine
