#pragma once
// Where the game's data files (machine tables, ...) are found at run time: the "content" folder
// installed next to the executable when there is one, else the source tree's content folder
// baked in when the game was built, so a build runs from its build folder without installing.

#include <filesystem>

namespace content {

std::filesystem::path ContentFolder();

// The table file of a machine scene ("CrownSlots" -> .../machines/CrownSlots.json).
std::filesystem::path MachineTablePath(const char* machine);

} // namespace content
