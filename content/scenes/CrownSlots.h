#pragma once
// The Ruby Crown machine screen "CrownSlots": the top bar, the reel window with its reel set,
// the bet and spin bar and the free-spin bar on the two pages of a paged view, the gamble, the
// paytable and the alerts. The machine's numbers come from its table
// (machines/CrownSlots.json under the content folder), read when the scene is built; a table
// that is refused shows its message on a plain screen instead of the machine.
//
//     content::RegisterCrownSlots();
//     engine::SceneManager::LoadScene(content::CrownSlotsScene);

#include "engine/core/Scene.h"

#include <filesystem>

namespace content {

inline constexpr const char* CrownSlotsScene = "CrownSlots";

void RegisterCrownSlots();
void BuildCrownSlotsScene(engine::Scene& scene);
// The same screen from another table file (tests, tools).
void BuildCrownSlots(const std::filesystem::path& table);

} // namespace content
