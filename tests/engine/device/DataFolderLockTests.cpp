// One process per data folder: the lock is held until released or the process ends, a second
// taker is refused at once and told which process holds it, and nothing at the lock's name is
// followed or waited on.

#include "engine/device/DataFolderLock.h"

#include "support/Files.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using engine::DataFolderLock;

namespace {

TEST(DataFolderLock, OneHolderAtATimeAndTheOthersAreToldWhichProcess)
{
    TempDir dir;
    int ready[2], finish[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(finish), 0);
    const pid_t holder = fork();
    ASSERT_GE(holder, 0);
    if (holder == 0) {
        const DataFolderLock lock = DataFolderLock::Acquire(dir.path());
        const char held = lock.held() ? 'y' : 'n';
        char ignored;
        if (write(ready[1], &held, 1) != 1 || read(finish[0], &ignored, 1) < 0)
            _exit(2);
        _exit(0);
    }
    char held = 0;
    ASSERT_EQ(read(ready[0], &held, 1), 1);
    ASSERT_EQ(held, 'y');

    const DataFolderLock second = DataFolderLock::Acquire(dir.path());
    EXPECT_EQ(second.state(), DataFolderLock::State::Busy);
    EXPECT_EQ(second.holder(), holder);
    EXPECT_NE(second.problem().find(dir.path().string() + " is in use by another process (" +
                                    std::to_string(holder) + ")"),
              std::string::npos)
        << second.problem();

    // However the holder ends, the lock goes with it.
    kill(holder, SIGKILL);
    waitpid(holder, nullptr, 0);
    DataFolderLock mine = DataFolderLock::Acquire(dir.path());
    EXPECT_TRUE(mine.held()) << mine.problem();
    // Within one process a second taking is refused too, and a release frees it.
    EXPECT_EQ(DataFolderLock::Acquire(dir.path()).state(), DataFolderLock::State::Busy);
    mine.Release();
    EXPECT_TRUE(DataFolderLock::Acquire(dir.path()).held());
    for (int fd : {ready[0], ready[1], finish[0], finish[1]})
        close(fd);
}

TEST(DataFolderLock, WhatIsNotAPlainFileAtTheLockNameIsLeftAlone)
{
    TempDir dir, outside;
    const std::filesystem::path lockFile = dir.path() / DataFolderLock::FileName;
    const std::filesystem::path target = outside.path() / "target";

    // A link is not followed, whether its target exists or not.
    std::filesystem::create_symlink(target, lockFile);
    DataFolderLock viaLink = DataFolderLock::Acquire(dir.path());
    EXPECT_EQ(viaLink.state(), DataFolderLock::State::Failed);
    EXPECT_NE(viaLink.problem().find("instance.lock is a link, not a lock file; remove it"), std::string::npos)
        << viaLink.problem();
    EXPECT_FALSE(std::filesystem::exists(target));
    WriteFile(target, "keep");
    EXPECT_FALSE(DataFolderLock::Acquire(dir.path()).held());
    EXPECT_EQ(ReadFile(target), "keep");

    // A FIFO is refused without waiting for a writer.
    std::filesystem::remove(lockFile);
    ASSERT_EQ(mkfifo(lockFile.c_str(), 0644), 0);
    const DataFolderLock viaFifo = DataFolderLock::Acquire(dir.path());
    EXPECT_EQ(viaFifo.state(), DataFolderLock::State::Failed);
    EXPECT_NE(viaFifo.problem().find("instance.lock is a FIFO, not a lock file; remove it"), std::string::npos)
        << viaFifo.problem();

    std::filesystem::remove(lockFile);
    std::filesystem::create_directory(lockFile);
    EXPECT_NE(DataFolderLock::Acquire(dir.path()).problem().find("instance.lock is a folder, not a lock file"),
              std::string::npos);

    EXPECT_EQ(DataFolderLock::Acquire(dir.path() / "missing").state(), DataFolderLock::State::Failed);
}

} // namespace
