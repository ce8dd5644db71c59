/*
 * Lets the player choose a theme tile in the lobby and loads its scene. RCGameBack dresses a tile
 * from its data, and RCGameLobby acts on the tile's toggle. Its Start selects the saved theme
 * while `_onload` is set, and OnPlay ignores calls until that flag is cleared. OnPlay stores the
 * scene name before loading, and a later lobby Start uses it to find the tile again.
 */
#include "Lobby/RCGameLobby.h"

#include "Lobby/RCBonusWheel.h"
#include "Lobby/RCLFLoading.h"

#include "Console/DConsole.h"
#include "Game/RCGameSettings.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/media/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Toggle.h"

void RCGameBack::Start()
{
    engine::Image* picture = image.get();
    if (!picture || !data)
        return;
    picture->sprite(data->sprite);
    // The native size comes from the sprite, so the sprite must be set first.
    picture->SetNativeSize();
    if (auto* rect = engine::RectTransform::Of(picture->gameObject()))
        rect->anchoredPosition({0, imageOffset});
}

void RCGameLobby::Start()
{
    const std::string theme = RCGameSettings::instance ? RCGameSettings::instance->selectedTheme() : std::string();
    engine::Transform* content = themesContent.get();
    if (!theme.empty() && content) {
        for (int i = 0; i < content->childCount(); ++i) {
            engine::GameObject* child = content->GetChild(i)->gameObject();
            auto* tile = child->GetComponent<RCGameBack>();
            auto* toggle = child->GetComponent<engine::Toggle>();
            // A tile lacking its data or toggle is passed over, and the first full match ends the
            // search.
            if (!tile || !tile->data || tile->data->sceneName != theme || !toggle)
                continue;
            // Suppressed as a launch: _onload is still set.
            toggle->isOn(true);
            // Once a tile is selected, tapping it again plays it instead of clearing it.
            if (engine::ToggleGroup* group = toggle->group())
                group->allowSwitchOff(false);
            break;
        }
    }
    // Cleared even when no tile was selected; otherwise OnPlay would refuse every tap.
    _onload = false;
}

void RCGameLobby::OnPlay(engine::GameObject* sender)
{
    if (_onload || !sender)
        return;
    auto* toggle = sender->GetComponent<engine::Toggle>();
    auto* tile = sender->GetComponent<RCGameBack>();
    // A toggle that is off launches nothing, so deselecting a tile is harmless.
    if (!toggle || !toggle->isOn() || !tile || !tile->data)
        return;
    const std::string& scene = tile->data->sceneName;
    // Tested before the theme is stored, so a scene that cannot be loaded does not replace the
    // saved choice.
    if (!engine::SceneManager::CanStreamedLevelBeLoaded(scene)) {
        DConsole::LogWarning("[RCGameLobby] there is no scene " + scene);
        return;
    }
    if (RCGameSettings* settings = RCGameSettings::instance.get())
        settings->selectedTheme(scene);
    RCLFLoading::state = RCLoadingState::In;
    engine::SceneManager::LoadScene(scene);
}

void RCGameLobby::OnWheel()
{
    if (RCBonusWheel* panel = wheel.get())
        panel->Appear();
}

void RCGameLobby::OnComingSoon() { }
