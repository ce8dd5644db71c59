/*
 * Checks pixel storage, PNG encoding and loading, and the sprites cut from textures. A texture
 * keeps its pixels in one row-major array and raises its version on writes, not on reads. PNG
 * tests go through real files in the temporary directory and expect a null result plus a reason
 * for whatever cannot be loaded, while constructors and setters throw on bad arguments. Sprites
 * turn a pixel rectangle of a texture into normalised coordinates, and a sprite set finds them by
 * index or name.
 */
#include "engine/media/Sprite.h"
#include "engine/media/Texture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include <sys/stat.h>
#include <unistd.h>

using namespace engine;

namespace {

TEST(TextureTest, PixelsRoundTripAndStayInside)
{
    Texture t(4, 3, "t");
    const Color32 red{255, 0, 0, 255};
    t.SetPixel32(3, 2, red);
    EXPECT_EQ(t.GetPixel32(3, 2), red);
    EXPECT_EQ(t.pixels()[2 * 4 + 3], red); // row-major, top row first
    t.SetPixel(0, 0, Color(0, 1, 0, 0.5f));
    // Half alpha is 0.5 * 255 = 127.5 and must round up to 128; cutting it off would give 127.
    EXPECT_EQ(t.GetPixel32(0, 0), (Color32{0, 255, 0, 128}));

    // One step outside each side. Without a bounds check, (4, 0) would become index 4, which is
    // pixel (0, 1), and (0, 3) would be index 12, just past the 12 pixels.
    for (auto [x, y] : {std::pair{-1, 0}, {4, 0}, {0, -1}, {0, 3}}) {
        t.SetPixel32(x, y, red); // ignored, must not touch a neighbouring row
        EXPECT_EQ(t.GetPixel32(x, y), Color32{}) << x << "," << y;
    }
    EXPECT_EQ(t.GetPixel32(0, 1), Color32{});
    EXPECT_EQ(t.GetPixel32(3, 0), Color32{});
}

TEST(TextureTest, VersionCountsChangesOnly)
{
    Texture t(2, 2);
    const auto v0 = t.version();
    (void)t.GetPixel(0, 0);
    (void)t.pixels();
    // Reading, whether one pixel or the whole array, must not look like a change.
    EXPECT_EQ(t.version(), v0);
    t.SetPixel32(1, 1, {1, 2, 3, 4});
    EXPECT_GT(t.version(), v0);
    const auto v1 = t.version();
    t.Fill({9, 9, 9, 9});
    EXPECT_GT(t.version(), v1);
    const auto v2 = t.version();
    std::vector<Color32> four(4, Color32{5, 5, 5, 5});
    t.SetPixels(four);
    EXPECT_GT(t.version(), v2);
    EXPECT_EQ(t.GetPixel32(1, 0), (Color32{5, 5, 5, 5}));

    EXPECT_NE(Texture(1, 1).uid(), Texture(1, 1).uid());
}

TEST(TextureTest, RejectsBadSizes)
{
    EXPECT_THROW(Texture(0, 4), std::invalid_argument);
    EXPECT_THROW(Texture(4, -1), std::invalid_argument);
    Texture t(2, 2);
    // SetPixels wants exactly width * height entries; three for a 2 x 2 texture is one short.
    std::vector<Color32> three(3);
    EXPECT_THROW(t.SetPixels(three), std::invalid_argument);
}

// A PNG written and read back is the same picture, byte for byte: straight alpha, colour kept
// under fully transparent pixels.
TEST(TexturePngTest, RoundTripsEveryByte)
{
    // Unequal, odd sides make swapped dimensions or padded rows show up as a mismatch.
    Texture t(37, 19, "art");
    std::uint32_t seed = 12345;
    for (int y = 0; y < t.height(); ++y)
        for (int x = 0; x < t.width(); ++x) {
            // Unsigned overflow wraps by definition, so the fixed seed gives the same noise on
            // every run.
            seed = seed * 1664525u + 1013904223u;
            t.SetPixel32(x, y, {static_cast<std::uint8_t>(seed >> 24), static_cast<std::uint8_t>(seed >> 16),
                                static_cast<std::uint8_t>(seed >> 8), static_cast<std::uint8_t>((x + y) % 3 == 0 ? 0 : seed)});
        }
    std::string error;
    const auto bytes = t.EncodePng(error);
    ASSERT_FALSE(bytes.empty()) << error;
    // The process id keeps test runs going on at the same time from overwriting each other's file.
    const auto file = std::filesystem::temp_directory_path() / ("texture-png-" + std::to_string(::getpid()) + ".png");
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before LoadPng opens it.
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    const auto back = Texture::LoadPng(file.string(), error, "back");
    // Removed before the assertions, so a failed load does not leave the file behind.
    std::filesystem::remove(file);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->name(), "back");
    ASSERT_EQ(back->width(), 37);
    ASSERT_EQ(back->height(), 19);
    // std::equal gets no end for the second range; the size assertions above keep it from reading
    // too far.
    EXPECT_TRUE(std::equal(t.pixels().begin(), t.pixels().end(), back->pixels().begin()));
}

