#pragma once
// The game's sound effects, synthesised: one recipe per name the game plays, and the sound
// manager's table built from them (clip, loop flag and volume of each).

#include "Game/RCSoundManager.h"

#include "engine/media/AudioClip.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace content {

// Every sound name the game plays, in table order.
const std::vector<std::string>& GameSoundNames();
// A fresh clip of that name; throws std::invalid_argument for a name without a recipe.
std::shared_ptr<engine::AudioClip> MakeGameSound(std::string_view name);
// The sound manager's table. The clips are made once per process and shared.
std::vector<Sound> GameSounds();

} // namespace content
