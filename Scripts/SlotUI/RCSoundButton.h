#pragma once
// A machine's sound button: shows whether the sound is on (and so the music) and switches it,
// as the M key and the settings panel's sound switch do.
//
// Scene data: onIcon and offIcon, the pictures of the two states.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
}

class RCSoundButton final : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> onIcon;
    engine::Ref<engine::GameObject> offIcon;

    void OnClick();

protected:
    // Follows the switch however it was changed.
    void Update() override;
};
