#pragma once
// The player record as the bytes of "settings.dat", and the file itself.
//
// The bytes are what .NET's BinaryFormatter writes for the record (the same records, ids and
// order), so a file written here and one written there are byte for byte the same. Reading
// identifies the records by their members and never by type names.

#include "Game/Nrbf.h"
#include "Game/RCGameData.h"

#include <cstdint>
#include <filesystem>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The display name of the game's code library, written in the library record.
inline constexpr std::string_view SaveLibraryName = "SlotsGame, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

std::vector<uint8_t> SerializeGameData(const RCGameData& data);
// Throws NrbfError naming what is wrong and the byte where it is.
RCGameData DeserializeGameData(std::span<const uint8_t> bytes);

// Reads and parses a save file without touching it. Throws std::runtime_error when the file
// cannot be read and NrbfError when it is not a player record.
RCGameData ReadSaveFile(const std::filesystem::path& file);

enum class LoadStatus {
    Loaded,              // the file was read
    Missing,             // no file and no backup: a first start
    RecoveredFromBackup, // the file was missing or damaged; the backup was read
    DamagedAndFresh,     // nothing could be read: `data` is a new record
};

struct LoadResult {
    LoadStatus status = LoadStatus::Missing;
    // The record read, or for Missing and DamagedAndFresh a new record the owner saves at once.
    RCGameData data;
    // What happened, one line each (already logged).
    std::vector<std::string> messages;
};

enum class SaveError {
    None,
    DiskFull,            // no space or quota left
    FolderNotWritable,   // read-only, no permission, or no such folder
    DamagedFileInTheWay, // a damaged file could not be moved aside and is not overwritten
    IoError,             // anything else
};

struct SaveResult {
    SaveError error = SaveError::None;
    std::string message;

    bool ok() const { return error == SaveError::None; }
    explicit operator bool() const { return ok(); }
};

const char* SaveErrorName(SaveError error);

// The save file with its backup. A save writes "<file>.tmp", flushes it to disk and renames it
// over the file, so the file is always a whole save; the file it replaces stays as "<file>.bak".
// A file that cannot be read is never overwritten: it is renamed "<file>.damaged-<time>" and the
// backup is read instead.
//
// A failed save leaves the last good file as it was. The owner keeps its record in memory and
// simply saves again at the next change. Failures are logged once per kind until a save works
// again, so a full disk does not flood the log.
class SaveStore {
public:
    // Files larger than this are no save of ours.
    static constexpr size_t MaxFileSize = 1 << 20;

    explicit SaveStore(std::filesystem::path file);

    LoadResult Load();
    SaveResult Save(const RCGameData& data);
    // Removes the file (not the backup). A save replaces the file atomically, so a reset needs
    // no delete before it.
    void Delete();

    const std::filesystem::path& file() const { return _file; }
    const std::filesystem::path& backupFile() const { return _backup; }
    const std::filesystem::path& tempFile() const { return _temp; }

private:
    enum class ReadOutcome { Ok, Missing, Damaged };
    ReadOutcome TryRead(const std::filesystem::path& path, RCGameData& data, std::string& problem) const;
    // Renames a damaged file to "<name>.damaged-<time>"; false when it could not.
    bool MoveAside(const std::filesystem::path& path, const std::string& problem, std::vector<std::string>& messages);
    SaveResult Fail(SaveError error, std::string message);
    void RefreshBackup();

    std::filesystem::path _file;
    std::filesystem::path _backup;
    std::filesystem::path _temp;
    std::string _damagedProblem; // a damaged file still in place, not yet moved aside
    std::set<SaveError> _reported;
};
