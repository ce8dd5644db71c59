#pragma once
// Stored key-value settings: integers, floats and strings under byte-string keys, kept in
// the file "prefs.txt" of the app's data folder. The file is read on first use and written
// only by Save (the app also saves when it quits); Save does nothing when nothing changed.
// A key holds one value of one type; asking for another type gives the default.
//
// File format, UTF-8 or any bytes, one entry a line, every line ending in '\n':
//     prefs 1
//     i <key> <int32 in decimal>
//     f <key> <float, shortest text that reads back exactly: 0.5, -inf, nan>
//     s <key> <value>
//     end
// Keys and string values are percent-escaped: '%', space, control bytes and DEL become
// %XX; other bytes are written as they are. Entries are sorted by key. A file that does
// not follow this (torn, edited, truncated before "end") is renamed to "prefs.txt.damaged"
// (".damaged.1", ... when taken; never over an earlier copy), reported with a warning, and
// the settings start empty. A file that cannot be read at all (no permission, a link, a read
// error) is reported and left alone: the settings start empty and no Save of this run replaces
// it. Settings too large for the reader (over 16 MiB written) are never written.
// Main thread only.

#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

class PlayerPrefs final {
public:
    PlayerPrefs() = delete;

    static constexpr const char* FileName = "prefs.txt";

    static std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0);
    static void SetInt(std::string_view key, std::int32_t value);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    static void SetFloat(std::string_view key, float value);
    static std::string GetString(std::string_view key, std::string_view defaultValue = {});
    static void SetString(std::string_view key, std::string_view value);

    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();

    // Writes the settings when they changed since the last load or save: temp file, fsync,
    // rename. False (with a warning) when the write failed or was refused (too large, or the
    // file there could not be read); the old file is then untouched, the values stay in
    // memory and the next Save tries again.
    static bool Save();

    // Where the settings live: the data folder's "prefs.txt", fixed at first use.
    static std::string filePath();

    // Forgets the values in memory, unsaved changes included; the next use reads the file
    // again from the data folder of that moment. For tests and a change of data folder.
    static void Unload();
};

} // namespace engine
