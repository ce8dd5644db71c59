#include "content/scenes/Bootstrap.h"

#include "content/scenes/ConsolePanel.h"
#include "content/scenes/MachineScene.h"
#include "content/scenes/Lobby.h"
#include "content/sounds/GameMusic.h"
#include "content/sounds/GameSounds.h"
#include "content/store/StoreData.h"
#include "uikit/Focus.h"
#include "uikit/Kit.h"

#include "AdsManager/Ad/AdsManager.h"
#include "AdsManager/Ad/AppOpenAdController.h"
#include "AdsManager/Ad/DirectNetManager.h"
#include "AdsManager/Ad/MediationConfigIntegration.h"
#include "AdsManager/Ad/MediationNetManager.h"
#include "AdsManager/Ad/MyRewardManager.h"
#include "Console/DConsole.h"
#include "Game/Config.h"
#include "Game/GameMainThread.h"
#include "Game/RCGameManager.h"
#include "Game/RCGameSettings.h"
#include "Game/RCIAPManager.h"
#include "Game/RCSceneManager.h"
#include "Game/RCSoundManager.h"
#include "Game/RCTimerManager.h"
#include "Game/RCUtilities.h"
#include "Slots/RCFindMatchManager.h"

#include "engine/core/GameObject.h"
#include "engine/device/Application.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"

namespace content {

namespace ui = uikit;

namespace {

// Moves on from the bootstrap scene once its managers have all woken.
class BootstrapExit final : public engine::Behaviour {
protected:
    void Start() override { engine::SceneManager::LoadScene(SceneAfterBootstrap()); }
};

// Keeps the title screen's balance label in step with the bank.
class TitleBalance final : public engine::Behaviour {
public:
    engine::Ref<engine::Text> label;

protected:
    void Update() override
    {
        auto* settings = RCGameSettings::instance.get();
        auto* text = label.get();
        if (!settings || !text)
            return;
        if (settings->coins() == _shown && !text->text().empty())
            return;
        _shown = settings->coins();
        text->text("Coins: " + RCUtilities::FormatNumber(static_cast<double>(_shown)));
    }

private:
    Coins _shown = 0;
};

// A root object with one component, its scene data set before it wakes.
template <typename T, typename F> T* Manager(const char* name, F configure)
{
    return engine::GameObject::Create(name)->AddComponentWith<T>(configure);
}
template <typename T> T* Manager(const char* name)
{
    return Manager<T>(name, [](T&) { });
}

} // namespace

namespace {
std::string& RequestedScene()
{
    static std::string scene;
    return scene;
}
} // namespace

void OpenAfterBootstrap(std::string scene) { RequestedScene() = std::move(scene); }

std::string SceneAfterBootstrap()
{
    if (!RequestedScene().empty())
        return RequestedScene();
    if (engine::SceneManager::CanStreamedLevelBeLoaded(LobbyScene))
        return LobbyScene;
    return engine::SceneManager::CanStreamedLevelBeLoaded(CrownSlotsScene) ? CrownSlotsScene : TitleScene;
}

std::string SceneAfterMachine()
{
    return engine::SceneManager::CanStreamedLevelBeLoaded(LobbyScene) ? LobbyScene : TitleScene;
}

void BuildBootstrapScene(engine::Scene&)
{
    // The console first, so that everything after it can write to it; it removes itself in a
    // release run. Then the configuration, which the rest may read, and the settings, which
    // the timers and sounds read.
    Manager<DConsole>("DConsole", [](DConsole& console) { BuildConsolePanel(console); });
    Manager<Config>("Config");
    Manager<RCGameSettings>("GameSettings");
    auto* gameManager = Manager<RCGameManager>("GameManager");
    // Kept with the game manager's object, so ad callbacks reach the main thread in every scene.
    gameManager->gameObject()->AddComponent<GameMainThread>();
    Manager<RCSceneManager>("SceneManager");
    Manager<RCTimerManager>("TimerManager");
    Manager<RCSoundManager>("SoundManager", [](RCSoundManager& sounds) {
        sounds.sounds = GameSounds();
        for (Sound& tune : GameMusic())
            sounds.sounds.push_back(std::move(tune));
    });
    // The sandbox store learns what it sells before the purchase manager asks it.
    InstallSandboxCatalogue();
    Manager<RCIAPManager>("IAPManager", [](RCIAPManager& iap) { iap.products = StoreProducts(); });
    Manager<RCFindMatchManager>("FindMatchManager");
    // The ads facade and its network managers share one kept object; the facade adds the
    // mediation bridge and finds or makes the privacy objects. The reward manager beside them
    // keeps a rewarded video loaded in every scene.
    auto* ads = engine::GameObject::Create("AdsManager");
    ads->AddComponent<GameAdsSystem::DirectNetManager>();
    ads->AddComponent<GameAdsSystem::DirectNetRewardManager>();
    ads->AddComponent<GameAdsSystem::MediationNetManager>();
    ads->AddComponent<GameAdsSystem::AdsManager>();
    ads->AddComponent<GameAdsSystem::MediationConfigIntegration>();
    ads->AddComponent<GameAdsSystem::AppOpenAdController>();
    ads->AddComponent<GameAdsSystem::MyRewardManager>();
    // Pointer input for every scene (the console's buttons first of all); kept like the
    // managers, and made once however often this scene loads.
    if (!engine::EventSystem::current()) {
        auto* events = Manager<engine::EventSystem>("EventSystem");
        engine::Object::DontDestroyOnLoad(events->gameObject());
    }

    engine::GameObject::Create("Bootstrap")->AddComponent<BootstrapExit>();
}

void BuildTitleScene(engine::Scene&)
{
    using engine::Color;
    auto* canvas = ui::Canvas("Canvas")->transform();
    ui::Panel(canvas, "Background", ui::Frame::Fill(),
              {.fill = {Color::FromBytes(96, 18, 52), Color::FromBytes(40, 6, 22)}, .radius = 0});

    const Color gold = Color::FromBytes(255, 206, 84);
    ui::Label(canvas, "Title", ui::Frame::At(ui::anchors::Center, {1000, 260}, {0, 260}), engine::Application::productName(),
              {.size = 110, .color = gold, .bold = true, .shadow = Color(0, 0, 0, 0.5f)});

    // The balance sits on a plate of its own.
    ui::Panel(canvas, "BalancePlate", ui::Frame::At(ui::anchors::Center, {760, 150}, {0, -80}),
              {.fill = {Color::FromBytes(70, 16, 44), Color::FromBytes(48, 8, 30)},
               .radius = 75,
               .outlineWidth = 5,
               .outlineColor = Color(gold.r, gold.g, gold.b, 0.8f)});
    auto* balance = ui::Label(canvas, "Balance", ui::Frame::At(ui::anchors::Center, {1000, 160}, {0, -80}), "",
                              {.size = 72, .bold = true});
    balance->gameObject()->AddComponent<TitleBalance>()->label = balance;
}

void RegisterGameScenes()
{
    engine::SceneManager::AddScene(BootstrapScene, BuildBootstrapScene);
    engine::SceneManager::AddScene(TitleScene, BuildTitleScene);
    RegisterLobbyScenes();
    RegisterMachineScenes();
    // Every screen plays by keyboard too.
    uikit::Focus::ListenToKeys();
}

} // namespace content
