#include "Lobby/RCLFLoading.h"

#include "SlotUI/SlotUIText.h"

#include "Console/DConsole.h"
#include "Game/RCSceneManager.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <algorithm>

void RCLFProgressBar::SetValue(float v)
{
    // A value that is not a number shows as an empty bar rather than spreading through the text.
    _value = v == v ? engine::math::Clamp01(v) : 0.0f;
    // On a bar 400 wide, a value of 0.25 puts x at -400 * 0.75 = -300, and 1 puts it at 0.
    if (engine::RectTransform* rect = bar.get())
        rect->localPosition({-rect->rect().width * (1 - _value), 0, 0});
    if (engine::Text* label = text.get())
        label->text(FixedText(_value * 100, 1) + "%");
}

void RCLFProgressBar::Start() { SetValue(_value); }

void RCLFLoading::Update()
{
    if (_loadAsked)
        return;
    // The bar moves from the first frame, over the wait and the load together, on real time:
    // neither the wait nor a game paused behind an ad shows a frozen 0.0%. While the next
    // screen's work is not done, it moves with that work instead and the load waits for it.
    _waited += engine::Time::unscaledDeltaTime();
    const float waited = engine::math::Clamp01(_waited / WaitSeconds);
    const float prepared = preparing ? engine::math::Clamp01(preparing()) : 1.0f;
    if (RCLFProgressBar* bar = progressBar.get())
        bar->SetValue(WaitSeconds / (WaitSeconds + FillSeconds) * std::min(waited, prepared));
    if (waited >= 1 && prepared >= 1) {
        _loadAsked = true;
        Load();
    }
}

void RCLFLoading::Fill(float from, float seconds)
{
    engine::Tween::Cancel(_fillId);
    engine::Ref<RCLFProgressBar> bar = progressBar;
    _fillId = engine::Tween::Value(gameObject(), from, 1.0f, seconds)
                  .SetOnUpdate([bar](float v) {
                      if (RCLFProgressBar* b = bar.get())
                          b->SetValue(v);
                  })
                  .SetIgnoreTimeScale()
                  .id();
}

void RCLFLoading::OnDestroy() { engine::Tween::Cancel(gameObject()); }

void RCLFLoading::Load() { LoadTowards("LuckyFarm"); }

void RCZLLoading::Load() { LoadTowards("Zombieland"); }

void RCRCLoading::Load() { LoadTowards("CrownSlots"); }

void RCLFLoading::LoadTowards(const std::string& machineScene)
{
    switch (state) {
    case RCLoadingState::In:
        Load(machineScene);
        break;
    case RCLoadingState::Out:
        Load(LobbyScene);
        break;
    }
}

void RCLFLoading::Load(const std::string& sceneName)
{
    // The bar goes on from where the wait left it, also when asked for at once.
    _loadAsked = true;
    if (!engine::Tween::IsTweening(_fillId)) {
        const RCLFProgressBar* bar = progressBar.get();
        Fill(bar ? bar->value() : 0.0f, FillSeconds);
    }

    std::string target = sceneName;
    // A machine that is not in this build would leave the player on a full bar for good.
    if (!engine::SceneManager::CanStreamedLevelBeLoaded(target) && target != LobbyScene) {
        DConsole::LogWarning("[RCLFLoading] there is no scene " + target + "; back to the lobby");
        state = RCLoadingState::Out;
        target = LobbyScene;
    }
    RCSceneManager* loader = RCSceneManager::instance.get();
    if (!loader) {
        DConsole::LogWarning("[RCLFLoading] there is no scene loader; loading " + target + " directly");
        if (engine::SceneManager::CanStreamedLevelBeLoaded(target))
            engine::SceneManager::LoadScene(target);
        return;
    }
    loader->LoadScene(target, [](float, bool) { }, this);
}

// A restarted game starts going in, as a new process does.
[[maybe_unused]] const bool loadingStateResets =
    engine::Engine::JoinReset([] { RCLFLoading::state = RCLoadingState::In; });
