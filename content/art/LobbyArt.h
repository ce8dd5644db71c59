#pragma once
// The lobby's art, drawn in code: a tile and a splash for each machine, the prize wheel, the
// wheel button's badge, the gift box and the day tiles. Made once per process and kept.

#include "engine/core/Math.h"
#include "engine/media/Sprite.h"

#include <array>
#include <memory>
#include <string>

namespace content::art {

// The three machines as the lobby shows them.
enum class Machine { RubyCrown, LuckyFarm, Zombieland };

struct MachineLook {
    const char* title;       // "RUBY CROWN"
    const char* tagline;     // under the title
    const char* emoji[3];    // the machine's symbols, left to right
    engine::Color top, bottom, rim;
};
const MachineLook& LookOf(Machine machine);

// The lobby tile: the machine's colours, symbols and name.
std::shared_ptr<engine::Sprite> MachineTile(Machine machine, int width, int height);
// The loading screen's backdrop: the same look, large, without the name.
std::shared_ptr<engine::Sprite> MachineSplash(Machine machine, int width, int height);

// The prize wheel, `size` pixels square: 14 segments in two alternating colours, starting with
// segment 0 centred at the top and going clockwise, a gold rim with studs and a hub. The
// prizes are labels laid over it, so they stay sharp and readable.
std::shared_ptr<engine::Sprite> WheelFace(int size);
// A light over the segment at the top of a wheel face of the same size, rim to hub.
std::shared_ptr<engine::Sprite> WheelLanded(int size);
// The wheel's pointer, a gold arrow pointing down onto the rim.
std::shared_ptr<engine::Sprite> WheelPointer(int width, int height);
// A soft golden halo behind the wheel.
std::shared_ptr<engine::Sprite> WheelHalo(int size);
// The wheel button's "SPIN!" badge.
std::shared_ptr<engine::Sprite> SpinBadge(int width, int height);
// An emoji on its own (gift box, icons).
std::shared_ptr<engine::Sprite> Emoji(const std::string& emoji, int size);

} // namespace content::art
