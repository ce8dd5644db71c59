#pragma once
// Where the game's data files (machine tables, the store's catalogue) are found at run time:
// SLOTS_CONTENT_DIR when set (a folder holding machines/ and store/); else share/slots beside
// the bin/ folder of the running executable, as `cmake --install` and the package lay it out;
// else the source tree's content folder baked in when the game was built, so a build runs from
// its build folder without installing.

#include <filesystem>

namespace content {

std::filesystem::path ContentFolder();

// The table file of a machine scene ("CrownSlots" -> .../machines/CrownSlots.json).
std::filesystem::path MachineTablePath(const char* machine);

} // namespace content
