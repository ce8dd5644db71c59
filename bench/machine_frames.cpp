// Headless frames of each machine screen while it auto-spins, without drawing: the inverse of a
// frame's time is the frames per second the machine can simulate. Each machine opens as the
// game opens it (the bootstrap's managers, then the scene), on a data folder of its own that
// keeps the drawn art between runs; a new spin starts whenever the reels stop, and the alerts
// and bonuses a spin opens are played so the reels keep turning.

#include "content/scenes/Bootstrap.h"
#include "content/scenes/MachineScene.h"

#include "Bonus/RCLFBGStartAlert.h"
#include "Bonus/RCLFBonusGame.h"
#include "Bonus/RCZLBGGrave.h"
#include "Bonus/RCZLBonusGame.h"
#include "Game/RCGameSettings.h"
#include "SlotUI/RCAlert.h"
#include "Slots/RCReels.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/device/Application.h"
#include "engine/ui/Toggle.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

const char* const Machines[] = {content::CrownSlotsScene, content::LuckyFarmScene, content::ZombielandScene};

RCReels* OpenMachine(const char* scene)
{
    engine::Log::SetEcho(false);
    engine::Engine::Reset();
    const auto folder = std::filesystem::temp_directory_path() / (std::string("slots-bench-") + scene);
    std::filesystem::create_directories(folder);
    std::filesystem::remove(folder / "settings.dat");
    // Played where no consent form is asked for, so nothing covers the machine.
    std::ofstream(folder / "sandbox.json") << R"({"consent": {"region": "Other"}})";
    engine::Application::persistentDataPath(folder.string());
    engine::Random::InitState(7);
    content::RegisterGameScenes();
    content::OpenAfterBootstrap(scene);
    engine::SceneManager::LoadScene(content::BootstrapScene);
    for (int i = 0; i < 4; ++i)
        engine::Engine::Frame(1.0 / 60);
    auto* reels = engine::Object::FindObjectOfType<RCReels>();
    if (RCGameSettings* settings = RCGameSettings::instance.get())
        settings->SetBankOutsidePlay(1e9f); // never short of coins while measuring
    return reels;
}

// What a machine's screen holds that a player answers.
struct Screen {
    std::vector<RCAlert*> alerts;
    RCLFBonusGame* mill = nullptr;
    RCZLBonusGame* graves = nullptr;
};

Screen ScreenOf()
{
    return {engine::Object::FindObjectsOfType<RCAlert>(true), engine::Object::FindObjectOfType<RCLFBonusGame>(true),
            engine::Object::FindObjectOfType<RCZLBonusGame>(true)};
}

// Keeps the machine playing as a player would: every open alert answered (level-ups, the
// bonuses' alerts, the free-spin total), the mill turned and a grave picked whenever they wait,
// and a spin whenever the reels stand.
void KeepPlaying(RCReels* reels, const Screen& screen)
{
    for (RCAlert* alert : screen.alerts) {
        if (!alert->active())
            continue;
        if (auto* start = dynamic_cast<RCLFBGStartAlert*>(alert))
            start->OnStart();
        else
            alert->OnCollect();
    }
    if (screen.mill && screen.mill->active())
        screen.mill->OnSpin();
    if (screen.graves && screen.graves->enable() && screen.graves->select() > 0)
        for (const auto& grave : screen.graves->graves)
            if (engine::Toggle* toggle = grave ? grave->toggle() : nullptr; toggle && !toggle->isOn()) {
                toggle->isOn(true);
                break;
            }
    if (reels->enable() && !reels->freeGame())
        reels->Spin();
}

void BM_MachineHeadlessAutoSpinFrame(benchmark::State& state)
{
    const char* scene = Machines[state.range(0)];
    state.SetLabel(scene);
    RCReels* reels = OpenMachine(scene);
    if (!reels) {
        state.SkipWithError("the machine did not open");
        return;
    }
    const Screen screen = ScreenOf();
    reels->SetAutoSpin(true);
    for (auto _ : state) {
        KeepPlaying(reels, screen);
        engine::Engine::Frame(1.0 / 60);
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    engine::Engine::Reset();
    engine::Log::SetEcho(true);
}
BENCHMARK(BM_MachineHeadlessAutoSpinFrame)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

} // namespace
