#pragma once
// Small files the sandbox services keep in the data folder (their settings, what a store still
// owes the game). Reading refuses what is not a plain file of reasonable size, and never waits
// on a FIFO or follows a link; writing goes to a fresh temp file that is flushed and then
// renamed over the old one, so a file is always whole.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace sdk {

inline constexpr std::size_t MaxSandboxFileSize = 1 << 20;

struct ReadOutcome {
    bool missing = false;      // no file there: not an error
    std::optional<std::string> text;
    std::string error;         // why it could not be read
};

ReadOutcome ReadSmallFile(const std::filesystem::path& path);

// An empty string when written, else why not (the old file is then untouched).
std::string WriteFileDurably(const std::filesystem::path& path, std::string_view text);

// The app's data folder joined with `name`.
std::filesystem::path DataFile(std::string_view name);

} // namespace sdk
