#pragma once
// The first scene of the app. It holds the persistent managers (console, configuration,
// settings, game manager with the main-thread job queue, scene loader, timers, sounds), which
// survive every later scene, and then moves on: to the lobby "GameLobby" once that scene is
// registered, else to the Ruby Crown machine (the title screen, with the game's name and the
// coin balance, stays for builds without it).
//
//     content::RegisterGameScenes();                       // before the first frame
//     engine::SceneManager::LoadScene(content::BootstrapScene);

#include "engine/core/Scene.h"

#include <string>

namespace content {

inline constexpr const char* BootstrapScene = "Bootstrap";
inline constexpr const char* TitleScene = "Title";
inline constexpr const char* LobbyScene = "GameLobby";

// Registers the bootstrap scene, the title screen, the lobby with its loading screens and the
// machine screens with the engine.
void RegisterGameScenes();

void BuildBootstrapScene(engine::Scene& scene);
void BuildTitleScene(engine::Scene& scene);

// Where the bootstrap goes on to: the scene asked for with OpenAfterBootstrap, else the lobby
// when it is registered, else the Ruby Crown machine until the lobby exists, else the title.
std::string SceneAfterBootstrap();
// Makes the bootstrap go on to `scene` (`slots --scene NAME`); empty restores the default.
void OpenAfterBootstrap(std::string scene);
// Where a machine screen goes back to: the lobby when it is registered, else the title.
std::string SceneAfterMachine();

} // namespace content
