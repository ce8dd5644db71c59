#include "engine/core/Random.h"

namespace engine {

namespace {

constexpr std::uint32_t FloatSteps = (1u << 24) - 1;

} // namespace

// 24 bits: as many as a float's mantissa holds, so every step is a distinct float in [0, 1].
float RandomStream::value() { return static_cast<float>(Draw() >> 8) / static_cast<float>(FloatSteps); }

float RandomStream::Range(float min, float max)
{
    const std::uint32_t u = Draw() >> 8;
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

int RandomStream::Range(int min, int max)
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

// One pair per thread: the game draws on the main thread only, and a simulation seeds each of
// its worker threads on its own.
RandomStream& Random::Main()
{
    static thread_local RandomStream stream{std::random_device{}()};
    return stream;
}

RandomStream& Random::Looks()
{
    static thread_local RandomStream stream{std::random_device{}()};
    return stream;
}

void Random::InitState(std::uint32_t seed)
{
    Main().Seed(seed);
    Looks().Seed(seed ^ LooksSeedMask);
}

} // namespace engine
