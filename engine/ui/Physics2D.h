#pragma once
// 2-D colliders and the point query the UI uses to tell taps on things from taps on nothing.
// Shapes are in their object's local space, so they move, scale and turn with it; with
// screen-space canvases the world point of a UI object is its screen position.

#include "engine/core/Math.h"
#include "engine/core/Component.h"

namespace engine {

class Collider2D : public Behaviour {
public:
    Vector2 offset() const { return _offset; }
    void offset(Vector2 value) { _offset = value; }

    bool OverlapPoint(Vector2 worldPoint) const;

protected:
    Collider2D() = default;
    void OnEnable() override;
    void OnDisable() override;
    // Whether a point in local space, relative to the offset, lies in the shape.
    virtual bool ContainsLocal(Vector2 point) const = 0;

private:
    Vector2 _offset;
};

class BoxCollider2D : public Collider2D {
public:
    Vector2 size() const { return _size; }
    void size(Vector2 value) { _size = value; }

protected:
    bool ContainsLocal(Vector2 point) const override;

private:
    Vector2 _size{1, 1};
};

class CircleCollider2D : public Collider2D {
public:
    float radius() const { return _radius; }
    void radius(float value) { _radius = value; }

protected:
    bool ContainsLocal(Vector2 point) const override;

private:
    float _radius = 0.5f;
};

class Physics2D {
public:
    // The first enabled collider (in the order they were enabled) containing the point, or null.
    static Collider2D* OverlapPoint(Vector2 worldPoint);
};

} // namespace engine
