// One headless frame. A scene with 10,000 behaviours that do nothing gives the cost of the frame
// loop itself, reported per component update; the title screen (a canvas scaled to the screen, a
// laid-out column of labels and a button) gives what a quiet UI frame costs, with and without
// building the draw list the renderer asks for.

#include "UIScenes.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/UIDrawList.h"

#include <benchmark/benchmark.h>

namespace {

class Idle : public engine::Behaviour {
protected:
    void Update() override { }
};

void BM_FrameOfIdleComponents(benchmark::State& state)
{
    engine::Engine::Reset();
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count / 10; ++i) {
        auto* go = engine::GameObject::Create("Object");
        for (int k = 0; k < 10; ++k)
            go->AddComponent<Idle>();
    }
    engine::Engine::Frame(1.0 / 60); // Start runs once, outside the measurement
    for (auto _ : state)
        engine::Engine::Frame(1.0 / 60);
    state.counters["ns_per_component_update"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * count, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    engine::Engine::Reset();
}

BENCHMARK(BM_FrameOfIdleComponents)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_TitleFrame(benchmark::State& state)
{
    engine::Engine::Reset();
    bench_ui::BuildTitle();
    engine::Engine::Frame(1.0 / 60);
    for (auto _ : state)
        engine::Engine::Frame(1.0 / 60);
    engine::Engine::Reset();
}

BENCHMARK(BM_TitleFrame)->Unit(benchmark::kMicrosecond);

void BM_TitleFrameAndDrawList(benchmark::State& state)
{
    engine::Engine::Reset();
    bench_ui::BuildTitle();
    engine::Engine::Frame(1.0 / 60);
    for (auto _ : state) {
        engine::Engine::Frame(1.0 / 60);
        benchmark::DoNotOptimize(engine::BuildUIDrawList());
    }
    engine::Engine::Reset();
}

BENCHMARK(BM_TitleFrameAndDrawList)->Unit(benchmark::kMicrosecond);

} // namespace
