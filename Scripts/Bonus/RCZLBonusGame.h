#pragma once
// The Zombieland graves bonus: a panel of graves that slides in, takes a fixed number of picks
// counted down on its heads-up strip, and adds each opened grave's reward to its totals. After
// the last pick it waits a second, opens the win alert and slides away, closing every grave.
//
// Totals start each bonus at 0 coins, 5 free spins and multiplier 0; the free games run at
// multiplier + 1. Bonus coins picked but not yet shown on the win alert are credited if the
// panel goes away first (the scene unloads, the game quits).
//
// Scene data: graves, selectCount (a label under hud), hud (the strip), game (the graves area),
// alert. The panel's object carries a canvas group.

#include "Bonus/RCZLBGRewardTypes.h"

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"

#include <cstdint>
#include <vector>

namespace engine {
class CanvasGroup;
class RectTransform;
class Text;
} // namespace engine

class RCZLBGGrave;
class RCZLBGWinAlert;

class RCZLBonusGame final : public engine::Behaviour {
public:
    static constexpr float MoveSeconds = 1.0f;
    static constexpr float AlarmDelaySeconds = 1.0f;
    static constexpr std::int32_t StartFreeSpins = 5;

    std::vector<engine::Ref<RCZLBGGrave>> graves;
    engine::Ref<engine::Text> selectCount;
    engine::Ref<engine::RectTransform> hud;
    engine::Ref<engine::RectTransform> game;
    engine::Ref<RCZLBGWinAlert> alert;
    std::int32_t multiplier = 0;
    std::int32_t freeSpins = StartFreeSpins;
    std::int32_t coins = 0;

    // Starts a bonus of `count` picks: fresh totals, the panel slides in, input once it is in.
    void Appear(int count);

    std::int32_t select() const { return _select; }
    // Shown as "Graves left: 3"; reaching 0 ends the game.
    void select(std::int32_t value);
    bool enable() const { return _enable; }
    // The panel's input.
    void enable(bool value);

    // One pick; ignored when no picks remain.
    void ValueChanged(RCZLBGRewardTypes type);
    void GameOver();
    void ShowAlarm();
    void Disappear();
    // Slides the graves area and the strip in (true) or out; returns the strip's tween.
    engine::ValueTween<float> Move(bool show);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    engine::Ref<engine::CanvasGroup> _canvas;
    std::int32_t _select = 0;
    bool _enable = false;
    float _hudHiddenY = 0;
    // From Appear until the win alert shows the totals.
    bool _playing = false;
};
