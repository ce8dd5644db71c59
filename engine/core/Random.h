#pragma once
// The engine's single random generator. Tests and simulations seed it; the game never does.

#include <cstdint>

namespace engine {

class Random {
public:
    // A float in [min, max], both ends included.
    static float Range(float min, float max);
    // An int in [min, max), the upper end excluded; an empty range returns min.
    static int Range(int min, int max);
    // A float in [0, 1], both ends included.
    static float value();

    static void InitState(std::uint32_t seed);
};

} // namespace engine
