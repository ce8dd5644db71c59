#pragma once
// A machine screen opened as the game opens it (the bootstrap's managers, then the scene), on a
// data folder of its own that keeps the drawn art between runs, and played as a player would so
// the reels keep turning: every open alert answered (level-ups, the bonuses' alerts, the
// free-spin total), the mill turned and a grave picked whenever they wait, and a spin whenever
// the reels stand.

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
#include "engine/device/Screen.h"
#include "engine/ui/Toggle.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace bench {

inline const char* const Machines[] = {content::CrownSlotsScene, content::LuckyFarmScene, content::ZombielandScene};

struct MachineOptions {
    // Whether the consent form stands over the machine (a region that asks for it).
    bool consentForm = false;
    // The screen the game lays itself out for; 0: the engine's default.
    int screenWidth = 0, screenHeight = 0;
};

// Opens `scene` (null: the lobby, as the game starts); null when it has no reels.
inline RCReels* OpenMachine(const char* scene, const MachineOptions& options = {})
{
    engine::Log::SetEcho(false);
    engine::Engine::Reset();
    // The reset forgets the size the backend gave the screen.
    if (options.screenWidth > 0 && options.screenHeight > 0) {
        engine::Screen::width(options.screenWidth);
        engine::Screen::height(options.screenHeight);
    }
    const auto folder = std::filesystem::temp_directory_path()
                      / (std::string("slots-bench-") + (scene ? scene : "Lobby") + (options.consentForm ? "-consent" : ""));
    std::filesystem::create_directories(folder);
    std::filesystem::remove(folder / "settings.dat");
    if (options.consentForm)
        std::filesystem::remove(folder / "sandbox.json");
    else // played where no consent form is asked for, so nothing covers the machine
        std::ofstream(folder / "sandbox.json") << R"({"consent": {"region": "Other"}})";
    engine::Application::persistentDataPath(folder.string());
    engine::Random::InitState(7);
    content::RegisterGameScenes();
    // A case before this one may have asked for a machine: the lobby is asked for by none.
    content::OpenAfterBootstrap(scene ? scene : "");
    engine::SceneManager::LoadScene(content::BootstrapScene);
    for (int i = 0; i < 4; ++i)
        engine::Engine::Frame(1.0 / 60);
    auto* reels = engine::Object::FindObjectOfType<RCReels>();
    if (RCGameSettings* settings = RCGameSettings::instance.get())
        settings->SetBankOutsidePlay(1e9f); // never short of coins while measuring
    return reels;
}

// What a machine's screen holds that a player answers.
struct MachinePlayer {
    RCReels* reels = nullptr;
    std::vector<RCAlert*> alerts = engine::Object::FindObjectsOfType<RCAlert>(true);
    RCLFBonusGame* mill = engine::Object::FindObjectOfType<RCLFBonusGame>(true);
    RCZLBonusGame* graves = engine::Object::FindObjectOfType<RCZLBonusGame>(true);

    // One step of play, before each frame.
    void Play() const
    {
        for (RCAlert* alert : alerts) {
            if (!alert->active())
                continue;
            if (auto* start = dynamic_cast<RCLFBGStartAlert*>(alert))
                start->OnStart();
            else
                alert->OnCollect();
        }
        if (mill && mill->active())
            mill->OnSpin();
        if (graves && graves->enable() && graves->select() > 0)
            for (const auto& grave : graves->graves)
                if (engine::Toggle* toggle = grave ? grave->toggle() : nullptr; toggle && !toggle->isOn()) {
                    toggle->isOn(true);
                    break;
                }
        if (reels->enable() && !reels->freeGame())
            reels->Spin();
    }
};

} // namespace bench
