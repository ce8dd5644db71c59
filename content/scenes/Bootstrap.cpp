#include "content/scenes/Bootstrap.h"

#include "content/scenes/ConsolePanel.h"
#include "content/sounds/GameSounds.h"

#include "Console/DConsole.h"
#include "Game/Config.h"
#include "Game/GameMainThread.h"
#include "Game/RCGameManager.h"
#include "Game/RCGameSettings.h"
#include "Game/RCSceneManager.h"
#include "Game/RCSoundManager.h"
#include "Game/RCTimerManager.h"
#include "Game/RCUtilities.h"

#include "engine/core/GameObject.h"
#include "engine/device/Application.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace content {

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
        text->text("Coins: " + RCUtilities::FormatNumber(_shown));
    }

private:
    float _shown = 0;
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

engine::Text* Label(engine::Transform* parent, const char* name, std::string text, int size, engine::Color color)
{
    auto* rect = engine::RectTransform::Create(name, parent);
    auto* label = rect->gameObject()->AddComponent<engine::Text>();
    label->text(std::move(text));
    label->fontSize(size);
    label->color(color);
    label->alignment(engine::TextAnchor::MiddleCenter);
    label->fontStyle(engine::FontStyle::Bold);
    label->raycastTarget(false);
    return label;
}

} // namespace

std::string SceneAfterBootstrap()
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
    Manager<RCSoundManager>("SoundManager", [](RCSoundManager& sounds) { sounds.sounds = GameSounds(); });

    engine::GameObject::Create("Bootstrap")->AddComponent<BootstrapExit>();
}

void BuildTitleScene(engine::Scene&)
{
    auto* canvasRect = engine::RectTransform::Create("Canvas");
    canvasRect->gameObject()->AddComponent<engine::Canvas>();
    auto* scaler = canvasRect->gameObject()->AddComponent<engine::CanvasScaler>();
    scaler->uiScaleMode(engine::CanvasScaler::ScaleMode::ScaleWithScreenSize);
    scaler->referenceResolution({1080, 1920});
    scaler->matchWidthOrHeight(0.5f);

    auto* background = engine::RectTransform::Create("Background", canvasRect);
    background->Stretch();
    background->gameObject()->AddComponent<engine::Image>()->color(engine::Color::FromBytes(74, 12, 38));

    const engine::Color gold = engine::Color::FromBytes(255, 206, 84);
    auto* title = Label(canvasRect, "Title", engine::Application::productName(), 110, gold);
    auto* titleRect = static_cast<engine::RectTransform*>(title->transform());
    titleRect->sizeDelta({1000, 260});
    titleRect->anchoredPosition({0, 260});

    auto* balance = Label(canvasRect, "Balance", "", 72, engine::Color::white());
    auto* balanceRect = static_cast<engine::RectTransform*>(balance->transform());
    balanceRect->sizeDelta({1000, 160});
    balanceRect->anchoredPosition({0, -80});
    balance->gameObject()->AddComponent<TitleBalance>()->label = balance;
}

void RegisterGameScenes()
{
    engine::SceneManager::AddScene(BootstrapScene, BuildBootstrapScene);
    engine::SceneManager::AddScene(TitleScene, BuildTitleScene);
}

} // namespace content
