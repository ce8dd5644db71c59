#pragma once
// Hold the spin button for holdDuration to start auto-spin; press it again to stop. The
// button's look is exchanged on every toggle.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Selectable.h"

#include <memory>

namespace engine {
class Sprite;
}

class RCBottomPanel;
class RCReels;

class RCReelAutoSpin : public engine::Behaviour {
public:
    // Scene data: the spin button's other look.
    std::shared_ptr<engine::Sprite> normalSprite;
    engine::SpriteState state;
    float holdDuration = 1.1f;

    void OnSpinDown();
    void OnSpinUp();
    // Exchanges the spin button's sprite and sprite states with the other look.
    void SwapSpinSprite(RCBottomPanel* basePanel);

    bool timing() const { return _start; }

protected:
    void Awake() override;
    void Update() override;

private:
    float _startTime = 0;
    bool _start = false;
    engine::Ref<RCReels> _reels;
};
