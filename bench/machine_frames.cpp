// Headless frames of each machine screen while it auto-spins, without drawing: the inverse of a
// frame's time is the frames per second the machine can simulate. The alerts and bonuses a spin
// opens are played so the reels keep turning (MachinePlay.h).

#include "MachinePlay.h"

#include <benchmark/benchmark.h>

namespace {

void BM_MachineHeadlessAutoSpinFrame(benchmark::State& state)
{
    const char* scene = bench::Machines[state.range(0)];
    state.SetLabel(scene);
    RCReels* reels = bench::OpenMachine(scene);
    if (!reels) {
        state.SkipWithError("the machine did not open");
        return;
    }
    const bench::MachinePlayer player{reels};
    reels->SetAutoSpin(true);
    for (auto _ : state) {
        player.Play();
        engine::Engine::Frame(1.0 / 60);
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    engine::Engine::Reset();
    engine::Log::SetEcho(true);
}
BENCHMARK(BM_MachineHeadlessAutoSpinFrame)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

} // namespace
