// The art kept on disk between runs: every picture a machine's screen asks for (its bonus's too)
// is read back from the cache folder as it was drawn, and a file there that is damaged or not
// a picture at all is drawn again instead of trusted.

#include "Scripts/Game/GameTestFixture.h"

#include "content/art/ArtCache.h"
#include "content/scenes/MachineScene.h"

#include "engine/device/Application.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

namespace art = content::art;
namespace fs = std::filesystem;

using Pixels = std::vector<engine::Color32>;
struct Picture {
    int width = 0, height = 0;
    Pixels pixels;
    bool operator==(const Picture&) const = default;
    auto operator<=>(const Picture& other) const
    {
        if (width != other.width || height != other.height)
            return std::pair(width, height) <=> std::pair(other.width, other.height);
        return std::lexicographical_compare_three_way(
            pixels.begin(), pixels.end(), other.pixels.begin(), other.pixels.end(),
            [](engine::Color32 a, engine::Color32 b) {
                return std::tuple(a.r, a.g, a.b, a.a) <=> std::tuple(b.r, b.g, b.b, b.a);
            });
    }
};

Picture Of(const engine::Texture& t) { return {t.width(), t.height(), {t.pixels().begin(), t.pixels().end()}}; }

std::map<std::string, Picture> KeptPictures()
{
    std::map<std::string, Picture> pictures;
    art::ForEachKeptPicture([&](const std::string& key, const engine::Texture& t) { pictures[key] = Of(t); });
    return pictures;
}

fs::path ArtFolder() { return fs::path(engine::Application::temporaryCachePath()) / "art"; }

std::vector<fs::path> CacheFiles()
{
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(ArtFolder()))
        files.push_back(entry.path());
    return files;
}

// The machine's art drawn as its loading screen has it drawn, nothing kept in memory before.
std::map<std::string, Picture> DrawArt(const char* scene)
{
    art::ForgetDrawnArt();
    content::DrawMachineArt(scene)->Wait();
    return KeptPictures();
}

void ExpectSamePictures(const std::map<std::string, Picture>& expected, const std::map<std::string, Picture>& actual)
{
    ASSERT_EQ(actual.size(), expected.size());
    for (const auto& [key, picture] : expected) {
        auto found = actual.find(key);
        ASSERT_NE(found, actual.end()) << key;
        EXPECT_TRUE(found->second == picture) << key << " differs";
    }
}

class MachineArtCacheTest : public GameTest, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        art::ForgetDrawnArt();
        fs::remove_all(engine::Application::temporaryCachePath());
    }
    void TearDown() override
    {
        art::ForgetDrawnArt();
        GameTest::TearDown();
    }
};

TEST_P(MachineArtCacheTest, EveryPictureIsKeptOnDiskAndReadBackAsItWasDrawn)
{
    const auto drawn = DrawArt(GetParam());
    ASSERT_GT(drawn.size(), 100u);
    // Each picture, the bonus's wheel, hub and graves included, has its file.
    std::set<Picture> onDisk;
    for (const fs::path& file : CacheFiles()) {
        std::string why;
        auto texture = engine::Texture::LoadPng(file.string(), why);
        ASSERT_TRUE(texture) << why;
        onDisk.insert(Of(*texture));
    }
    for (const auto& [key, picture] : drawn)
        EXPECT_TRUE(onDisk.count(picture)) << key << " is not in the cache folder";

    ExpectSamePictures(drawn, DrawArt(GetParam()));
}

// One machine is enough: every picture takes the same way to its file.
TEST_F(MachineArtCacheTest, ADamagedOrForeignCacheFileIsDrawnAgainAndWrittenWhole)
{
    const auto drawn = DrawArt(content::LuckyFarmScene);
    const auto files = CacheFiles();
    ASSERT_FALSE(files.empty());
    // Cut short, not a picture at all, or a folder where the file should be.
    for (std::size_t i = 0; i < files.size(); ++i) {
        const auto size = fs::file_size(files[i]);
        switch (i % 3) {
        case 0: fs::resize_file(files[i], size / 2); break;
        case 1: std::ofstream(files[i], std::ios::binary | std::ios::trunc) << "GIF89a not what it seems"; break;
        case 2:
            fs::remove(files[i]);
            fs::create_directory(files[i]);
            break;
        }
    }
    ExpectSamePictures(drawn, DrawArt(content::LuckyFarmScene));
    // The damaged files are whole pictures again (the folder cannot be written over).
    for (std::size_t i = 0; i < files.size(); ++i) {
        if (i % 3 == 2)
            continue;
        std::string why;
        EXPECT_TRUE(engine::Texture::LoadPng(files[i].string(), why)) << why;
    }
}

INSTANTIATE_TEST_SUITE_P(Machines, MachineArtCacheTest,
                         ::testing::Values(content::CrownSlotsScene, content::LuckyFarmScene, content::ZombielandScene));

} // namespace
