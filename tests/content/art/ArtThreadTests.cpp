// The art drawn on several threads at once: the same pictures as one thread draws, each piece
// drawn once, and a cache folder that two runs fill at once holding only whole pictures.

#include "Scripts/Game/GameTestFixture.h"

#include "content/art/ArtCache.h"
#include "content/scenes/Bootstrap.h"
#include "content/scenes/MachineScene.h"

#include "engine/core/Scene.h"
#include "engine/device/Application.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <map>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

namespace art = content::art;

const char* const Machines[] = {content::CrownSlotsScene, content::LuckyFarmScene, content::ZombielandScene};

// The size counts as well as the pixels: a 2x8 and a 4x4 picture with the same 16 pixels are
// different.
struct Picture {
    int width = 0, height = 0;
    std::vector<engine::Color32> pixels;
    bool operator==(const Picture&) const = default;
};

// Copies the pixels out, so the result can still be compared after the kept art has been
// forgotten.
std::map<std::string, Picture> KeptPictures()
{
    std::map<std::string, Picture> pictures;
    art::ForEachKeptPicture([&](const std::string& key, const engine::Texture& t) {
        pictures[key] = {t.width(), t.height(), {t.pixels().begin(), t.pixels().end()}};
    });
    return pictures;
}

// Nothing kept in memory, nothing in the cache folder.
void ForgetEverything()
{
    // Both have to go. With files left on disk the second pass could read the first one's pictures
    // back, and the comparison would no longer be between two drawings.
    art::ForgetDrawnArt();
    std::filesystem::remove_all(engine::Application::temporaryCachePath());
}

class MachineArtThreadTest : public GameTest, public ::testing::WithParamInterface<const char*> { };

TEST_P(MachineArtThreadTest, DrawnOnFourThreadsItIsTheArtOneThreadDraws)
{
    // The reference: the same jobs, run one after another on the test's own thread.
    ForgetEverything();
    for (const auto& job : content::MachineArtJobs(GetParam()))
        job();
    const auto alone = KeptPictures();
    // Keeps the comparison below from passing on two empty sets.
    ASSERT_GT(alone.size(), 100u);

    ForgetEverything();
    engine::WorkerPool pool(4);
    // Wait returns once the jobs are done, so the pictures are gathered from a finished set.
    pool.Run(content::MachineArtJobs(GetParam()))->Wait();
    const auto together = KeptPictures();
    // Equal counts, with each key of the one found in the other, mean that neither has a picture
    // the other lacks.
    ASSERT_EQ(together.size(), alone.size());
    for (const auto& [key, picture] : alone) {
        auto found = together.find(key);
        ASSERT_NE(found, together.end()) << key;
        EXPECT_TRUE(found->second == picture) << key << " differs";
    }
}

// A piece the list leaves out is drawn by the build, one after another on the main thread.
TEST_P(MachineArtThreadTest, OnceItsArtIsDrawnTheScreensBuildDrawsNothingMore)
{
    ForgetEverything();
    content::DrawMachineArt(GetParam())->Wait();
    // Taken after the wait and before the scene loads, so a piece drawn during the build would
    // raise the count.
    const auto drawn = art::DrawnCount();
    content::RegisterGameScenes();
    // Chosen before the bootstrap scene loads, since that scene acts on it, and replaced after the
    // frames so that this machine is not carried into a later test.
    content::OpenAfterBootstrap(GetParam());
    engine::SceneManager::LoadScene(content::BootstrapScene);
    Frames(4);
    content::OpenAfterBootstrap("");
    // Checked first, because the count would also stay the same if the machine's screen had never
    // opened.
    ASSERT_EQ(engine::SceneManager::GetActiveScene().name(), GetParam());
    EXPECT_EQ(art::DrawnCount(), drawn);
}

INSTANTIATE_TEST_SUITE_P(Machines, MachineArtThreadTest, ::testing::ValuesIn(Machines));

