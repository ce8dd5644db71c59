/*
 * Finds the game's data folder anew on each call, from an environment variable, an installed
 * layout or a path fixed at build time, and builds machine table paths on it.
 */
#include "content/ContentFolder.h"

#include <cstdlib>
#include <string>
#include <system_error>

namespace content {

namespace {

// The folder of the running executable; empty when the system does not say.
std::filesystem::path ExecutableFolder()
{
    std::error_code error;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path{} : exe.parent_path();
}

} // namespace

std::filesystem::path ContentFolder()
{
    // A variable that is set but empty counts as unset.
    if (const char* chosen = std::getenv("SLOTS_CONTENT_DIR"); chosen && *chosen)
        return chosen;
    std::error_code error;
    if (const auto exe = ExecutableFolder(); !exe.empty()) {
        const auto installed = exe / ".." / "share" / "slots";
        // Given `error`, the check answers false instead of throwing when the folder cannot be
        // examined.
        if (std::filesystem::is_directory(installed / "machines", error))
            return installed.lexically_normal();
    }
    return SLOTS_CONTENT_DIR;
}

std::filesystem::path MachineTablePath(const char* machine)
{
    return ContentFolder() / "machines" / (std::string(machine) + ".json");
}

} // namespace content
