// Opening a machine: from asking for its scene to its first frame, as the game does after the
// bootstrap, in three cases side by side. "Cached": the art was drawn in an earlier run and is
// read back from the cache folder (the baseline). "Fresh, drawn by the build": a new data folder,
// every piece drawn one after another on the main thread as the scene is built. "Fresh, drawn
// ahead": a new data folder, the art drawn on the painters' threads before the scene is built
// (as the loading screen has it done) and the build then waiting for them. The ratio of each to
// the cached open of the same run is the figure to read.

#include "content/art/ArtCache.h"
#include "content/scenes/Bootstrap.h"
#include "content/scenes/MachineScene.h"

#include "Slots/RCReels.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/device/Application.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

const char* const Machines[] = {content::CrownSlotsScene, content::LuckyFarmScene, content::ZombielandScene};

enum class Case { Cached, FreshSerial, FreshAhead };

// The game started on a data folder of its own, at the title screen, nothing of the art kept.
void StartGame(const std::filesystem::path& folder)
{
    engine::Log::SetEcho(false);
    engine::Engine::Reset();
    std::filesystem::create_directories(folder);
    std::filesystem::remove(folder / "settings.dat");
    std::ofstream(folder / "sandbox.json") << R"({"consent": {"region": "Other"}})";
    engine::Application::persistentDataPath(folder.string());
    engine::Random::InitState(7);
    content::RegisterGameScenes();
    content::OpenAfterBootstrap(content::TitleScene);
    engine::SceneManager::LoadScene(content::BootstrapScene);
    for (int i = 0; i < 4; ++i)
        engine::Engine::Frame(1.0 / 60);
    content::art::ForgetDrawnArt();
}

bool Opened()
{
    for (int i = 0; i < 4 && !engine::Object::FindObjectOfType<RCReels>(); ++i)
        engine::Engine::Frame(1.0 / 60);
    return engine::Object::FindObjectOfType<RCReels>() != nullptr;
}

void OpenMachine(benchmark::State& state, Case which)
{
    const char* scene = Machines[state.range(0)];
    const auto folder = std::filesystem::temp_directory_path() / (std::string("slots-bench-open-") + scene);
    const auto cache = folder / "cache";
    // The cached case reads what a first open wrote.
    std::filesystem::remove_all(cache);
    if (which == Case::Cached) {
        StartGame(folder);
        engine::SceneManager::LoadScene(scene);
        if (!Opened())
            state.SkipWithError("the machine did not open");
    }
    for (auto _ : state) {
        if (which != Case::Cached)
            std::filesystem::remove_all(cache);
        StartGame(folder);
        const auto start = std::chrono::steady_clock::now();
        if (which == Case::FreshAhead)
            content::DrawMachineArt(scene)->Wait();
        else if (which == Case::FreshSerial)
            for (const auto& job : content::MachineArtJobs(scene))
                job();
        engine::SceneManager::LoadScene(scene);
        const bool opened = Opened();
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        // What the screen left to the painters (the paytable's return) ends before the next start.
        content::art::Painters().WaitIdle();
        if (!opened) {
            state.SkipWithError("the machine did not open");
            break;
        }
    }
    state.SetLabel(scene);
    state.counters["painters"] = content::art::Painters().threads();
}

void BM_OpenCached(benchmark::State& state) { OpenMachine(state, Case::Cached); }
void BM_OpenFreshDrawnByTheBuild(benchmark::State& state) { OpenMachine(state, Case::FreshSerial); }
void BM_OpenFreshDrawnAhead(benchmark::State& state) { OpenMachine(state, Case::FreshAhead); }

BENCHMARK(BM_OpenCached)->DenseRange(0, 2)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_OpenFreshDrawnByTheBuild)->DenseRange(0, 2)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_OpenFreshDrawnAhead)->DenseRange(0, 2)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
