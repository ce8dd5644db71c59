#pragma once
// The daily reward: a row of day tiles with rising rewards, today's tile marked, and a collect
// button that pays it once per install day (whole 24-hour periods since install). The state is
// read when the lobby opens.
//
// Scene data: collect (starts non-interactable), days (in day order), coinPanel. A day tile:
// rewardLabel, reward, and a toggle on the tile's object.

#include "Game/Coins.h"
#include "Game/RCMeters.h"

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <cstdint>
#include <vector>

namespace engine {
class Button;
class Text;
} // namespace engine

class RCBankCoinPanel;

class RCLobbyDayReward final : public engine::Behaviour {
public:
    engine::Ref<engine::Text> rewardLabel;
    Coins reward = 0;

protected:
    void Awake() override;
};

class RCLobbyDailyReward final : public engine::Behaviour {
public:
    engine::Ref<engine::Button> collect;
    std::vector<engine::Ref<RCLobbyDayReward>> days;
    engine::Ref<RCBankCoinPanel> coinPanel;

    // The collect button: pays today's tile, records the collection, and switches off.
    void OnCollect();
    // Today's tile marked and the button live (true), or neither.
    void Enable(bool value);

    std::int32_t day() const { return _day; }

protected:
    void Start() override;

private:
    std::int32_t _day = 0;
};
