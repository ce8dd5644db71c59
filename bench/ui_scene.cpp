// Headless frames of a UI about a hundred times the title screen (about 1000 objects: panels of
// laid-out rows of icons and labels, canvas groups, masks, a few emitters). A quiet frame, the
// same with the draw list built, and a frame in which one row is switched off or on, so one
// panel is laid out again.

#include "UIScenes.h"

#include "engine/core/Engine.h"
#include "engine/ui/UIDrawList.h"

#include <benchmark/benchmark.h>

namespace {

void BM_BigUIFrame(benchmark::State& state)
{
    engine::Engine::Reset();
    bench_ui::BuildBig();
    engine::Engine::Frame(1.0 / 60);
    for (auto _ : state)
        engine::Engine::Frame(1.0 / 60);
    engine::Engine::Reset();
}

BENCHMARK(BM_BigUIFrame)->Unit(benchmark::kMicrosecond);

void BM_BigUIFrameAndDrawList(benchmark::State& state)
{
    engine::Engine::Reset();
    bench_ui::BuildBig();
    engine::Engine::Frame(1.0 / 60);
    std::size_t items = 0;
    for (auto _ : state) {
        engine::Engine::Frame(1.0 / 60);
        items = engine::BuildUIDrawList().size();
    }
    state.counters["draw_items"] = static_cast<double>(items);
    engine::Engine::Reset();
}

BENCHMARK(BM_BigUIFrameAndDrawList)->Unit(benchmark::kMicrosecond);

void BM_BigUIFrameWithOneRowToggled(benchmark::State& state)
{
    engine::Engine::Reset();
    const bench_ui::Big big = bench_ui::BuildBig();
    engine::Engine::Frame(1.0 / 60);
    engine::GameObject* row = big.rows[big.rows.size() / 2];
    for (auto _ : state) {
        row->SetActive(!row->activeSelf());
        engine::Engine::Frame(1.0 / 60);
    }
    engine::Engine::Reset();
}

BENCHMARK(BM_BigUIFrameWithOneRowToggled)->Unit(benchmark::kMicrosecond);

} // namespace
