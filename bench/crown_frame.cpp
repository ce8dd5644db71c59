// The Ruby Crown machine while its reels spin: one rendered frame at 540x960 with SDL's
// software renderer (offscreen, as --headless --screenshot draws), and one headless frame
// without drawing while auto-spin runs (its inverse is the frames per second the machine can
// simulate). Each iteration is one frame; a new spin starts whenever the reels stop.

#include "content/scenes/Bootstrap.h"
#include "content/scenes/CrownSlots.h"

#include "Game/RCGameSettings.h"
#include "Slots/RCRCReels.h"

#include "engine/backend/sdl/SdlBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/device/Application.h"
#include "engine/device/Screen.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

namespace {

// The game as it starts, on a data folder of its own that keeps the drawn art between runs,
// on a screen of the given size (the engine's default when none).
RCRCReels* OpenMachine(int screenWidth = 0, int screenHeight = 0)
{
    engine::Log::SetEcho(false);
    engine::Engine::Reset();
    // The reset forgets the size the backend gave the screen.
    if (screenWidth > 0 && screenHeight > 0) {
        engine::Screen::width(screenWidth);
        engine::Screen::height(screenHeight);
    }
    const auto folder = std::filesystem::temp_directory_path() / "slots-bench-crown";
    std::filesystem::create_directories(folder);
    std::filesystem::remove(folder / "settings.dat");
    engine::Application::persistentDataPath(folder.string());
    engine::Random::InitState(7);
    content::RegisterGameScenes();
    content::OpenAfterBootstrap(content::CrownSlotsScene); // as --scene CrownSlots does
    engine::SceneManager::LoadScene(content::BootstrapScene);
    for (int i = 0; i < 4; ++i)
        engine::Engine::Frame(1.0 / 60);
    auto* reels = engine::Object::FindObjectOfType<RCRCReels>();
    if (RCGameSettings* settings = RCGameSettings::instance.get())
        settings->SetBankOutsidePlay(1e9f); // never short of coins while measuring
    return reels;
}

void KeepSpinning(RCRCReels* reels)
{
    if (reels && reels->enable())
        reels->Spin();
}

void BM_CrownFrameWhileSpinning(benchmark::State& state)
{
    engine::SdlBackendOptions options;
    options.offscreen = true;
    options.audio = false;
    {
        engine::SdlBackend backend(options);
        RCRCReels* reels = OpenMachine(options.width, options.height);
        if (!reels) {
            state.SkipWithError("the machine did not open");
            return;
        }
        KeepSpinning(reels);
        for (int i = 0; i < 10; ++i) {
            engine::Engine::Frame(1.0 / 60);
            backend.Present(); // uploads outside the measurement
        }
        for (auto _ : state) {
            KeepSpinning(reels);
            engine::Engine::Frame(1.0 / 60);
            backend.Present();
        }
        engine::Engine::Reset();
    }
    engine::Log::SetEcho(true);
}
BENCHMARK(BM_CrownFrameWhileSpinning)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_CrownHeadlessAutoSpinFrame(benchmark::State& state)
{
    RCRCReels* reels = OpenMachine();
    if (!reels) {
        state.SkipWithError("the machine did not open");
        return;
    }
    reels->SetAutoSpin(true);
    for (auto _ : state) {
        KeepSpinning(reels);
        engine::Engine::Frame(1.0 / 60);
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    engine::Engine::Reset();
    engine::Log::SetEcho(true);
}
BENCHMARK(BM_CrownHeadlessAutoSpinFrame)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

} // namespace
