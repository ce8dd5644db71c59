#pragma once
// New files under names nobody else uses, the way every durable write of the game starts: a
// temp file "<prefix>" plus twelve random hex digits, created exclusively (no other writer
// shares it, and a FIFO, a link or anything else already at the name is never opened, so the
// open cannot block or write through a link).

#include <filesystem>
#include <string>

namespace engine {

// "<prefix>" and twelve random hex digits.
std::string RandomFileName(const std::string& prefix);

// Creates a new regular file at exactly `path` for writing; -1 with errno set (EEXIST when
// anything is there already).
int CreateExclusiveFile(const std::filesystem::path& path, int mode = 0644);

// Creates "<prefix><random>" for writing and sets `path` to it; -1 with errno set when no
// name could be taken.
int CreateUniqueFile(const std::string& prefix, std::filesystem::path& path, int mode = 0644);

// True for a name CreateUniqueFile(prefix, ...) could have made.
bool IsUniqueFileName(const std::string& name, const std::string& prefix);

} // namespace engine