// Whatever sits where a picture is expected is refused with a reason, never read past, never
// waited on.
TEST(TexturePngTest, RefusesWhatIsNotASmallPngFile)
{
    const auto dir = std::filesystem::temp_directory_path() / ("texture-png-bad-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    // Returns the path of the written file, so the table below can create its files in place.
    const auto write = [&](const std::string& name, const std::vector<unsigned char>& bytes) {
        std::ofstream(dir / name, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return (dir / name).string();
    };
    std::string error;
    Texture small(8, 8);
    small.Fill({1, 2, 3, 255});
    auto good = small.EncodePng(error);
    // One pixel over the side limit, and a single row to keep it small.
    Texture wide(Texture::MaxPngSide + 1, 1);
    const auto tooWide = wide.EncodePng(error);

    std::vector<unsigned char> truncated(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(good.size() / 2));
    std::vector<unsigned char> damaged = good;
    // Leaves the signature and header chunk at the front and the 12-byte end chunk intact, so the
    // file still looks like a PNG and only its middle is wrong. XOR with a non-zero value changes
    // each byte it touches.
    for (std::size_t i = 40; i < damaged.size() - 12; ++i)
        damaged[i] ^= 0x5a;
    // Begins as a valid picture, so it is the file's size that should get it refused.
    const std::string huge = write("huge.png", good);
    std::filesystem::resize_file(huge, Texture::MaxPngFileBytes + 1); // sparse: no disk used
    const std::string fifo = (dir / "fifo.png").string();
    // Opening a pipe for reading normally blocks until a writer comes, and none does here; a
    // loader that did so would hang the test.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::filesystem::create_directories(dir / "folder.png");

    const std::pair<std::string, std::string> cases[] = {
        {"missing", (dir / "missing.png").string()},
        {"empty", write("empty.png", {})},
        {"not a png", write("text.png", {'h', 'e', 'l', 'l', 'o'})},
        {"truncated", write("truncated.png", truncated)},
        {"damaged", write("damaged.png", damaged)},
        {"too wide", write("wide.png", tooWide)},
        {"too large a file", huge},
        {"a pipe", fifo},
        {"a folder", (dir / "folder.png").string()},
    };
    for (const auto& [what, path] : cases) {
        // Cleared each time so that a reason left from the previous case cannot pass for this one.
        error.clear();
        EXPECT_EQ(Texture::LoadPng(path, error), nullptr) << what;
        EXPECT_FALSE(error.empty()) << what;
    }
    // The control: the undamaged bytes load, so the refusals above come from what was done to
    // them.
    EXPECT_TRUE(Texture::LoadPng(write("good.png", good), error)) << error;
    std::filesystem::remove_all(dir);
}

TEST(SpriteTest, GeometryOfASubRect)
{
    auto tex = Texture::Create(200, 100, "atlas");
    auto s = Sprite::Create(tex, Rect(50, 20, 100, 40), {0.25f, 1.0f}, 100, {10, 5, 10, 5});
    EXPECT_EQ(s->name(), "atlas");
    EXPECT_EQ(s->nativeSize(), Vector2(100, 40));
    EXPECT_EQ(s->textureRect(), s->rect());
    // Pixels divided by the texture's size: 50 / 200, 20 / 100, 100 / 200 and 40 / 100. The pivot
    // scales with the sprite's rectangle instead: 0.25 * 100 = 25 and 1.0 * 40 = 40.
    EXPECT_EQ(s->uv(), Rect(0.25f, 0.2f, 0.5f, 0.4f));
    EXPECT_EQ(s->pivotPixels(), Vector2(25, 40));
    EXPECT_TRUE(s->hasBorder());

    auto whole = Sprite::Create(tex);
    EXPECT_EQ(whole->rect(), Rect(0, 0, 200, 100));
    EXPECT_EQ(whole->pivot(), Vector2(0.5f, 0.5f));
    EXPECT_FALSE(whole->hasBorder());
}

TEST(SpriteTest, RejectsRectsAndBordersThatDoNotFit)
{
    auto tex = Texture::Create(64, 32, "t");
    struct Case {
        const char* what;
        Rect rect;
        SpriteBorder border;
    };
    // On a 64 x 32 texture, 10 + 60 = 70 passes the right edge and 30 + 3 = 33 the bottom. Borders
    // of 12 + 12 = 24 do not fit into a width of 20.
    const Case cases[] = {
        {"empty", {0, 0, 0, 10}, {}},
        {"past the right edge", {10, 0, 60, 10}, {}},
        {"past the bottom row", {0, 30, 10, 3}, {}},
        {"negative origin", {-1, 0, 10, 10}, {}},
        {"border wider than rect", {0, 0, 20, 20}, {12, 0, 12, 0}},
        {"negative border", {0, 0, 20, 20}, {0, -1, 0, 0}},
    };
    for (const auto& c : cases)
        EXPECT_THROW(Sprite(tex, c.rect, {0.5f, 0.5f}, 100, c.border), std::invalid_argument) << c.what;
    EXPECT_THROW(Sprite(nullptr, Rect(0, 0, 1, 1)), std::invalid_argument);
    // The limits themselves are allowed: the rectangle fills the texture, and opposite borders
    // meet in the middle, 32 + 32 = 64 and 16 + 16 = 32.
    EXPECT_NO_THROW(Sprite(tex, Rect(0, 0, 64, 32), {0.5f, 0.5f}, 100, {32, 16, 32, 16}));
}

TEST(SpriteSetTest, LooksUpByIndexAndName)
{
    auto tex = Texture::Create(8, 8, "coin");
    SpriteSet set("icons");
    // Add returns the new sprite's index. Without a name of its own the sprite goes by its
    // texture's name, here "coin".
    EXPECT_EQ(set.Add(Sprite::Create(tex)), 0);
    EXPECT_EQ(set.Add(Sprite::Create(tex), "gem"), 1);
    EXPECT_EQ(set.count(), 2);
    EXPECT_EQ(set.IndexOf("coin"), 0);
    EXPECT_EQ(set.IndexOf("gem"), 1);
    EXPECT_EQ(set.IndexOf("star"), -1);
    EXPECT_NE(set.Find("gem"), nullptr);
    EXPECT_EQ(set.Find("star"), nullptr);
    EXPECT_EQ(set.GetSprite(2), nullptr);
    EXPECT_EQ(set.GetSprite(-1), nullptr);
    // Since null can't be added, a null from Find or GetSprite means there is no such sprite.
    EXPECT_THROW(set.Add(nullptr), std::invalid_argument);
}

} // namespace
