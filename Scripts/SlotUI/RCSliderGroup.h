#pragma once
// Couples sliders: moving one moves the second to the last by the opposite amount.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <vector>

namespace engine {
class Slider;
} // namespace engine

class RCSliderGroup final : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::Slider>> sliders;
    float startValue = 0; // the last recorded normalized value

    void OnSliderChanged(engine::Slider* slider);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    bool _moving = false;
};
