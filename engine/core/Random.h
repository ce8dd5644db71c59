#pragma once
// The engine's random draws. Each thread has two streams: the main one, which decides what
// happens (a reel's outcome, a card, a prize), and a second one for draws that only change how
// things look (a reel's blur), so however many of those a frame takes, the main draws stay
// where they are. Tests and simulations seed them; the game never does.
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
//   - The looks stream of a seed is seeded with seed ^ 0x5EED100C.

#include <cstdint>
#include <random>

namespace engine {

// One stream of draws.
class RandomStream {
public:
    explicit RandomStream(std::uint32_t seed) : _generator(seed) { }

    void Seed(std::uint32_t seed) { _generator.seed(seed); }
    // A float in [min, max], both ends included.
    float Range(float min, float max);
    // An int in [min, max), the upper end excluded; an empty range returns min.
    int Range(int min, int max);
    // A float in [0, 1], both ends included.
    float value();

private:
    std::uint32_t Draw() { return static_cast<std::uint32_t>(_generator()); }

    std::mt19937 _generator;
};

class Random {
public:
    // Draws from the thread's main stream.
    static float Range(float min, float max) { return Main().Range(min, max); }
    static int Range(int min, int max) { return Main().Range(min, max); }
    static float value() { return Main().value(); }

    static RandomStream& Main();
    // The thread's stream for draws that only change what is shown.
    static RandomStream& Looks();

    // Seeds both streams of the thread.
    static void InitState(std::uint32_t seed);

    static constexpr std::uint32_t LooksSeedMask = 0x5EED100Cu;
};

} // namespace engine
