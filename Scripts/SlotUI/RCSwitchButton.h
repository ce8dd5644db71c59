#pragma once
// A machine's button for a setting that is on or off (the sound, turbo spins): shows the state
// by its two icons and flips it when clicked. It follows the setting however it was changed
// (the M key, the settings panel).
//
// Scene data: onIcon and offIcon, the pictures of the two states; read and write, the setting.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <functional>

namespace engine {
class GameObject;
}

class RCSwitchButton final : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> onIcon;
    engine::Ref<engine::GameObject> offIcon;
    std::function<bool()> read;
    std::function<void(bool)> write;

    void OnClick();

protected:
    void Update() override;
};
