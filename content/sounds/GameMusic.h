#pragma once
// The game's music, synthesised as its sounds are: one looping tune per scene (the lobby and
// each machine), a few bars of pad, bass, arpeggio and soft drums that end where they begin.
// The sound manager plays them by name and crossfades from one to the next.

#include "Game/RCSoundManager.h"

#include <string>
#include <string_view>
#include <vector>

namespace content {

// The music a scene plays; empty for a scene that keeps what is playing (the loading screens).
std::string MusicFor(std::string_view scene);
// Every tune's name, in table order.
const std::vector<std::string>& GameMusicNames();
// The tunes as sound-manager entries, looping; made once per process and shared.
std::vector<Sound> GameMusic();

} // namespace content
