#pragma once
// The Lucky Farm bonus panel: the mill, its spin button and the totals the spins win (bonus
// coins, free spins, the free-game multiplier, mill spins left, arrows, the expanding wild).
// Each spin pays every segment under an arrow; when no mill spin is left the panel fades out a
// second later and the win alert opens with the totals. The totals stay until the win alert's
// Reset; coins and the expanding wild are not cleared by Appear.
//
// Coins won on the mill and not yet handed to the win alert are paid if the panel goes away
// (the scene unloads, the game quits) while the bonus runs.
//
// Scene data: mill, tutorial, coinLabel, coinEnable, alert, multiplierLabel, multilierEnable,
// freeSpinsLabel, freeSpinsEnable, millSpinLabel, millArrowsLabel, expandWildObject; the panel
// object carries a canvas group. The spin button calls OnSpin.

#include "Bonus/RCLFBGRewardTypes.h"
#include "Slots/RCLFBonusGameSettings.h"

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace engine {
class CanvasGroup;
class GameObject;
class Text;
} // namespace engine

class RCBankCoinPanel;
class RCLFBGMill;
class RCLFBGReward;
class RCLFBSWinAlert;

class RCLFBonusGame final : public engine::Behaviour {
public:
    static constexpr float FadeSeconds = 0.4f;
    static constexpr float GameOverDelay = 1.0f;
    static constexpr std::int32_t MaxMillArrows = 3;

    engine::Ref<RCLFBGMill> mill;
    engine::Ref<engine::GameObject> tutorial;
    engine::Ref<engine::Text> coinLabel;
    engine::Ref<engine::GameObject> coinEnable;
    engine::Ref<RCLFBSWinAlert> alert;
    engine::Ref<engine::Text> multiplierLabel;
    engine::Ref<engine::GameObject> multilierEnable;
    engine::Ref<engine::Text> freeSpinsLabel;
    engine::Ref<engine::GameObject> freeSpinsEnable;
    engine::Ref<engine::Text> millSpinLabel;
    engine::Ref<engine::Text> millArrowsLabel;
    engine::Ref<engine::GameObject> expandWildObject;

    std::int32_t coins() const { return _coins; }
    void coins(std::int32_t value);
    std::int32_t multiplier() const { return _multiplier; }
    void multiplier(std::int32_t value);
    std::int32_t freeSpins() const { return _freeSpins; }
    void freeSpins(std::int32_t value);
    std::int32_t millSpins() const { return _millSpins; }
    void millSpins(std::int32_t value);
    std::int32_t millArrows() const { return _millArrows; }
    // Kept to 3 extra arrows at most.
    void millArrows(std::int32_t value);
    bool expandWild() const { return _expandWild; }
    void expandWild(bool value);
    bool active() const { return _active; }
    void active(bool value);
    bool running() const { return _running; }

    // Starts a bonus: the multiplier starts at 1 (its display untouched), the mill spins, arrows
    // and free spins come from `settings`, and the panel fades in.
    void Appear(RCLFBonusGameSettings settings);
    // Fades out and lets input through; `completion` runs at the end.
    void Disappear(std::function<void()> completion);
    // The spin button.
    void OnSpin() { RotationStart(); }
    // Ignored while the mill turns or with no mill spin left.
    void RotationStart();
    void RotationEnded(const std::vector<RCLFBGReward*>& rewards);
    void RewardForType(RCLFBGRewardTypes type);
    void IsGameOver();
    void AnimateTutorial(bool value);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    bool _running = false;
    engine::Ref<engine::CanvasGroup> _canvas;
    std::int32_t _coins = 0;
    std::int32_t _multiplier = 0;
    std::int32_t _freeSpins = 0;
    std::int32_t _millSpins = 0;
    std::int32_t _millArrows = 0;
    bool _expandWild = false;
    bool _active = false;
    int _fadeId = 0;
};
