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
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// The display name of the game's code library, written in the library record.
inline constexpr std::string_view SaveLibraryName = "SlotsGame, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

std::vector<uint8_t> SerializeGameData(const RCGameData& data);
// Throws NrbfError naming what is wrong and the byte where it is.
RCGameData DeserializeGameData(std::span<const uint8_t> bytes);

// Reads and parses a save file without touching it and without ever blocking: a FIFO, a
// device or a folder at the path is refused before anything is read from it. Throws
// SaveUnreadable when the file cannot be read and NrbfError when it is not a player record.
RCGameData ReadSaveFile(const std::filesystem::path& file);

struct SaveUnreadable : std::runtime_error {
    using std::runtime_error::runtime_error;
};

enum class LoadStatus {
    Loaded,              // the file was read
    Missing,             // no file: a first start, or the player removed it (Delete or by hand)
    RecoveredFromBackup, // the file was damaged; the backup was read
    DamagedAndFresh,     // the file was damaged and no backup could be read: `data` is a new record
    Unreadable,          // the file is there but cannot be read: `data` is the backup's or a new
                         // record, and nothing is saved this run
};

struct LoadResult {
    LoadStatus status = LoadStatus::Missing;
    // The record read, or a new record (the owner saves it at once, unless Unreadable).
    RCGameData data;
    // What happened, one line each (already logged).
    std::vector<std::string> messages;
};

enum class SaveError {
    None,
    DiskFull,            // no space or quota left
    FolderNotWritable,   // read-only, no permission, or no such folder
    DamagedFileInTheWay, // a damaged file could not be copied aside and is not overwritten
    FileUnreadable,      // the file could not be read at start; it is left as it is
    RecordRefused,       // the record would not read back (larger than a save file may be)
    IoError,             // anything else
};

struct SaveResult {
    SaveError error = SaveError::None;
    std::string message;

    bool ok() const { return error == SaveError::None; }
    explicit operator bool() const { return ok(); }
};

const char* SaveErrorName(SaveError error);

// A small data file kept beside the save (the money file), read and written by the save's
// rules: read only when it is a regular file of at most SaveStore::MaxFileSize bytes, never
// blocking; written as a new temp file "<file>.tmp-<random>" (created exclusively, never
// through a link), flushed, renamed over the file, and the folder flushed.
enum class DataFileRead { Ok, Missing, Unreadable, TooLarge };
DataFileRead ReadDataFile(const std::filesystem::path& file, std::vector<uint8_t>& bytes, std::string& problem);
SaveResult WriteDataFile(const std::filesystem::path& file, std::span<const uint8_t> bytes);
// Removes the temp files a killed write of `file` left behind.
void RemoveDataFileTemps(const std::filesystem::path& file);

// The save file with its backup.
//
// A save writes a new temp file "<file>.tmp-<random>" (created exclusively, never through a
// link), flushes it, gives the file it replaces a second name "<file>.bak" and renames the temp
// file over the file, then flushes the folder. So the file is always a whole save, and once the
// first save is done the file never goes missing: a rename replaces it in one step.
//
// That order decides what a missing file means: the player removed it (Delete, or by hand),
// never a save cut short. A missing file therefore starts a new record, even when a backup is
// there; that backup is kept aside as "<file>.bak.orphan-<time>" and not used. Only a file that
// was read and found damaged is recovered from the backup; it is first copied aside as
// "<file>.damaged-<time>" and stays in place until the next save replaces it.
//
// A file that is there but cannot be read (no permission, a dangling link, a link loop, not a
// regular file) is neither moved nor overwritten: Load says so, the game plays from memory, and
// every save of this run is refused.
//
// A failed save leaves the last good file as it was. The owner keeps its record in memory and
// simply saves again at the next change. Failures are logged once per kind until a save works
// again, so a full disk does not flood the log.
//
// Load and Save are for the one process that owns the data folder (it holds the folder's
// lock): Load removes temp files a killed save left behind. One thread at a time.
class SaveStore {
public:
    // Files larger than this are no save of ours, and no save writes one.
    static constexpr size_t MaxFileSize = 1 << 20;

    explicit SaveStore(std::filesystem::path file);

    LoadResult Load();
    SaveResult Save(const RCGameData& data);
    // Saves a record already serialised with SerializeGameData.
    SaveResult SaveBytes(std::span<const uint8_t> bytes);
    // Removes the file, then its backup and any leftover temp files: the next Load starts a new
    // record. Saving works again afterwards even if the file could not be read at start.
    void Delete();

    const std::filesystem::path& file() const { return _file; }
    const std::filesystem::path& backupFile() const { return _backup; }
    // Why the file could not be read at start, while every save of this run is refused for it.
    const std::string& refusingSaves() const { return _unreadable; }
    // True for the names of this store's temp files (in its folder).
    bool IsTempFile(const std::filesystem::path& path) const;

private:
    enum class ReadOutcome { Ok, Missing, Damaged, Unreadable };
    ReadOutcome TryRead(const std::filesystem::path& path, RCGameData& data, std::string& problem) const;
    // Keeps a copy of a damaged file as "<name>.damaged-<time>"; false when it could not.
    bool KeepDamagedCopy(const std::filesystem::path& path, const std::string& problem,
                         std::vector<std::string>& messages);
    void RemoveLeftoverTemps() const;
    SaveResult Fail(SaveError error, std::string message);
    void RefreshBackup();

    std::filesystem::path _file;
    std::filesystem::path _backup;
    std::string _damagedInTheWay; // a damaged file no copy of could be kept: never overwritten
    bool _fileDamaged = false;     // the file is damaged: it must not become the backup
    std::string _unreadable;       // why the file could not be read at start: nothing is saved
    std::set<SaveError> _reported;
    bool _backupReported = false;
};
