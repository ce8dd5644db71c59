#pragma once
// The loading screens between the lobby and a machine. A screen waits a second, then the scene
// loader brings in the machine (coming from the lobby) or the lobby (leaving a machine); its bar
// fills from the first frame over the wait and the 0.9 s of the load, on real time, so it moves
// whichever way the player goes and whatever pauses the game. The bar does not follow the real
// load: the switch may come first. Work the next screen needs done first (its art, drawn on
// other threads) makes the wait last until it is done, and the bar moves with it meanwhile.
// A machine that is not in the game yet sends the player back to the lobby instead of leaving
// them on a full bar.
//
// Scene data: progressBar. The bar: bar (the rectangle that slides in from the left), text.

#include "Lobby/RCLoadingState.h"

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <functional>
#include <string>

namespace engine {
class RectTransform;
class Text;
} // namespace engine

class RCLFProgressBar final : public engine::Behaviour {
public:
    engine::Ref<engine::RectTransform> bar;
    engine::Ref<engine::Text> text;

    float value() const { return _value; }
    void value(float v) { SetValue(v); }
    // Clamped to 0..1: an empty bar sits one width to the left, a full one at 0; "45.0%".
    void SetValue(float v);

protected:
    // Shows its value from the first frame, not the bar as the scene drew it.
    void Start() override;

private:
    float _value = 0;
};

class RCLFLoading : public engine::Behaviour {
public:
    static constexpr const char* LobbyScene = "GameLobby";
    static constexpr float WaitSeconds = 1.0f;
    static constexpr float FillSeconds = 0.9f;

    engine::Ref<RCLFProgressBar> progressBar;
    // How much (0..1) of the work the next screen needs done first is done; empty when there
    // is none. Asked every frame of the wait.
    std::function<float()> preparing;

    // Shared by every loading screen; kept across scenes, In until someone sets it.
    static inline RCLoadingState state = RCLoadingState::In;

    // Picks the target by `state` and loads it.
    virtual void Load();
    // Fills the bar and asks the scene loader for `sceneName`.
    void Load(const std::string& sceneName);

protected:
    void Update() override;
    void OnDestroy() override;
    // The machine when going in, the lobby when going out.
    void LoadTowards(const std::string& machineScene);

private:
    // The bar from `from` to full in `seconds` of real time.
    void Fill(float from, float seconds);

    int _fillId = 0;
    float _waited = 0;
    bool _loadAsked = false;
};

class RCZLLoading final : public RCLFLoading {
public:
    void Load() override;
};

class RCRCLoading final : public RCLFLoading {
public:
    void Load() override;
};
