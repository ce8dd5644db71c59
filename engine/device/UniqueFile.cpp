#include "engine/device/UniqueFile.h"

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <random>

#include <fcntl.h>
#include <unistd.h>

namespace engine {

namespace {

constexpr int NameAttempts = 64;
constexpr std::size_t RandomDigits = 12;

} // namespace

std::string RandomFileName(const std::string& prefix)
{
    // Seeded again in a forked child, which would otherwise pick its parent's next names.
    thread_local pid_t seededFor = 0;
    thread_local std::mt19937_64 random;
    if (seededFor != ::getpid()) {
        seededFor = ::getpid();
        random.seed(std::random_device{}() ^ (static_cast<std::uint64_t>(seededFor) << 32) ^
                    static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
    }
    char suffix[16];
    std::snprintf(suffix, sizeof suffix, "%012llx", static_cast<unsigned long long>(random() & 0xffffffffffffULL));
    return prefix + suffix;
}

int CreateExclusiveFile(const std::filesystem::path& path, int mode)
{
    return ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, mode);
}

int CreateUniqueFile(const std::string& prefix, std::filesystem::path& path, int mode)
{
    for (int attempt = 0; attempt < NameAttempts; ++attempt) {
        path = RandomFileName(prefix);
        const int fd = CreateExclusiveFile(path, mode);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1; // errno is EEXIST
}

bool IsUniqueFileName(const std::string& name, const std::string& prefix)
{
    if (name.size() != prefix.size() + RandomDigits || !name.starts_with(prefix))
        return false;
    for (std::size_t i = prefix.size(); i < name.size(); ++i) {
        const char c = name[i];
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return false;
    }
    return true;
}

} // namespace engine
