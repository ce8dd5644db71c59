#pragma once
// The alert a Zombieland scatter win opens: it tells how many graves the player may open, and
// its button starts the graves bonus.
//
// Scene data: the alert's, and bonusGame, reels and countLabel (optional; shows graveCount).

#include "SlotUI/RCAlert.h"

#include "engine/core/Object.h"

#include <cstdint>

namespace engine {
class Text;
}

class RCReels;
class RCZLBonusGame;

class RCZLBGStartAlert final : public RCAlert {
public:
    engine::Ref<RCZLBonusGame> bonusGame;
    engine::Ref<RCReels> reels;
    engine::Ref<engine::Text> countLabel;
    // The picks of the bonus, written by the machine before it opens the alert.
    std::int32_t graveCount = 3;

    void Appear(Action completion) override;
    // The start button: closes the alert, opens the graves and stops the line presentation.
    // Once per opening.
    void OnCollect() override;
};