TEST(ArtCacheThreadTest, APieceManyThreadsAskForAtOnceIsDrawnOnce)
{
    std::atomic<int> drawings{0};
    // Sized before the threads start, and each thread writes its own element, so the results need
    // no lock.
    std::vector<int> got(8, 0);
    std::vector<std::thread> askers;
    for (std::size_t i = 0; i < got.size(); ++i)
        askers.emplace_back([&, i] {
            // The index is captured by copy, as the loop moves on while the thread runs.
            got[i] = art::Kept<int>("test", "once", [&] {
                ++drawings;
                // Holds the first drawing open for a while, so that the other threads ask for a
                // piece still being drawn and not for a finished one.
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
                return 42;
            });
        });
    for (std::thread& t : askers)
        t.join();
    EXPECT_EQ(drawings, 1);
    EXPECT_EQ(got, std::vector<int>(8, 42));
}

TEST(ArtCacheThreadTest, ADrawingThatThrowsIsNotKept)
{
    std::atomic<int> drawings{0};
    // The return type is spelled out because a body that just throws would be deduced as void.
    const auto failing = [&]() -> int {
        ++drawings;
        throw std::runtime_error("no font");
    };
    EXPECT_THROW(art::Kept<int>("test", "fails", failing), std::runtime_error);
    EXPECT_THROW(art::Kept<int>("test", "fails", failing), std::runtime_error);
    EXPECT_EQ(drawings, 2) << "tried again";
    // The same key takes a value after two failures, so a failed drawing does not block it.
    EXPECT_EQ(art::Kept<int>("test", "fails", [] { return 7; }), 7);
}

// Two games starting at once on one data folder: each writes its pictures under a name of its
// own and moves them into place, so neither ever reads half of one the other is writing.
TEST(ArtCacheThreadTest, TwoRunsFillingOneCacheFolderAtOnceLeaveOnlyWholePictures)
{
    TempDir shared, alone;
    const auto drawInto = [](const std::filesystem::path& folder) {
        // The art folder lies under this path. Forgetting the art in memory afterwards makes the
        // jobs produce each picture again for the new folder.
        engine::Application::persistentDataPath(folder.string());
        art::ForgetDrawnArt();
        // Created after the fork in each child: a forked process keeps just the thread that called
        // fork, so a pool made earlier would have no workers there.
        engine::WorkerPool pool(4);
        pool.Run(content::MachineArtJobs(content::CrownSlotsScene))->Wait();
    };
    std::vector<pid_t> runs;
    for (int i = 0; i < 2; ++i) {
        // Separate processes share no memory, so the two runs meet in the folder alone.
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            drawInto(shared.path());
            // Ends the child at once, without running the rest of the test or the destructors of
            // the folders it has in common with the parent.
            _exit(0);
        }
        runs.push_back(pid);
    }
    for (pid_t pid : runs) {
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        // A child killed by a signal has no exit status, so WIFEXITED is asked first.
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    drawInto(alone.path());

    const auto files = [](const std::filesystem::path& folder) {
        std::map<std::string, std::vector<unsigned char>> found;
        for (const auto& entry : std::filesystem::directory_iterator(folder / "cache" / "art")) {
            const std::string bytes = ReadFile(entry.path());
            found[entry.path().filename().string()] = {bytes.begin(), bytes.end()};
        }
        return found;
    };
    // The files are matched by name, so both runs have to name a picture alike. A temporary file
    // left behind would make the shared folder the larger one.
    const auto both = files(shared.path()), one = files(alone.path());
    ASSERT_GT(one.size(), 100u);
    EXPECT_EQ(both.size(), one.size()) << "no temporary file left, none missing";
    for (const auto& [name, bytes] : one) {
        auto found = both.find(name);
        ASSERT_NE(found, both.end()) << name;
        EXPECT_TRUE(found->second == bytes) << name << " differs";
    }
}

} // namespace
