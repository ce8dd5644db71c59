#pragma once
// What stands at a path, in words for a message ("settings.json is a FIFO, not a file"), from
// the st_mode of lstat or fstat.

#include <sys/stat.h>

namespace engine {

inline const char* FileKind(mode_t mode)
{
    if (S_ISREG(mode))
        return "a file";
    if (S_ISLNK(mode))
        return "a link";
    if (S_ISDIR(mode))
        return "a folder";
    if (S_ISFIFO(mode))
        return "a FIFO";
    if (S_ISSOCK(mode))
        return "a socket";
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return "a device";
    return "something other than a file";
}

} // namespace engine
