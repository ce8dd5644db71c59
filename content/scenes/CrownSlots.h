#pragma once
// The Ruby Crown machine screen "CrownSlots", one theme of the machine screens (MachineScene.h):
// pillars with a running glint beside the reels, a title plate that turns to "FREE SPINS"
// while they run, a bonus alert with free spins and coins, and the card gamble.

#include "content/scenes/MachineScene.h"

#include <filesystem>

namespace content {

// The screen from another table file (tests, tools).
inline void BuildCrownSlots(const std::filesystem::path& table) { BuildMachineScene(CrownSlotsScene, table); }

} // namespace content
