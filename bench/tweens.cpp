// Cost of stepping running tweens: 10,000 at once, one frame per iteration. `ns_per_tween` is
// the time of one tween's step. The baseline writes the same eased values to the same
// transforms by hand, so the ratio of the two shows what the tween system adds.

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"

#include <benchmark/benchmark.h>

#include <vector>

using namespace engine;

namespace {

constexpr int tweenCount = 10000;
constexpr double frame = 1.0 / 60;

void ReportPerTween(benchmark::State& state)
{
    state.counters["ns_per_tween"] =
        benchmark::Counter(tweenCount, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

std::vector<GameObject*> CreateObjects()
{
    std::vector<GameObject*> objects;
    objects.reserve(tweenCount);
    for (int i = 0; i < tweenCount; ++i)
        objects.push_back(GameObject::Create("o"));
    return objects;
}

void BM_ValueTweensWithUpdateAction(benchmark::State& state)
{
    Engine::Reset();
    float sink = 0;
    for (int i = 0; i < tweenCount; ++i)
        Tween::ValueUnowned(0.0f, 1.0f, 1.0f + i % 7 * 0.1f)
            .SetEase(Ease::InOutSine)
            .SetLoopPingPong()
            .SetOnUpdate([&sink](float v) { sink += v; });
    for (auto _ : state)
        Engine::Frame(frame);
    benchmark::DoNotOptimize(sink);
    ReportPerTween(state);
    Engine::Reset();
}
BENCHMARK(BM_ValueTweensWithUpdateAction);

void BM_MoveTweensOnOwnedObjects(benchmark::State& state)
{
    Engine::Reset();
    const auto objects = CreateObjects();
    for (int i = 0; i < tweenCount; ++i)
        Tween::MoveLocal(objects[i], {100, 50, 0}, 1.0f + i % 7 * 0.1f).SetEase(Ease::OutBack).SetLoopPingPong();
    for (auto _ : state)
        Engine::Frame(frame);
    ReportPerTween(state);
    Engine::Reset();
}
BENCHMARK(BM_MoveTweensOnOwnedObjects);

// The same writes without tweens: ease, interpolate, set, for each object.
void BM_BaselineHandWrittenMoves(benchmark::State& state)
{
    Engine::Reset();
    const auto objects = CreateObjects();
    std::vector<double> elapsed(tweenCount, 0.0);
    const Vector3 from{0, 0, 0}, to{100, 50, 0};
    for (auto _ : state) {
        Engine::Frame(frame);
        for (int i = 0; i < tweenCount; ++i) {
            const double duration = 1.0 + i % 7 * 0.1;
            elapsed[i] += frame;
            if (elapsed[i] >= duration)
                elapsed[i] -= duration;
            const float eased = Ease::Evaluate(Ease::OutBack, static_cast<float>(elapsed[i] / duration));
            objects[i]->transform()->localPosition(Vector3::Lerp(from, to, eased));
        }
    }
    ReportPerTween(state);
    Engine::Reset();
}
BENCHMARK(BM_BaselineHandWrittenMoves);

// Starting tweens and ending them by id before they step.
void BM_StartAndCancelById(benchmark::State& state)
{
    Engine::Reset();
    const auto objects = CreateObjects();
    std::vector<int> ids(tweenCount);
    for (auto _ : state) {
        for (int i = 0; i < tweenCount; ++i)
            ids[i] = Tween::Scale(objects[i], {2, 2, 2}, 0.3f).SetEase(Ease::OutBack).SetOnComplete([] {}).id();
        for (int id : ids)
            Tween::Cancel(id);
        Engine::Frame(frame);
    }
    ReportPerTween(state);
    Engine::Reset();
}
BENCHMARK(BM_StartAndCancelById);

// Cancelling by owner looks at every running tween: one call among 10,000 running tweens.
void BM_CancelByOwnerAmongRunning(benchmark::State& state)
{
    Engine::Reset();
    const auto objects = CreateObjects();
    for (GameObject* o : objects)
        Tween::Scale(o, {2, 2, 2}, 1.0f).SetLoopPingPong();
    int i = 0;
    for (auto _ : state) {
        Tween::Cancel(objects[i]);
        Tween::Scale(objects[i], {2, 2, 2}, 1.0f).SetLoopPingPong();
        i = (i + 1) % tweenCount;
    }
    Engine::Reset();
}
BENCHMARK(BM_CancelByOwnerAmongRunning);

} // namespace
