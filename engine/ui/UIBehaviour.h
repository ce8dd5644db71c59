#pragma once
// Base of the UI components, and the small types they share. UI objects carry a RectTransform
// in place of the plain Transform: create them with RectTransform::Create, or let the first UI
// component replace the plain one when it wakes (do not keep a pointer to the old Transform
// across that).

#include "engine/core/Component.h"

namespace engine {

class RectTransform;

// Where content sits inside a rectangle; text alignment and layout child alignment.
enum class TextAnchor {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight
};

// 0, 0.5 or 1 from the left, and from the top.
inline float HorizontalFraction(TextAnchor a) { return static_cast<float>(static_cast<int>(a) % 3) * 0.5f; }
inline float VerticalFractionFromTop(TextAnchor a) { return static_cast<float>(static_cast<int>(a) / 3) * 0.5f; }

class UIBehaviour : public Behaviour {
public:
    // The object's RectTransform; replaces a plain Transform on first use.
    RectTransform* rectTransform() const;
    // Enabled, and on an object active in the hierarchy.
    bool IsActive() const { return isActiveAndEnabled(); }

protected:
    UIBehaviour() = default;
    void Awake() override;
};

} // namespace engine
