#include "engine/device/DataFolderLock.h"

#include "engine/device/FileKind.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {

namespace {

// The pid the holder wrote into the lock file; 0 when there is none yet.
pid_t ReadHolder(int fd)
{
    char text[32] = {};
    const ssize_t got = ::pread(fd, text, sizeof text - 1, 0);
    if (got <= 0)
        return 0;
    char* end = nullptr;
    const long pid = std::strtol(text, &end, 10);
    return end != text && pid > 0 ? static_cast<pid_t>(pid) : 0;
}

// Only a courtesy for the message a second copy prints: the lock holds without it.
bool WriteHolder(int fd)
{
    const std::string text = std::to_string(::getpid()) + "\n";
    return ::ftruncate(fd, 0) == 0 &&
           ::pwrite(fd, text.data(), text.size(), 0) == static_cast<ssize_t>(text.size());
}

} // namespace

DataFolderLock DataFolderLock::Acquire(const std::filesystem::path& folder)
{
    DataFolderLock lock;
    lock._folder = folder;
    const std::filesystem::path file = folder / FileName;
    auto fail = [&](const std::string& why) {
        lock._problem = "cannot lock the data folder " + folder.string() + ": " + why;
        return std::move(lock);
    };

    // Whatever else sits at the name is left alone and named, so the player can remove it.
    struct stat before {};
    if (::lstat(file.c_str(), &before) == 0 && !S_ISREG(before.st_mode))
        return fail(file.filename().string() + " is " + FileKind(before.st_mode) + ", not a lock file; remove it");

    // Never through a link, never blocking on something that is not a file; a lock file we may
    // not write (another user's) can still be locked when it is read-only to us.
    constexpr int flags = O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY;
    bool writable = true;
    int fd = ::open(file.c_str(), O_RDWR | flags, 0644);
    if (fd < 0 && errno == EACCES) {
        writable = false;
        fd = ::open(file.c_str(), O_RDONLY | flags, 0644);
    }
    if (fd < 0)
        return fail(errno == ELOOP ? file.filename().string() + " is a link" : std::strerror(errno));
    lock._fd = fd;
    struct stat info {};
    if (::fstat(fd, &info) != 0)
        return fail(std::strerror(errno));
    if (!S_ISREG(info.st_mode))
        return fail(file.filename().string() + " is " + FileKind(info.st_mode) + ", not a lock file; remove it");

    int result;
    do {
        result = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (result != 0 && errno == EINTR);
    if (result != 0) {
        if (errno != EWOULDBLOCK)
            return fail(std::strerror(errno));
        lock._state = State::Busy;
        lock._holder = ReadHolder(fd);
        lock._problem = "the data folder " + folder.string() + " is in use by another process" +
                        (lock._holder ? " (" + std::to_string(lock._holder) + ")" : std::string());
        return lock;
    }
    if (writable)
        WriteHolder(fd);
    lock._state = State::Held;
    lock._problem.clear();
    return lock;
}

DataFolderLock::DataFolderLock(DataFolderLock&& other) noexcept
    : _fd(std::exchange(other._fd, -1)), _state(std::exchange(other._state, State::Failed)),
      _folder(std::move(other._folder)), _holder(other._holder), _problem(std::exchange(other._problem, "not taken"))
{
}

DataFolderLock& DataFolderLock::operator=(DataFolderLock&& other) noexcept
{
    if (this != &other) {
        Release();
        _fd = std::exchange(other._fd, -1);
        _state = std::exchange(other._state, State::Failed);
        _folder = std::move(other._folder);
        _holder = other._holder;
        _problem = std::exchange(other._problem, "not taken");
    }
    return *this;
}

DataFolderLock::~DataFolderLock() { Release(); }

void DataFolderLock::Release()
{
    // Closing the file drops the lock. The file itself stays: removing it would let a second
    // process lock a new file while a third still holds the old one.
    if (_fd >= 0)
        ::close(_fd);
    _fd = -1;
    if (_state == State::Held) {
        _state = State::Failed;
        _problem = "released";
    }
}

} // namespace engine
