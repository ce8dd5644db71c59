// The draws: the engine's generator against the standard library's Mersenne Twister (the
// baseline, in the same run), and a reel column's outcome draw through its slice table against
// the plain scan of the weights it replaces.

#include "Slots/RCMachineTable.h"
#include "Slots/RCReelRandom.h"

#include "engine/core/Random.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <random>

namespace {

void DrawMersenneTwister(benchmark::State& state)
{
    std::mt19937 generator(1);
    for (auto _ : state)
        benchmark::DoNotOptimize(generator());
    state.SetItemsProcessed(state.iterations());
}

void DrawEngineStream(benchmark::State& state)
{
    engine::RandomStream stream(1);
    for (auto _ : state)
        benchmark::DoNotOptimize(stream.Draw());
    state.SetItemsProcessed(state.iterations());
}

RCReelRandom LuckyFarmColumn()
{
    const char* source = std::getenv("SLOTS_SOURCE_DIR");
    const std::filesystem::path root =
        source ? std::filesystem::path(source) : std::filesystem::path(__FILE__).parent_path().parent_path();
    return LoadMachineTable(root / "content" / "machines" / "LuckyFarm.json").ReelRandom(0);
}

void ColumnDrawScan(benchmark::State& state)
{
    const RCReelRandom column = LuckyFarmColumn();
    std::mt19937 generator(1);
    for (auto _ : state)
        benchmark::DoNotOptimize(
            column.Pick(engine::RandomStream::RangeAt(0.0f, column.totalChance(), generator() >> 8)));
    state.SetItemsProcessed(state.iterations());
}

void ColumnDrawTable(benchmark::State& state)
{
    const RCReelRandom column = LuckyFarmColumn();
    engine::RandomStream stream(1);
    for (auto _ : state)
        benchmark::DoNotOptimize(column.Draw(stream));
    state.SetItemsProcessed(state.iterations());
}

} // namespace

BENCHMARK(DrawMersenneTwister);
BENCHMARK(DrawEngineStream);
BENCHMARK(ColumnDrawScan);
BENCHMARK(ColumnDrawTable);
