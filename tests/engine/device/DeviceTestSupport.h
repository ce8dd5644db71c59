/*
 * Guards here undo their work in their destructors, so the scope of the object is the span of the
 * change. The folder goes with its guard, variables get their saved values back, and the log's
 * echo setting is restored once the subscription has ended. The two file functions move bytes
 * unchanged in binary mode, which lets a test compare contents exactly.
 */
#pragma once
// Helpers for the device tests: a scratch folder, environment variables restored on exit,
// and the warnings the engine log received.

#include "engine/core/Log.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace device_test {

class TempDir {
public:
    TempDir()
    {
        // mkdtemp writes the chosen name over the X's, so the pattern must be a writable buffer,
        // and _path is taken from it afterwards.
        std::string pattern = (std::filesystem::temp_directory_path() / "device-test-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            throw std::runtime_error("mkdtemp failed");
        _path = pattern;
    }
    ~TempDir()
    {
        std::error_code ignored;
        // A test may have left the folder read-only, which would stop remove_all from deleting its
        // entries. The error_code forms keep the destructor from throwing.
        std::filesystem::permissions(_path, std::filesystem::perms::owner_all, ignored);
        std::filesystem::remove_all(_path, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return _path; }
    std::string operator/(const std::string& name) const { return (_path / name).string(); }

private:
    std::filesystem::path _path;
};

// Sets or clears environment variables for one test and puts the old values back.
class EnvGuard {
public:
    ~EnvGuard()
    {
        // Undone newest first: if one name was set twice, the entry saved first is applied last
        // and wins.
        for (auto it = _saved.rbegin(); it != _saved.rend(); ++it) {
            if (it->second)
                setenv(it->first.c_str(), it->second->c_str(), 1);
            else
                unsetenv(it->first.c_str());
        }
    }
    void Set(const std::string& name, const std::optional<std::string>& value)
    {
        const char* old = std::getenv(name.c_str());
        // Copied before setenv runs, since that call may invalidate the pointer from getenv.
        _saved.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
        if (value)
            setenv(name.c_str(), value->c_str(), 1);
        else
            unsetenv(name.c_str());
    }

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> _saved;
};

class LogCapture {
public:
    LogCapture()
    {
        _echo = engine::Log::echo();
        engine::Log::SetEcho(false);
        _token = engine::Log::messageReceived().Subscribe([this](const std::string& message, const std::string&, engine::LogType type) {
            if (type == engine::LogType::Warning)
                warnings.push_back(message);
        });
    }
    ~LogCapture()
    {
        // The handler holds this object's address, so it must be gone before the object is.
        engine::Log::messageReceived().Unsubscribe(_token);
        engine::Log::SetEcho(_echo);
    }

    std::vector<std::string> warnings;

private:
    engine::EventToken _token = 0;
    bool _echo = true;
};

inline std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

inline void WriteFile(const std::filesystem::path& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

} // namespace device_test
