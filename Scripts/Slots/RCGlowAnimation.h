#pragma once
// A shine that sweeps across a graphic (an image or a label) through its material's
// "_ShineLocation", with a pause before each sweep as long as the sweep itself. A disabled glow
// does not sweep; enabled again, a glow that is on sweeps again.

#include "engine/core/Component.h"

#include <memory>

namespace engine {
class Material;
}

class RCGlowAnimation : public engine::Behaviour {
public:
    float location = 0;
    float width = 0.25f;
    float duration = 1;
    bool animateOnWake = false;
    // Sweeps to play; -1 repeats forever.
    int repeat = -1;
    bool ignoreTimeScale = false;

    bool enable() const { return _enable; }
    void enable(bool value);
    void Action(bool animate);
    void Stop(bool animate);
    void SetShineLocation(float value);
    engine::Material* Material();
    engine::Material* GetMaterial();
    // Gives the material to the image and sets its width and location.
    void SetMaterial();

    int actionId() const { return _actionId; }

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void StartSweep();

    std::shared_ptr<engine::Material> _material;
    int _actionId = 0;
    bool _enable = false;
};
