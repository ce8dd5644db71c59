#pragma once
// One running copy per data folder. The lock is an advisory lock (flock) on the file
// "instance.lock" in the folder, held for as long as the object lives and dropped by the system
// when the process ends, however it ends. Taking it never waits: a second process is told at
// once that the folder is in use, and by which process.
//
// The lock fails closed: a program that cannot take it (a link, a FIFO or a folder at the name,
// a folder it may not write) does not run on the folder, since it could not tell whether
// another copy does.

#include <filesystem>
#include <string>
#include <sys/types.h>

namespace engine {

class DataFolderLock final {
public:
    static constexpr const char* FileName = "instance.lock";

    enum class State {
        Held,   // ours until Release or the end of the object
        Busy,   // another process holds it
        Failed, // the lock file could not be made or locked (see problem())
    };

    // Tries once. The folder must exist.
    static DataFolderLock Acquire(const std::filesystem::path& folder);

    DataFolderLock() = default;
    DataFolderLock(DataFolderLock&& other) noexcept;
    DataFolderLock& operator=(DataFolderLock&& other) noexcept;
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;
    ~DataFolderLock();

    State state() const { return _state; }
    bool held() const { return _state == State::Held; }
    const std::filesystem::path& folder() const { return _folder; }
    // The process that holds a Busy lock, when it could be read; else 0.
    pid_t holder() const { return _holder; }
    // Why the lock is not held, one line; empty when it is.
    const std::string& problem() const { return _problem; }

    void Release();

private:
    int _fd = -1;
    State _state = State::Failed;
    std::filesystem::path _folder;
    pid_t _holder = 0;
    std::string _problem = "not taken";
};

} // namespace engine
