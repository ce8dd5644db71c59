#include "engine/core/Random.h"

#include <algorithm>
#include <random>

namespace engine {

namespace {
std::mt19937& Generator()
{
    static std::mt19937 generator{std::random_device{}()};
    return generator;
}
} // namespace

float Random::value()
{
    // Divide by the largest draw so that both 0 and 1 can come out.
    const double u = static_cast<double>(Generator()()) / static_cast<double>(std::mt19937::max());
    return static_cast<float>(u);
}

float Random::Range(float min, float max)
{
    const float v = min + (max - min) * value();
    return std::clamp(v, std::min(min, max), std::max(min, max));
}

int Random::Range(int min, int max)
{
    if (max <= min)
        return min;
    std::uniform_int_distribution<long long> dist(min, static_cast<long long>(max) - 1);
    return static_cast<int>(dist(Generator()));
}

void Random::InitState(std::uint32_t seed) { Generator().seed(seed); }

} // namespace engine
