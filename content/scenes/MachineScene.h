#pragma once
// The machine screens, one builder for all three: the top bar, the reel window with the
// theme's reel set, the bet and spin bar and the free-spin bar on the two pages of a paged
// view, the paytable or settings panel, the theme's bonus, the gamble where the theme has one,
// the alerts and the coin store. A theme differs in its table (machines/<scene>.json under the
// content folder), its art and colours, and the classes of its reel set, panels and symbols;
// a table that is refused shows its message on a plain screen instead of the machine.
//
//     content::RegisterMachineScenes();
//     engine::SceneManager::LoadScene(content::LuckyFarmScene);

#include "content/art/ArtCache.h"

#include <filesystem>
#include <memory>
#include <string_view>

namespace content {

inline constexpr const char* CrownSlotsScene = "CrownSlots";
inline constexpr const char* LuckyFarmScene = "LuckyFarm";
inline constexpr const char* ZombielandScene = "Zombieland";

// Adds the three machine scenes, each built from its own table.
void RegisterMachineScenes();
// The machine of scene `scene` (one of the three) from another table file (tests, tools).
// Throws std::invalid_argument for a scene that is no machine.
void BuildMachineScene(std::string_view scene, const std::filesystem::path& table);

// The jobs that draw the art machine `scene` asks for, from its table (none for a table that
// is refused); throws std::invalid_argument for a scene that is no machine.
art::ArtJobs MachineArtJobs(std::string_view scene);
// Those jobs started on the painters' threads: a loading screen shows their progress, and the
// machine's build, which waits for its art, finds it drawn.
std::shared_ptr<const engine::JobBatch> DrawMachineArt(std::string_view scene);

} // namespace content
