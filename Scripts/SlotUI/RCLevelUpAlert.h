#pragma once
// The level-up alert: shows the level reached, fans its stars out from the first one and pays
// level x level x 0.44 x 1000 coins, worked in single precision (level 17 pays 127159.99). A
// level-up while the alert still holds an uncollected reward adds its reward to it, and an alert
// left open when the screen goes is paid then, once.
//
// Scene data as RCAlertRewardAnim, plus `level`; the title holds "Stars" (whose children are
// the star images) and "LevelUp Text".

#include "SlotUI/RCAlert.h"

#include "engine/core/Math.h"

#include <cstdint>
#include <map>

struct StarData {
    engine::Vector3 position; // anchored position, z = 0
    engine::Vector3 rotation; // Euler angles
    engine::Color color;
};

class RCLevelUpAlert final : public RCAlertRewardAnim {
public:
    engine::Ref<engine::Text> level;

    using RCAlertRewardAnim::Appear;
    // Opens the alert for `level` with its reward.
    void Appear(std::int32_t level, Action completion);
    void ScaleActionCompleted() override;

    std::int32_t shownLevel() const { return _level; }
    // The coins a level pays.
    static Coins Reward(std::int32_t level);

protected:
    void Awake() override;
    // The level-up fanfare, when the alert is on screen and not while it waits its turn.
    void OnShow() override;
    void OnDestroy() override;

private:
    // Places star `i` on star 0, invisible.
    void Collapse(int i);

    std::int32_t _level = 0;
    engine::Ref<engine::RectTransform> _levelUpText;
    engine::Ref<engine::RectTransform> _stars;
    std::map<int, StarData> _starPos;
};
