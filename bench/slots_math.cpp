// What slots-math costs: the exact par sheet of each machine, and the simulation's spins on one
// thread (each spin draws 15 cells through the columns' outcome draw, evaluates the grid and plays
// any bonus and its free spins). Evaluations per second count the base grid and every free-spin
// grid evaluated.

#include "Slots/RCMachineSimulation.h"
#include "Slots/RCParSheet.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

std::filesystem::path TablePath(const std::string& name)
{
    const char* source = std::getenv("SLOTS_SOURCE_DIR");
    const std::filesystem::path root =
        source ? std::filesystem::path(source) : std::filesystem::path(__FILE__).parent_path().parent_path();
    return root / "content" / "machines" / (name + ".json");
}

const char* const Machines[] = {"CrownSlots", "LuckyFarm", "Zombieland"};

void ParSheet(benchmark::State& state)
{
    const std::string name = Machines[state.range(0)];
    const RCMachineTable table = LoadMachineTable(TablePath(name));
    for (auto _ : state)
        benchmark::DoNotOptimize(ComputeParSheet(table, name).Return(1));
    state.SetLabel(name);
}

void SimulatedSpins(benchmark::State& state)
{
    const std::string name = Machines[state.range(0)];
    const RCMachineTable table = LoadMachineTable(TablePath(name));
    constexpr long long Spins = 1000000;
    long long evaluations = 0;
    for (auto _ : state) {
        const RCSimulationResult r = Simulate(table, name, {.spins = Spins, .seed = 3, .threads = 1});
        evaluations += r.spins + r.freeSpins;
    }
    state.SetItemsProcessed(static_cast<long long>(state.iterations()) * Spins);
    state.counters["evaluations_per_second"] =
        benchmark::Counter(static_cast<double>(evaluations), benchmark::Counter::kIsRate);
    state.SetLabel(name);
}

} // namespace

BENCHMARK(ParSheet)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(SimulatedSpins)->DenseRange(0, 2)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
