// A game killed while it saves: a child process saves in a loop and is killed at random
// moments; every time, the file loads as the game would load it and holds a value that was
// saved, the last one acknowledged or the one after it.

#include "Game/SaveFile.h"
#include "SaveCases.h"
#include "support/Files.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <random>
#include <sys/wait.h>
#include <unistd.h>

namespace {

RCGameData Record(uint32_t value)
{
    RCGameData data = savecases::Build("several");
    data.playcount = value;
    data.coins = static_cast<float>(value);
    return data;
}

// Saves value + 1, value + 2, ... forever, writing each value to `ack` once its save returned.
[[noreturn]] void SaveForever(const std::filesystem::path& file, uint32_t value, int ack)
{
    engine::Log::SetEcho(false);
    SaveStore store(file);
    for (;;) {
        ++value;
        if (!store.Save(Record(value)))
            _exit(3);
        if (write(ack, &value, sizeof value) != sizeof value)
            _exit(4);
    }
}

TEST(SaveCrash, EveryKillLeavesAWholeFileWithASavedValue)
{
    constexpr int Kills = 250;
    TempDir dir;
    const std::filesystem::path file = dir.path() / "settings.dat";

    // Kill within about two saves' time, so that most kills land inside a save.
    SaveStore store(file);
    const auto start = std::chrono::steady_clock::now();
    for (uint32_t i = 0; i < 5; ++i)
        ASSERT_TRUE(store.Save(Record(0)));
    const auto saveMicros = std::chrono::duration_cast<std::chrono::microseconds>(
                                std::chrono::steady_clock::now() - start)
                                .count() / 5;
    std::mt19937 random(20240611);
    std::uniform_int_distribution<long> delay(0, std::max<long>(2 * saveMicros, 50));

    uint32_t value = 0;
    int survived = 0;
    for (int round = 0; round < Kills; ++round) {
        int ack[2];
        ASSERT_EQ(pipe(ack), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(ack[0]);
            SaveForever(file, value, ack[1]);
        }
        close(ack[1]);
        uint32_t acknowledged = value;
        // Most rounds let a save or more finish first; some kill the very first save.
        if (round % 4 != 0) {
            ASSERT_EQ(read(ack[0], &acknowledged, sizeof acknowledged), static_cast<ssize_t>(sizeof acknowledged));
        }
        usleep(static_cast<useconds_t>(delay(random)));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child stopped by itself, status " << status;
        uint32_t next;
        while (read(ack[0], &next, sizeof next) == static_cast<ssize_t>(sizeof next))
            acknowledged = next;
        close(ack[0]);

        engine::Log::SetEcho(false);
        const LoadResult loaded = SaveStore(file).Load();
        engine::Log::SetEcho(true);
        ASSERT_EQ(loaded.status, LoadStatus::Loaded) << "after kill " << round;
        const uint32_t saved = loaded.data.playcount;
        ASSERT_TRUE(saved == acknowledged || saved == acknowledged + 1)
            << "after kill " << round << ": file holds " << saved << ", last acknowledged " << acknowledged;
        ASSERT_EQ(loaded.data.coins, static_cast<float>(saved));
        // The backup is whole too, and older.
        ASSERT_LE(ReadSaveFile(SaveStore(file).backupFile()).playcount, saved);
        value = saved;
        ++survived;
    }
    std::printf("survived %d kills during saves (%u saves, about %ld us each)\n", survived, value,
                static_cast<long>(saveMicros));
    RecordProperty("kills", survived);
}

} // namespace
