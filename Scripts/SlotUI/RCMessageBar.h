#pragma once
// The strip under the reels: what the machine is doing, in one line. Idle it says what opens
// the bonus; while the reels turn it wishes luck; in free games it says so; while the lines of
// a win are shown in turn it reads the one shown ("LINE 7 · 3 × Carrot · 150"), which the win
// presenter hands it.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <string>

namespace engine {
class Text;
} // namespace engine

class RCReels;

class RCMessageBar final : public engine::Behaviour {
public:
    static constexpr const char* SpinningText = "GOOD LUCK!";
    static constexpr const char* FreeGamesText = "FREE SPINS \u00B7 GOOD LUCK!";

    engine::Ref<engine::Text> text;
    engine::Ref<RCReels> reels;
    // What it says while nothing happens.
    std::string idle;

    // The line being shown, or "" once none is.
    void ShowLine(std::string line);
    // What the strip says now.
    std::string Current() const;

protected:
    void Update() override;

private:
    std::string _line;
};
