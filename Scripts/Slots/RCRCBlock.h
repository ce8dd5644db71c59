#pragma once
// A decorative block of the Ruby Crown screen with a glint gliding up and down over it.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
class RectTransform;
} // namespace engine

class RCRCBlock : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> blick;

    bool animate() const { return _animate; }
    void animate(bool value);

protected:
    void Awake() override;
    void Start() override;

private:
    engine::Ref<engine::RectTransform> _rectTransform;
    bool _animate = false;
};
