/*
 * Takes pictures from a replaceable provider and writes textures to disk as PNG. Saving encodes in
 * memory first, then fills and closes a temporary file, and renames it over the target only if
 * each step succeeded; otherwise the temporary is removed. Errors come back as text.
 */
#include "engine/device/ScreenCapture.h"

#include "engine/media/Texture.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {

namespace {

ScreenCapture::Provider& CurrentProvider()
{
    static ScreenCapture::Provider provider;
    return provider;
}

bool WriteAll(int fd, const unsigned char* data, std::size_t size)
{
    // write may accept only part of the data, so the loop goes on with the rest and retries when a
    // signal interrupts it.
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            // A zero return sets no errno, so EIO gives the caller's message a cause.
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
    return provider ? provider() : nullptr;
}

std::string ScreenCapture::SaveAsPng(const Texture& texture, const std::string& path)
{
    std::string error;
    const std::vector<unsigned char> bytes = texture.EncodePng(error);
    if (bytes.empty())
        return error;

    // A name of our own, created exclusively and never through a link.
    std::string temp = path + ".tmp-XXXXXX";
    // Replaces the X characters inside temp itself, so the later rename and unlink use the real
    // name.
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0)
        return "cannot create a file beside " + path + ": " + std::strerror(errno);
    const char* failed = nullptr;
    int failure = 0;
    // Keeps only the first failure, with its errno saved before later calls overwrite it. Later
    // steps still run, so the descriptor is closed even after a failed write.
    auto check = [&](bool ok, const char* step) {
        if (!ok && !failed) {
            failed = step;
            failure = errno;
        }
    };
    check(WriteAll(fd, bytes.data(), bytes.size()), "cannot write");
    check(::fchmod(fd, 0644) == 0, "cannot set the permissions of"); // mkostemp makes it private
    // The close is where a network or quota file system may report the write as lost.
    check(::close(fd) == 0, "cannot finish writing");
    if (!failed)
        check(std::rename(temp.c_str(), path.c_str()) == 0, "cannot put in place");
    if (failed) {
        ::unlink(temp.c_str());
        return std::string(failed) + " " + path + ": " + std::strerror(failure);
    }
    return {};
}

void ScreenCapture::SetProvider(Provider provider) { CurrentProvider() = std::move(provider); }

} // namespace engine
