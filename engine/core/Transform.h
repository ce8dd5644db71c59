#pragma once
// Position, rotation and scale of a game object, and its place in the hierarchy. Rotation is
// kept as Euler angles in degrees (applied z, then x, then y). The hierarchy itself is owned by
// the game objects; Transform is its public face.

#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <cstdint>
#include <string_view>

namespace engine {

class Transform : public Component {
public:
    Transform() { Moved(); }
    ~Transform() override { Moved(); }

    Vector3 localPosition() const { return _localPosition; }
    void localPosition(Vector3 value);
    Vector3 localEulerAngles() const { return _localEulerAngles; }
    void localEulerAngles(Vector3 value);
    Vector3 localScale() const { return _localScale; }
    void localScale(Vector3 value);

    // World space.
    Vector3 position() const;
    void position(Vector3 value);
    // Sum of the Euler angles up the hierarchy: exact for rotations about one axis.
    Vector3 eulerAngles() const;
    void eulerAngles(Vector3 value);
    Vector3 lossyScale() const;

    Matrix4x4 localToWorldMatrix() const;
    Matrix4x4 worldToLocalMatrix() const { return localToWorldMatrix().InverseAffine(); }
    Vector3 TransformPoint(Vector3 p) const { return localToWorldMatrix().MultiplyPoint(p); }
    Vector3 InverseTransformPoint(Vector3 p) const { return worldToLocalMatrix().MultiplyPoint(p); }

    // Hierarchy.
    Transform* parent() const;
    void SetParent(Transform* parent, bool worldPositionStays = true);
    void parent(Transform* value) { SetParent(value, true); }
    Transform* root() const;
    int childCount() const;
    Transform* GetChild(int index) const;
    bool IsChildOf(const Transform* ancestor) const;
    // A child by name or by a path of names separated by '/' ("Layout/Share"); inactive
    // children are found too. Null when there is none.
    Transform* Find(std::string_view path) const;

    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();

    // A change of the tree's shape at this transform's object: it moved to another parent or
    // place among its siblings, turned active or inactive in the hierarchy, or one of its
    // behaviours was enabled, disabled, added or removed. Counted, so caches of the tree (the UI
    // draw order) can tell they are stale, and passed on to the transform (the UI lays out again).
    static void HierarchyChanged(Transform* changed);
    static std::uint64_t hierarchyVersion();

protected:
    virtual void OnHierarchyChanged() { }

    // The local matrix; RectTransform derives its position from anchors here.
    virtual Matrix4x4 LocalMatrix() const;
    // LocalMatrix, computed once until some transform changes.
    const Matrix4x4& CachedLocalMatrix() const;

    // Some transform changed (place, rotation, scale, rectangle, parent, a transform made or
    // freed): whatever was derived from transforms before is stale. One count for all is
    // enough: the UI derives everything after the frame's changes, once per frame.
    static void Moved() { ++_moves; }
    static std::uint64_t moves() { return _moves; }

    // Copies position, rotation and scale when one kind of transform replaces another.
    virtual void CopyFrom(const Transform& other);

private:
    friend class GameObject;

    Vector3 _localPosition;
    Vector3 _localEulerAngles;
    Vector3 _localScale = Vector3::one();
    mutable Matrix4x4 _localMatrix;
    mutable std::uint64_t _localMatrixAt = 0; // the count of moves it was computed at
    static inline std::uint64_t _moves = 1;
};

} // namespace engine
