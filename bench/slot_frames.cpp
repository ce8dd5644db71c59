// Headless frames of a Ruby Crown machine that auto-spins: the real reel set, presenter, bottom
// panel and bank on Ruby Crown's table, stepped at 1/60 s. Reports frames per second of wall
// time and spins per second of wall time; the reels scroll in most frames, the rest show wins.

#include "Slots/RCExpandWild.h"
#include "Slots/RCFindMatchManager.h"
#include "Slots/RCFreeGamePanel.h"
#include "Slots/RCMachineTable.h"
#include "Slots/RCReel.h"
#include "Slots/RCReelAutoSpin.h"
#include "Slots/RCReels.h"
#include "Slots/RCReelsAnimation.h"
#include "Slots/RCSymbol.h"

#include "SlotUI/RCBankCoinPanel.h"
#include "SlotUI/RCBottomPanel.h"

#include "Game/RCGameSettings.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/device/Application.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>

namespace {

// Panels that pass no size get 100x100; the reel set and its Line child ask for 900x540.
engine::RectTransform* Rect(const char* name, engine::Transform* parent, engine::Vector2 size = {100, 100})
{
    auto* rect = engine::RectTransform::Create(name, parent);
    rect->sizeDelta(size);
    return rect;
}

// Builds the machine in code from the table: settings and match manager first, then the symbol and
// reel prefabs, then the panels and the reel set that refers to them. The caller gets a plain
// pointer into the engine's object tree and must not use it after Engine::Reset.
RCReels* BuildMachine(const RCMachineTable& table)
{
    engine::GameObject::Create("Settings")->AddComponent<RCGameSettings>()->SetBankOutsidePlay(1e9f);
    engine::GameObject::Create("Match")->AddComponent<RCFindMatchManager>();

    // Gathers what each symbol view needs from the table, the percents and one type and rule per
    // symbol, so the prefab below can hand the same data to each instance it creates.
    RCSymbolTemplate data;
    data.percents = table.percents;
    for (const RCMachineSymbol& symbol : table.symbols) {
        RCSymbolData entry;
        entry.type = symbol.type;
        entry.rule = symbol.rule;
        data.data.push_back(entry);
    }
    engine::Prefab symbol = engine::Prefab::WithData(
        "Symbol", data, [](const RCSymbolTemplate& d, engine::Transform* parent) {
            auto* rect = engine::RectTransform::Create("Symbol", parent);
            rect->gameObject()->AddComponent<engine::Image>();
            auto* view = rect->gameObject()->AddComponent<RCRCSymbol>();
            view->data = d.data;
            view->percents = d.percents;
            return rect->gameObject();
        });
    const RC2DBoolArray enabled = table.symbolEnabled;
    // Both captures are copies, so the factory can run after this function has returned without
    // reaching for its locals.
    engine::Prefab reel("Reel", [symbol, enabled](engine::Transform* parent) {
        auto* rect = engine::RectTransform::Create("Reel", parent);
        auto* column = rect->gameObject()->AddComponent<RCReel>();
        column->symbol = symbol;
        column->symbolEnabled = enabled;
        return rect->gameObject();
    });

    auto* root = engine::RectTransform::Create("Machine")->gameObject();
    // The tree stays inactive while components are added and their fields filled in, and is
    // switched on only once the reels have their prefab, lines and panels.
    root->SetActive(false);
    auto* bank = Rect("Bank", root->transform())->gameObject()->AddComponent<RCBankCoinPanel>();
    auto* bottom = Rect("Bottom", root->transform())->gameObject()->AddComponent<RCBottomPanel>();
    bottom->coins = bank;
    bottom->minBet = table.minBet;
    bottom->maxStep = table.maxStep;
    auto* freePanel = Rect("Free", root->transform())->gameObject()->AddComponent<RCRCFreeGamePanel>();
    auto* set = Rect("Reels", root->transform(), {900, 540});
    Rect("Line", set, {900, 540})->gameObject()->AddComponent<engine::Image>();
    auto* reels = set->gameObject()->AddComponent<RCReels>();
    set->gameObject()->AddComponent<RCReelAutoSpin>();
    set->gameObject()->AddComponent<RCExpandWild>();
    set->gameObject()->AddComponent<RCReelsAnimation>();
    reels->reel = reel;
    reels->lines = table.lines;
    reels->basePanel = bottom;
    reels->freeGamePanel = freePanel;
    root->SetActive(true);
    // One frame is stepped here, so the first frame of the new tree falls outside the measured
    // loop and before the caller reads the reels' state.
    engine::Engine::Frame(1.0 / 60);
    return reels;
}

// The benchmark library may call this several times while it settles on an iteration count, so
// each call starts from a reset engine, the same seed and a newly built machine.
void BM_AutoSpinningMachineFrame(benchmark::State& state)
{
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "slots-bench-frames";
    std::filesystem::create_directories(folder);
    engine::Engine::Reset();
    engine::Application::persistentDataPath(folder.string());
    engine::Random::InitState(7);
    const char* source = std::getenv("SLOTS_SOURCE_DIR");
    const std::filesystem::path dir = source ? std::filesystem::path(source)
                                             : std::filesystem::path(__FILE__).parent_path().parent_path();
    const RCMachineTable table = LoadMachineTable(dir / "content/machines/CrownSlots.json");
    RCReels* reels = BuildMachine(table);
    reels->SetAutoSpin(true);
    std::int64_t spins = 0;
    // Taken before the loop so that a spin starting in the first measured frame is counted.
    bool wasReady = reels->enable();
    for (auto _ : state) {
        engine::Engine::Frame(1.0 / 60);
        // A scatter bonus switches auto-spin off; the player would collect it and hold again.
        if (!reels->autoSpin())
            reels->SetAutoSpin(true);
        // A spin is counted when enable() goes from true to false between two frames. Readings of
        // true, false, false, true, false give two spins; staying false adds nothing.
        const bool ready = reels->enable();
        spins += wasReady && !ready ? 1 : 0;
        wasReady = ready;
    }
    state.counters["frames_per_second"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["spins"] = static_cast<double>(spins);
    // The engine is reset before the folder is removed, because its data path points there while
    // the machine exists.
    engine::Engine::Reset();
    std::filesystem::remove_all(folder);
}

BENCHMARK(BM_AutoSpinningMachineFrame)->Unit(benchmark::kMicrosecond)->MinTime(3.0);

} // namespace
