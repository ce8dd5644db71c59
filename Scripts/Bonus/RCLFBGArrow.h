#pragma once
// An arrow of the mill. While animated it breathes (squeezed and stretched in turn) and its glow
// pulses; it stops when switched off, disabled or destroyed.
//
// Scene data: glow (an object with an image), clean (the glow's colour; its alpha is animated).

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
class Image;
} // namespace engine

class RCLFBGArrow final : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> glow;
    engine::Color clean{1.0f, 0.9504018f, 0.0f, 0.0f};

    bool animate() const { return _animate; }
    void animate(bool value);

    void Animate(bool value);

protected:
    void Start() override;
    void OnDisable() override;

private:
    engine::Image* GlowImage();

    engine::Ref<engine::Image> _glow;
    bool _animate = false;
};
