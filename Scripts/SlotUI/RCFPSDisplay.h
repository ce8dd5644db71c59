#pragma once
// The frame-time overlay: a smoothed frame time and its rate in a strip along the top of the
// screen, "16.7 ms (60 fps)".

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <string>

namespace engine {
class Text;
} // namespace engine

class RCFPSDisplay final : public engine::Behaviour {
public:
    float deltaTime = 0; // smoothed frame time in seconds

    // "{0:0.0} ms ({1:0.} fps)".
    static std::string Text(float deltaTime);

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    engine::Ref<engine::Text> _label;
};
