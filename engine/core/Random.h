#pragma once
// The engine's random draws. Each thread has two streams: the main one, which decides what
// happens (a reel's outcome, a card, a prize), and a second one for draws that only change how
// things look (a reel's blur), so however many of those a frame takes, the main draws stay
// where they are. Tests and simulations seed them; the game never does.
//
// A seed gives the same draws with every compiler, library and processor, as everything below is
// integer arithmetic fixed here or exact in double precision:
//   - The generator is xoshiro256++ (Blackman and Vigna): 256 bits of state, 64 bits a step.
//   - A 32-bit seed s fills the state with four outputs of splitmix64 started at s: x += 0x9e37
//     79b97f4a7c15; z = (x ^ x >> 30) * 0xbf58476d1ce4e5b9; z = (z ^ z >> 27) * 0x94d049bb133111eb;
//     word = z ^ z >> 31.
//   - A draw is the top 32 bits of a step.
//   - Integers: Lemire's multiply-shift. The 64-bit product of a draw and the range size
//     keeps its high 32 bits; the few draws whose low 32 bits fall under 2^32 mod size are
//     drawn again, so every value is equally likely.
//   - Floats: the top 24 bits of a draw, u in [0, 2^24 - 1], give u / (2^24 - 1), so 0 and 1
//     both come out; a range is min + (max - min) * u / (2^24 - 1) in double precision,
//     rounded once to float, with u = 0 giving min and u = 2^24 - 1 giving max exactly.
//   - The looks stream of seed s is seeded with s ^ 0x5EED100C.
// tests/engine/core/RandomTests.cpp pins the draws of a few seeds.

#include <array>
#include <cstdint>

namespace engine {

// One stream of draws.
class RandomStream {
public:
    // The steps of a float draw: u in [0, FloatSteps].
    static constexpr std::uint32_t FloatSteps = (1u << 24) - 1;

    // Seeded from the system's entropy.
    RandomStream();
    explicit RandomStream(std::uint32_t seed) { Seed(seed); }

    void Seed(std::uint32_t seed);

    // One step of the generator.
    std::uint64_t Next()
    {
        const std::uint64_t result = Rotate(_s[0] + _s[3], 23) + _s[0];
        const std::uint64_t t = _s[1] << 17;
        _s[2] ^= _s[0];
        _s[3] ^= _s[1];
        _s[1] ^= _s[2];
        _s[0] ^= _s[3];
        _s[2] ^= t;
        _s[3] = Rotate(_s[3], 45);
        return result;
    }
    std::uint32_t Draw() { return static_cast<std::uint32_t>(Next() >> 32); }
    // A float draw's step, u in [0, FloatSteps].
    std::uint32_t Step() { return Draw() >> 8; }

    // A float in [min, max], both ends included.
    float Range(float min, float max) { return RangeAt(min, max, Step()); }
    // An int in [min, max), the upper end excluded; an empty range returns min.
    int Range(int min, int max)
    {
        if (max <= min)
            return min;
        const auto size = static_cast<std::uint32_t>(static_cast<std::int64_t>(max) - min);
        return static_cast<int>(static_cast<std::int64_t>(min) + Below(size));
    }
    // A float in [0, 1], both ends included.
    float value() { return static_cast<float>(Step()) / static_cast<float>(FloatSteps); }

    // The float draw of step u: min + (max - min) u / FloatSteps, as the rules above give it.
    static float RangeAt(float min, float max, std::uint32_t u)
    {
        if (u == 0)
            return min;
        if (u >= FloatSteps)
            return max;
        // The product of a 24-bit step and a float difference is exact in a double, and the
        // only multiply feeds a divide, so no compiler can fuse it into a different result.
        const double span = static_cast<double>(max) - static_cast<double>(min);
        const double offset = span * static_cast<double>(u) / static_cast<double>(FloatSteps);
        return static_cast<float>(static_cast<double>(min) + offset);
    }

private:
    static std::uint64_t Rotate(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

    // A whole number in [0, size), size > 0.
    std::uint32_t Below(std::uint32_t size)
    {
        std::uint64_t product = static_cast<std::uint64_t>(Draw()) * size;
        auto low = static_cast<std::uint32_t>(product);
        if (low < size) [[unlikely]] {
            // 2^32 mod size: the draws that would favour the lowest values.
            const std::uint32_t threshold = (0u - size) % size;
            while (low < threshold) {
                product = static_cast<std::uint64_t>(Draw()) * size;
                low = static_cast<std::uint32_t>(product);
            }
        }
        return static_cast<std::uint32_t>(product >> 32);
    }

    std::array<std::uint64_t, 4> _s{};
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
