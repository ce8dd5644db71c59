/*
 * Makes each object the sole owner of its own directory under the system's temporary path: the
 * constructor lets mkdtemp pick the name, and copying is deleted so no second destructor removes
 * it.
 */
#pragma once
// A fresh temporary folder, removed with everything in it.

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace savecases {

class TestDir {
public:
    TestDir()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "slots-save-XXXXXX").string();
        // mkdtemp replaces the X characters in place, so pattern holds the real name from here on.
        if (!mkdtemp(pattern.data()))
            throw std::runtime_error("cannot create a temporary folder");
        _path = pattern;
    }
    ~TestDir()
    {
        // The error_code overloads keep the destructor from throwing. Owner rights return first
        // because a write-protected folder could not be emptied.
        std::error_code error;
        std::filesystem::permissions(_path, std::filesystem::perms::owner_all, error);
        std::filesystem::remove_all(_path, error);
    }
    TestDir(const TestDir&) = delete;
    TestDir& operator=(const TestDir&) = delete;

    const std::filesystem::path& path() const { return _path; }

private:
    std::filesystem::path _path;
};

} // namespace savecases
