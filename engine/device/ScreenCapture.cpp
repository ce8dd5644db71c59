/*
 * Hands out screenshots from an installed provider and writes textures to disk as PNG files.
 * Saving encodes first, so a failed encode touches no file, then writes a temp file beside the
 * target and renames it into place. The target is checked both before the temp file is made and
 * just before the rename. Failures come back as text, and an empty string means success.
 */
#include "engine/device/ScreenCapture.h"

#include "engine/device/FileKind.h"
#include "engine/device/UniqueFile.h"
#include "engine/media/Texture.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {

namespace {

// Built on first call, so SetProvider also works from another file's static initializer.
ScreenCapture::Provider& CurrentProvider()
{
    static ScreenCapture::Provider provider;
    return provider;
}

bool WriteAll(int fd, const unsigned char* data, std::size_t size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            // A zero return sets no errno, so one is supplied for the caller's message.
            if (n == 0)
                errno = EIO;
            return false;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

} // namespace

std::shared_ptr<Texture> ScreenCapture::CaptureScreenshotAsTexture()
{
    const auto& provider = CurrentProvider();
    // Null until a provider is set, so callers must check the result.
    return provider ? provider() : nullptr;
}

std::string ScreenCapture::SaveAsPng(const Texture& texture, const std::string& path)
{
    std::string error;
    const std::vector<unsigned char> bytes = texture.EncodePng(error);
    if (bytes.empty())
        return error;

    if (std::string problem = PngTargetProblem(path); !problem.empty())
        return problem;
    // A name of our own, created exclusively and never through a link.
    std::filesystem::path tempPath;
    const int fd = CreateUniqueFile(path + ".tmp-", tempPath);
    const std::string temp = tempPath.string();
    if (fd < 0)
        return "cannot create a file beside " + path + ": " + std::strerror(errno);
    const char* failed = nullptr;
    int failure = 0;
    // Keeps the first failure and its errno, which the later close or unlink could overwrite: if
    // the write fails with ENOSPC and the close succeeds, the message still says "cannot write"
    // with ENOSPC.
    auto check = [&](bool ok, const char* step) {
        if (!ok && !failed) {
            failed = step;
            failure = errno;
        }
    };
    check(WriteAll(fd, bytes.data(), bytes.size()), "cannot write");
    // The close is where a network or quota file system may report the write as lost.
    check(::close(fd) == 0, "cannot finish writing");
    // Looked at again just before the rename, which would replace whatever is there.
    std::string problem = failed ? std::string() : PngTargetProblem(path);
    if (!failed && problem.empty())
        check(std::rename(temp.c_str(), path.c_str()) == 0, "cannot put in place");
    if (failed || !problem.empty()) {
        ::unlink(temp.c_str());
        return failed ? std::string(failed) + " " + path + ": " + std::strerror(failure) : problem;
    }
    return {};
}

std::string ScreenCapture::PngTargetProblem(const std::string& path)
{
    struct stat info {};
    // lstat examines a link itself, so even a link to a regular file is refused; a missing path is
    // fine.
    if (::lstat(path.c_str(), &info) != 0)
        return errno == ENOENT ? std::string() : "cannot look at " + path + ": " + std::strerror(errno);
    if (S_ISREG(info.st_mode))
        return {};
    return path + " is " + FileKind(info.st_mode) + ", not a regular file; a picture is written only to a regular file or a new one";
}

void ScreenCapture::SetProvider(Provider provider) { CurrentProvider() = std::move(provider); }

} // namespace engine
