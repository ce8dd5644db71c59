#pragma once
// The engine's random generator, one per thread. Tests and simulations seed it; the game never does.
//
// A seed gives the same draws with every compiler and standard library: the generator is the
// 32-bit Mersenne Twister (its output is fixed by the C++ standard), and the mapping of its
// output to ranges is our own arithmetic rather than the library's distributions, whose
// results differ between implementations.
//   - Integers: Lemire's multiply-shift. The 64-bit product of a draw and the range size
//     keeps its high 32 bits; the few draws whose low 32 bits fall under 2^32 mod size are
//     drawn again, so every value is equally likely.
//   - Floats: the top 24 bits of a draw, u in [0, 2^24 - 1], give u / (2^24 - 1), so 0 and 1
//     both come out; a range is min + (max - min) * u / (2^24 - 1) in double precision,
//     rounded once to float, with u = 0 giving min and u = 2^24 - 1 giving max exactly.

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
