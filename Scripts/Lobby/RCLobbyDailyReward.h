#pragma once
// The daily reward: a row of day tiles with rising rewards, today's tile marked, and a collect
// button that pays it once per install day (whole 24-hour periods since install). The state is
// read when the lobby opens.
//
// Once collected, the claimed day's tile is ticked and the collect button counts down to the
// next reward ("Next in 13:05:12"); when that moment comes while the lobby is open, the new
// day's tile is offered at once.
//
// Scene data: collect (starts non-interactable), caption (the button's text), days (in day
// order), coinPanel. A day tile: rewardLabel, reward, claimed (its tick), and a toggle on the
// tile's object.

#include "Game/Coins.h"
#include "Game/RCMeters.h"

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {
class Button;
class GameObject;
class Text;
} // namespace engine

class RCBankCoinPanel;

class RCLobbyDayReward final : public engine::Behaviour {
public:
    engine::Ref<engine::Text> rewardLabel;
    Coins reward = 0;
    engine::Ref<engine::GameObject> claimed;

protected:
    void Awake() override;
};

class RCLobbyDailyReward final : public engine::Behaviour {
public:
    engine::Ref<engine::Button> collect;
    engine::Ref<engine::Text> caption;
    std::vector<engine::Ref<RCLobbyDayReward>> days;
    engine::Ref<RCBankCoinPanel> coinPanel;

    // The collect button: pays today's tile, records the collection, and switches off.
    void OnCollect();
    // Today's tile marked and the button live (true), or neither.
    void Enable(bool value);

    std::int32_t day() const { return _day; }
    // The tile ticked as collected today, or -1.
    std::int32_t claimedDay() const { return _claimed; }
    // Seconds until the next reward can be collected; 0 while one is waiting.
    static double SecondsToNextReward();

protected:
    void Start() override;
    // Counts the button down to the next reward while the reward is collected.
    void Update() override;

private:
    // Reads the reward's state: today's tile offered, or the claimed one ticked and the
    // countdown running.
    void Refresh();
    void ShowClaimed(std::int32_t index);

    std::int32_t _day = 0;
    std::int32_t _claimed = -1;
    bool _waiting = false;
    std::string _collectText;
    std::int64_t _shownSeconds = -1;
};
