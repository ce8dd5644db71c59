#pragma once
// Tap sounds: a button's click, or a toggle's change, plays the sound manager's tap.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Button;
class Toggle;
} // namespace engine

class RCButtonTap final : public engine::Behaviour {
protected:
    void Start() override;
    void OnDestroy() override;

private:
    engine::Ref<engine::Button> _button;
};

class RCToggleTap final : public engine::Behaviour {
protected:
    void Start() override;
    void OnDestroy() override;

private:
    engine::Ref<engine::Toggle> _toggle;
};
