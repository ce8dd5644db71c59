#pragma once
// Experience and level. Staked coins become experience; a level is finished at
// MaxForLevel(level) = (power + power x increasePercent x (level - 1))^2 points. The stored
// level and experience change at once; the bar then walks to them, one level per frame at most,
// and the level-up alert opens once for the level reached, when the walk ends or when the next
// walk cuts it short.
//
// Scene data: progress, bar (stretched inside progress), partilcePrefab, icon, power (> 0),
// increasePercent (>= 0), levelText, percentText, alert.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Prefab.h"

#include <cstdint>
#include <string>

namespace engine {
class RectTransform;
class Text;
class Transform;
} // namespace engine

class RCLevelUpAlert;

class RCExperiencePanel final : public engine::Behaviour {
public:
    engine::Ref<engine::RectTransform> progress;
    engine::Ref<engine::RectTransform> bar;
    engine::Prefab partilcePrefab;
    engine::Ref<engine::Transform> icon;
    float power = 10;
    float increasePercent = 0.1f;
    engine::Ref<engine::Text> levelText;
    engine::Ref<engine::Text> percentText;
    engine::Ref<RCLevelUpAlert> alert;

    float xp() const { return _xp; }
    // Stores in the player record and saves.
    void xp(float value);
    std::int32_t level() const { return _level; }
    // A change is stored in the player record and saved.
    void level(std::int32_t value);
    // Experience needed to finish the current level.
    float max() const { return _max; }

    // For value > 0: animates the bar, updates the stored state, spawns the particle from `t`
    // (which may be null).
    void AddValue(float value, engine::RectTransform* t);
    float MaxForLevel(std::int32_t l) const;
    // Fills the bar to `p` (0..1) and shows the percentage ("42.5%").
    void UpdateBar(float p);
    // Spawns the experience particle at `t` and sends it to the icon; returns its duration, 0
    // without `t`.
    float AddParticle(engine::RectTransform* t);
    // Opens the level-up alert for the current level.
    void Alert();

    // The percentage text for a fraction: one decimal and a percent sign.
    static std::string PercentText(float p);

protected:
    void Awake() override;
    void Start() override;

private:
    void AnimateBar(float value);
    // Applies the experience to the stored level and experience.
    void TrueValues(float value);

    engine::Vector2 _size;
    float _max = 1;
    float _xp = 0;
    std::int32_t _level = 1;
    int _barTween = 0;
    std::int32_t _barStartLevel = 0; // level when the running walk began
    bool _levelsOnLoad = false;      // the record's experience made levels as it was read
};
