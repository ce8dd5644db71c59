#include "engine/core/Random.h"

#include <random>

namespace engine {

namespace {

std::uint64_t SplitMix(std::uint64_t& x)
{
    std::uint64_t z = (x += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

} // namespace

RandomStream::RandomStream()
{
    std::random_device entropy;
    std::uint64_t x = (static_cast<std::uint64_t>(entropy()) << 32) | entropy();
    for (std::uint64_t& word : _s)
        word = SplitMix(x);
}

void RandomStream::Seed(std::uint32_t seed)
{
    // splitmix64 never gives four zero words in a row, the one state xoshiro cannot leave.
    std::uint64_t x = seed;
    for (std::uint64_t& word : _s)
        word = SplitMix(x);
}

// One pair per thread: the game draws on the main thread only, and a simulation seeds each of
// its worker threads on its own.
RandomStream& Random::Main()
{
    static thread_local RandomStream stream;
    return stream;
}

RandomStream& Random::Looks()
{
    static thread_local RandomStream stream;
    return stream;
}

void Random::InitState(std::uint32_t seed)
{
    Main().Seed(seed);
    Looks().Seed(seed ^ LooksSeedMask);
}

} // namespace engine
