/*
 * Reads and replaces small files through POSIX calls, reporting failures as text instead of
 * throwing for them. Reading checks the opened descriptor and then bounds the bytes as they
 * arrive. Writing goes through a temp file beside the target, in the order write, flush, rename,
 * flush folder, which is what keeps either the old or the new content whole after a crash.
 */
#include "sdk/SandboxFiles.h"

#include "engine/device/Application.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace sdk {

namespace {

// Reads errno, so it must run before another call can change it.
std::string Describe(const char* what, const std::filesystem::path& path)
{
    return std::string(what) + " " + path.string() + ": " + std::strerror(errno);
}

} // namespace

// Exactly one of missing, text and error is set on return. An empty file yields an empty text,
// which is not the same as a missing one.
ReadOutcome ReadSmallFile(const std::filesystem::path& path)
{
    ReadOutcome out;
    // Non-blocking, so that a FIFO put in the file's place cannot stall the game.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT)
            out.missing = true;
        else
            out.error = Describe("cannot open", path);
        return out;
    }
    struct stat info {};
    // Asks the descriptor, not the path, so the file checked is the one that is read.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        out.error = path.string() + " is not a plain file";
    } else if (static_cast<std::size_t>(info.st_size) > MaxSandboxFileSize) {
        out.error = path.string() + " is larger than " + std::to_string(MaxSandboxFileSize) + " bytes";
    } else {
        std::string text;
        char buffer[8192];
        for (;;) {
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0) {
                out.error = Describe("cannot read", path);
                break;
            }
            if (n == 0) {
                out.text = std::move(text);
                break;
            }
            text.append(buffer, static_cast<std::size_t>(n));
            // The file may grow after the size check. Exactly MaxSandboxFileSize bytes are still
            // accepted, and the buffer exceeds that by at most one 8192-byte chunk.
            if (text.size() > MaxSandboxFileSize) {
                out.error = path.string() + " grew past " + std::to_string(MaxSandboxFileSize) + " bytes";
                break;
            }
        }
    }
    ::close(fd);
    return out;
}

std::string WriteFileDurably(const std::filesystem::path& path, std::string_view text)
{
    std::random_device random;
    const std::filesystem::path temp = path.string() + ".tmp-" + std::to_string(random());
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0)
        return Describe("cannot create", temp);
    bool ok = true;
    std::size_t done = 0;
    // A write may take only part of the text: if 4096 of 10000 bytes go out, the next call starts
    // at byte 4096.
    while (ok && done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        ok = n > 0;
        if (ok)
            done += static_cast<std::size_t>(n);
    }
    std::string error;
    // Flushed before the rename, or a crash could leave the final name on incomplete data.
    if (!ok || ::fsync(fd) != 0)
        error = Describe("cannot write", temp);
    ::close(fd);
    if (error.empty() && std::rename(temp.c_str(), path.c_str()) != 0)
        error = Describe("cannot replace", path);
    if (!error.empty()) {
        ::unlink(temp.c_str());
        return error;
    }
    // Makes the rename itself durable.
    const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : ".";
    if (const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return {};
}

std::filesystem::path DataFile(std::string_view name)
{
    // `name` must be relative, since joining an absolute path would discard the data folder.
    return std::filesystem::path(engine::Application::persistentDataPath()) / name;
}

} // namespace sdk
