/*
 * Keeps a shared list of enabled colliders, which they join and leave in their enable and disable
 * hooks, and answers point queries by scanning it. A query takes the world point into a collider's
 * local space before the shape test.
 */
#include "engine/ui/Physics2D.h"

#include "engine/core/GameObject.h"

#include <cmath>

namespace engine {

namespace {
std::vector<Ref<Collider2D>>& Registry()
{
    static std::vector<Ref<Collider2D>> colliders;
    return colliders;
}
} // namespace

void Collider2D::OnEnable() { Registry().emplace_back(this); }

void Collider2D::OnDisable()
{
    // Also drops references whose collider is already gone.
    std::erase_if(Registry(), [this](const Ref<Collider2D>& c) { return !c || c.get() == this; });
}

bool Collider2D::OverlapPoint(Vector2 worldPoint) const
{
    if (!isActiveAndEnabled())
        return false;
    const Vector3 local = transform()->InverseTransformPoint(Vector3(worldPoint));
    return ContainsLocal(Vector2(local) - _offset);
}

bool BoxCollider2D::ContainsLocal(Vector2 p) const
{
    return std::fabs(p.x) <= _size.x * 0.5f && std::fabs(p.y) <= _size.y * 0.5f;
}

// Compares squares, so no root is needed.
bool CircleCollider2D::ContainsLocal(Vector2 p) const { return p.x * p.x + p.y * p.y <= _radius * _radius; }

Collider2D* Physics2D::OverlapPoint(Vector2 worldPoint)
{
    for (auto& ref : Registry())
        if (Collider2D* c = ref.get(); c && c->OverlapPoint(worldPoint))
            return c;
    return nullptr;
}

} // namespace engine
