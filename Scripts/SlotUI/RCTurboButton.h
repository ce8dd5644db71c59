#pragma once
// A machine's turbo button: shows whether turbo spins are on and switches them, as the settings
// panel's switch does.
//
// Scene data: onIcon and offIcon, the pictures of the two states.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
}

class RCTurboButton final : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> onIcon;
    engine::Ref<engine::GameObject> offIcon;

    void OnClick();

protected:
    // Follows the setting however it was changed.
    void Update() override;
};
