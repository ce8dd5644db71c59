#include "engine/core/Random.h"

#include <random>

namespace engine {

namespace {

// One per thread: the game draws on the main thread only, and a simulation seeds each of its
// worker threads on its own.
std::mt19937& Generator()
{
    static thread_local std::mt19937 generator{std::random_device{}()};
    return generator;
}

std::uint32_t Draw() { return static_cast<std::uint32_t>(Generator()()); }

constexpr std::uint32_t FloatSteps = (1u << 24) - 1;

// 24 bits: as many as a float's mantissa holds, so every step is a distinct float in [0, 1].
std::uint32_t DrawSteps() { return Draw() >> 8; }

} // namespace

float Random::value() { return static_cast<float>(DrawSteps()) / static_cast<float>(FloatSteps); }

float Random::Range(float min, float max)
{
    const std::uint32_t u = DrawSteps();
    if (u == 0)
        return min;
    if (u == FloatSteps)
        return max;
    // The product of a 24-bit step and a float difference is exact in a double, and the only
    // multiply feeds a divide, so no compiler can fuse it into a different result.
    const double span = static_cast<double>(max) - static_cast<double>(min);
    const double offset = span * static_cast<double>(u) / static_cast<double>(FloatSteps);
    return static_cast<float>(static_cast<double>(min) + offset);
}

int Random::Range(int min, int max)
{
    if (max <= min)
        return min;
    const auto size = static_cast<std::uint32_t>(static_cast<std::int64_t>(max) - min);
    std::uint64_t product = static_cast<std::uint64_t>(Draw()) * size;
    auto low = static_cast<std::uint32_t>(product);
    if (low < size) {
        // 2^32 mod size: the draws that would favour the lowest values.
        const std::uint32_t threshold = (0u - size) % size;
        while (low < threshold) {
            product = static_cast<std::uint64_t>(Draw()) * size;
            low = static_cast<std::uint32_t>(product);
        }
    }
    return static_cast<int>(static_cast<std::int64_t>(min) + static_cast<std::int64_t>(product >> 32));
}

void Random::InitState(std::uint32_t seed) { Generator().seed(seed); }

} // namespace engine
