#pragma once
// A Zombieland symbol view: its win effect takes the frame texture of the line it wins on, so
// each line's effect has its own look. The scatter result (no line) uses the first texture.

#include "Slots/RCSymbol.h"

#include <memory>
#include <vector>

namespace engine {
class Texture;
}

class RCZLSymbol final : public RCSymbol {
public:
    // One per line number, in line-number order.
    std::vector<std::shared_ptr<engine::Texture>> paylineFrameTextures;

    void AddParticle(const RCPayline* payline, float mult) override;
    // The texture of the result's line; throws for a line beyond the list (or an empty list).
    const std::shared_ptr<engine::Texture>& FrameForPayline(const RCPayline& payline) const;
};

