#include "engine/media/Sprite.h"
#include "engine/media/Texture.h"

#include <gtest/gtest.h>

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
    EXPECT_EQ(t.GetPixel32(0, 0), (Color32{0, 255, 0, 128}));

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
    std::vector<Color32> three(3);
    EXPECT_THROW(t.SetPixels(three), std::invalid_argument);
}

TEST(SpriteTest, GeometryOfASubRect)
{
    auto tex = Texture::Create(200, 100, "atlas");
    auto s = Sprite::Create(tex, Rect(50, 20, 100, 40), {0.25f, 1.0f}, 100, {10, 5, 10, 5});
    EXPECT_EQ(s->name(), "atlas");
    EXPECT_EQ(s->nativeSize(), Vector2(100, 40));
    EXPECT_EQ(s->textureRect(), s->rect());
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
    EXPECT_NO_THROW(Sprite(tex, Rect(0, 0, 64, 32), {0.5f, 0.5f}, 100, {32, 16, 32, 16}));
}

TEST(SpriteSetTest, LooksUpByIndexAndName)
{
    auto tex = Texture::Create(8, 8, "coin");
    SpriteSet set("icons");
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
    EXPECT_THROW(set.Add(nullptr), std::invalid_argument);
}

} // namespace
