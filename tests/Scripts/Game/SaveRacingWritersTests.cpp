// Two processes saving one file at once, as two copies of the game on one data folder would
// without its lock: each save lands whole or not at all, a reader never finds a part of one,
// and the file ends as the last save of one of them.

#include "Game/SaveFile.h"
#include "SaveCases.h"
#include "support/Files.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <cstdio>

#include <sys/wait.h>
#include <unistd.h>

namespace {

RCGameData Record(uint32_t value)
{
    RCGameData data = savecases::Build("several");
    data.playcount = value;
    return data;
}

TEST(SaveRacingWriters, TwoWritersAtOnceLoseNoCompletedSave)
{
    constexpr uint32_t Saves = 120;
    constexpr uint32_t Second = 1'000'000; // the second writer's values start here
    TempDir dir;
    const std::filesystem::path file = dir.path() / "settings.dat";
    engine::Log::SetEcho(false);
    ASSERT_TRUE(SaveStore(file).Save(Record(0)));

    pid_t writers[2];
    for (uint32_t w = 0; w < 2; ++w) {
        writers[w] = fork();
        ASSERT_GE(writers[w], 0);
        if (writers[w] == 0) {
            SaveStore store(file);
            for (uint32_t i = 1; i <= Saves; ++i) {
                if (const SaveResult saved = store.Save(Record(w * Second + i)); !saved) {
                    std::fprintf(stderr, "writer %u: %s\n", w, saved.message.c_str());
                    _exit(3);
                }
            }
            _exit(0);
        }
    }

    // Meanwhile the file is read the way a starting game reads it.
    int reads = 0;
    std::string problem;
    int status[2] = {-1, -1};
    for (int running = 2; running > 0;) {
        try {
            ReadSaveFile(file);
            ++reads;
        } catch (const std::exception& e) {
            if (problem.empty())
                problem = e.what();
        }
        for (int w = 0; w < 2; ++w) {
            if (status[w] == -1 && waitpid(writers[w], &status[w], WNOHANG) == writers[w])
                --running;
        }
    }
    engine::Log::SetEcho(true);

    for (int w = 0; w < 2; ++w)
        EXPECT_TRUE(WIFEXITED(status[w]) && WEXITSTATUS(status[w]) == 0) << "writer " << w << " had a save fail";
    EXPECT_EQ(problem, "") << "a reader found a part of a save (" << reads << " reads)";
    const uint32_t last = ReadSaveFile(file).playcount;
    EXPECT_TRUE(last == Saves || last == Second + Saves) << "the file holds " << last;
    EXPECT_NO_THROW(ReadSaveFile(SaveStore(file).backupFile()));
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();
}

} // namespace
