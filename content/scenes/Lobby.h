#pragma once
// The lobby "GameLobby" and the loading screens between it and the machines: a tile per
// machine, the bonus wheel with its prize alert, the present, the daily reward, the coin bank
// and the small settings menu. Everything is built with the UI kit over art drawn in code.
//
//     content::RegisterLobbyScenes(); // with the other scenes, before the first frame

#include "engine/core/Scene.h"
#include "engine/core/Transform.h"

class RCSettingsPanel;

namespace content {

inline constexpr const char* GameLobbyScene = "GameLobby";
// The machines' loading screens: the lobby tiles and the machines' lobby buttons name them.
inline constexpr const char* CrownLoadingScene = "CrownSlotsLoading";
inline constexpr const char* LuckyFarmLoadingScene = "LuckyFarmLoading";
inline constexpr const char* ZombielandLoadingScene = "ZombielandLoading";

void RegisterLobbyScenes();

// The settings panel of the lobby's menu, which a machine may show too: sound, music, volume,
// privacy options and restore, made closed under `canvas`.
RCSettingsPanel* BuildSettingsPanel(engine::Transform* canvas);

void BuildLobbyScene(engine::Scene& scene);
void BuildCrownLoadingScene(engine::Scene& scene);
void BuildLuckyFarmLoadingScene(engine::Scene& scene);
void BuildZombielandLoadingScene(engine::Scene& scene);

} // namespace content
