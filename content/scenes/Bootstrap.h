#pragma once
// The first scene of the app. It holds the persistent managers (console, configuration,
// settings, game manager with the main-thread job queue, scene loader, timers, sounds), which
// survive every later scene, and then moves on: to the lobby "GameLobby" once that scene is
// registered, else to a simple title screen with the game's name and the coin balance.
//
//     content::RegisterGameScenes();                       // before the first frame
//     engine::SceneManager::LoadScene(content::BootstrapScene);

#include "engine/core/Scene.h"

#include <string>

namespace content {

inline constexpr const char* BootstrapScene = "Bootstrap";
inline constexpr const char* TitleScene = "Title";
inline constexpr const char* LobbyScene = "GameLobby";

// Registers the bootstrap scene and the title screen with the engine.
void RegisterGameScenes();

void BuildBootstrapScene(engine::Scene& scene);
void BuildTitleScene(engine::Scene& scene);

// Where the bootstrap goes on to: the lobby when it is registered, else the title screen.
std::string SceneAfterBootstrap();

} // namespace content
