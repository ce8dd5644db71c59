/*
 * Places objects in a tree: stores position, Euler angles and scale relative to the parent, and
 * derives world values by walking up the parent chain. The links themselves live in the game
 * objects: each `_parent` is a plain pointer, while the owning pointers sit in the parent's
 * `_children` or, for a root, in the scene's `_roots`. Setters finish with Moved(), which goes
 * with the cached local matrix; changes of parent or sibling order go through HierarchyChanged,
 * which also advances a global version.
 */
#include "engine/core/Transform.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"

#include <algorithm>

namespace engine {

namespace {
// Shared by all transforms, so a caller that kept an earlier value can tell that some tree
// changed, but not which one. Plain moves leave it alone.
std::uint64_t hierarchyChanges = 0;
} // namespace

// A null `changed` still advances the version; only the notification is skipped.
void Transform::HierarchyChanged(Transform* changed)
{
    ++hierarchyChanges;
    Moved();
    if (changed)
        changed->OnHierarchyChanged();
}

std::uint64_t Transform::hierarchyVersion() { return hierarchyChanges; }

void Transform::localPosition(Vector3 value)
{
    _localPosition = value;
    Moved();
}

void Transform::localEulerAngles(Vector3 value)
{
    _localEulerAngles = value;
    Moved();
}

void Transform::localScale(Vector3 value)
{
    _localScale = value;
    Moved();
}

Matrix4x4 Transform::LocalMatrix() const { return Matrix4x4::TRS(_localPosition, _localEulerAngles, _localScale); }

// The matrix is rebuilt only when `_moves` differs from the value noted at the last build, so code
// that writes the local fields directly must call Moved() afterwards.
const Matrix4x4& Transform::CachedLocalMatrix() const
{
    if (_localMatrixAt != _moves) {
        _localMatrix = LocalMatrix();
        _localMatrixAt = _moves;
    }
    return _localMatrix;
}

// Each ancestor multiplies from the left, giving root * ... * parent * local, so a point passes
// through the local matrix first.
Matrix4x4 Transform::localToWorldMatrix() const
{
    Matrix4x4 m = CachedLocalMatrix();
    for (const Transform* p = parent(); p; p = p->parent())
        m = p->CachedLocalMatrix() * m;
    return m;
}

Vector3 Transform::position() const { return localToWorldMatrix().translation(); }

void Transform::position(Vector3 value)
{
    const Transform* p = parent();
    const Vector3 local = p ? p->worldToLocalMatrix().MultiplyPoint(value) : value;
    // The local matrix of a derived transform may add an offset to the stored position.
    const Vector3 offset = LocalMatrix().translation() - _localPosition;
    // With a stored position of 5 and a matrix translation of 15 the offset is 10, so reaching
    // local 40 stores 30.
    localPosition(local - offset);
}

// Adds the angles axis by axis up the chain instead of composing rotations. The setter subtracts
// the parent's sum in the same way: asking for 50 under a parent at 30 stores 20.
Vector3 Transform::eulerAngles() const
{
    Vector3 e = _localEulerAngles;
    for (const Transform* p = parent(); p; p = p->parent())
        e += p->_localEulerAngles;
    return e;
}

void Transform::eulerAngles(Vector3 value)
{
    const Transform* p = parent();
    localEulerAngles(p ? value - p->eulerAngles() : value);
}

Vector3 Transform::lossyScale() const
{
    Vector3 s = _localScale;
    for (const Transform* p = parent(); p; p = p->parent())
        s = Vector3::Scale(s, p->_localScale);
    return s;
}

Transform* Transform::parent() const
{
    GameObject* p = gameObject()->_parent;
    return p ? p->transform() : nullptr;
}

Transform* Transform::root() const
{
    const Transform* t = this;
    while (t->parent())
        t = t->parent();
    return const_cast<Transform*>(t);
}

int Transform::childCount() const { return static_cast<int>(gameObject()->_children.size()); }

Transform* Transform::GetChild(int index) const
{
    auto& children = gameObject()->_children;
    if (index < 0 || index >= static_cast<int>(children.size()))
        return nullptr;
    return children[static_cast<std::size_t>(index)]->transform();
}

// A transform counts as its own child here, which lets SetParent refuse the object itself along
// with its descendants.
bool Transform::IsChildOf(const Transform* ancestor) const
{
    for (const Transform* t = this; t; t = t->parent())
        if (t == ancestor)
            return true;
    return false;
}

// Takes the first child with a matching name at each level and never goes back: if two children
// are named "a" and only the second holds "b", "a/b" gives null. An empty path gives null too.
Transform* Transform::Find(std::string_view path) const
{
    const Transform* current = this;
    while (!path.empty()) {
        const auto slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        const Transform* next = nullptr;
        for (auto& child : current->gameObject()->_children) {
            if (child->name() == name) {
                next = child->transform();
                break;
            }
        }
        if (!next)
            return nullptr;
        current = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return current == this ? nullptr : const_cast<Transform*>(current);
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays)
{
    GameObject* go = gameObject();
    GameObject* oldParentObject = go->_parent;
    GameObject* newParentObject = newParent ? newParent->gameObject() : nullptr;
    if (newParentObject == oldParentObject)
        return;
    if (newParent && newParent->IsChildOf(this)) {
        Log::Error("SetParent would make an object its own ancestor", go);
        return;
    }

    // World values depend on the parent chain, so they are taken before the links change. The
    // scene is read now as well, because an object that becomes a root joins the scene it was in.
    const Matrix4x4 world = localToWorldMatrix();
    const Vector3 worldEuler = eulerAngles();
    const Vector3 worldScale = lossyScale();
    Scene* scene = go->scene();

    // Take the object out of its current sibling list.
    std::unique_ptr<GameObject> owned;
    auto& from = oldParentObject ? oldParentObject->_children : scene->_roots;
    for (auto it = from.begin(); it != from.end(); ++it) {
        if (it->get() == go) {
            // The list owns the object, so ownership moves out before the erase, which would
            // otherwise destroy it.
            owned = std::move(*it);
            from.erase(it);
            break;
        }
    }

    Moved();
    if (newParentObject) {
        go->_parent = newParentObject;
        go->_scene = nullptr;
        newParentObject->_children.push_back(std::move(owned));
    } else {
        go->_parent = nullptr;
        go->_scene = scene;
        scene->_roots.push_back(std::move(owned));
    }

    // Without this step the local values stay as they are, and the object shifts with its new
    // parent.
    if (worldPositionStays) {
        const Transform* p = parent();
        const Vector3 worldPos = world.translation();
        const Vector3 local = p ? p->worldToLocalMatrix().MultiplyPoint(worldPos) : worldPos;
        // As in position(value): a derived local matrix (anchors) may offset the stored position.
        const Vector3 offset = LocalMatrix().translation() - _localPosition;
        _localPosition = local - offset;
        _localEulerAngles = p ? worldEuler - p->eulerAngles() : worldEuler;
        if (p) {
            const Vector3 ps = p->lossyScale();
            // World scale 6 under a parent scale of 2 stores 3; a parent scale of 0 cannot be
            // divided out, so the world value is stored unchanged.
            auto safeDiv = [](float a, float b) { return b == 0 ? a : a / b; };
            _localScale = {safeDiv(worldScale.x, ps.x), safeDiv(worldScale.y, ps.y), safeDiv(worldScale.z, ps.z)};
        } else {
            _localScale = worldScale;
        }
        Moved();
    }
    if (oldParentObject)
        HierarchyChanged(oldParentObject->transform());
    HierarchyChanged(this);
    // Comes last, once the links and local values are final.
    World::Get().HierarchyActivationChanged(go);
}

int Transform::GetSiblingIndex() const
{
    GameObject* go = gameObject();
    auto& list = go->_parent ? go->_parent->_children : go->scene()->_roots;
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == go)
            return static_cast<int>(i);
    return 0;
}

void Transform::SetSiblingIndex(int index)
{
    GameObject* go = gameObject();
    auto& list = go->_parent ? go->_parent->_children : go->scene()->_roots;
    const int current = GetSiblingIndex();
    index = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
    if (index == current)
        return;
    auto owned = std::move(list[static_cast<std::size_t>(current)]);
    list.erase(list.begin() + current);
    // The index counts positions after the removal: moving A to 2 in A B C D leaves B C D, then
    // gives B C A D.
    list.insert(list.begin() + index, std::move(owned));
    HierarchyChanged(this);
}

void Transform::SetAsLastSibling()
{
    GameObject* go = gameObject();
    auto& list = go->_parent ? go->_parent->_children : go->scene()->_roots;
    SetSiblingIndex(static_cast<int>(list.size()) - 1);
}

// Copies local values only; under different parents the two can still differ in world space.
void Transform::CopyFrom(const Transform& other)
{
    _localPosition = other._localPosition;
    _localEulerAngles = other._localEulerAngles;
    _localScale = other._localScale;
    Moved();
}

} // namespace engine
