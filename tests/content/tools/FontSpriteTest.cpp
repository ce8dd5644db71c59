/*
 * Renders emoji and text through real fonts and judges the result by size, alpha and colourfulness
 * instead of comparing stored images. Two helpers tell coloured glyphs from white or grey ink,
 * which is how the tests see that an emoji was drawn in colour, also in the middle of text. Both
 * renderers are also given missing fonts, malformed UTF-8, characters without a glyph and zero
 * sizes, and must throw the matching exception type.
 */
#include "content/tools/EmojiSprite.h"
#include "content/tools/TextSprite.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace content;
using engine::Color32;

namespace {

// The spread between the strongest and weakest channel: white, grey and black give 0, pure red
// gives 255.
bool Colourful(Color32 c) { return std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b}) > 60; }

int CountColourful(const engine::Texture& t)
{
    int n = 0;
    // Pixels at half alpha or less are left out, so faint edges don't count as colour.
    for (const Color32& c : t.pixels())
        n += c.a > 128 && Colourful(c);
    return n;
}

TEST(EmojiSpriteTest, FillsTheRequestedSquareWithColourAtItsCentre)
{
    struct Case {
        const char* emoji;
        int size;
    };
    // Shrunk from the font's strike, and enlarged past it; with and without U+FE0F.
    for (const Case& c : {Case{"🔴", 16}, Case{"🔴", 64}, Case{"⭐", 96}, Case{"⭐️", 96}, Case{"🍋", 128},
                          Case{"💎", 200}}) {
        auto sprite = EmojiSprite::Create(c.emoji, c.size);
        const auto& t = *sprite->texture();
        ASSERT_EQ(t.width(), c.size) << c.emoji;
        ASSERT_EQ(t.height(), c.size) << c.emoji;
        EXPECT_EQ(sprite->nativeSize(), engine::Vector2(static_cast<float>(c.size), static_cast<float>(c.size)));
        EXPECT_EQ(t.name(), c.emoji);
        // The centre is tested because a glyph drawn off-centre, or too small for its square,
        // could leave it clear.
        const Color32 centre = t.GetPixel32(c.size / 2, c.size / 2);
        EXPECT_GT(centre.a, 200) << c.emoji;
        EXPECT_TRUE(Colourful(centre)) << c.emoji << " centre " << int(centre.r) << "," << int(centre.g) << ","
                                       << int(centre.b);
        EXPECT_EQ(t.GetPixel32(0, 0).a, 0) << c.emoji; // the round emoji leave the corners clear
    }
}

TEST(EmojiSpriteTest, SmoothScalingKeepsSoftEdges)
{
    // Area filtering leaves partly covered pixels at the outline; nearest-neighbour would not.
    auto t = EmojiSprite::RenderTexture("🔴", 48);
    // Counts alpha strictly between 20 and 235, which leaves out pixels that are nearly clear or
    // nearly solid.
    int soft = 0;
    for (const Color32& c : t->pixels())
        soft += c.a > 20 && c.a < 235;
    EXPECT_GT(soft, 20);
}

TEST(EmojiSpriteTest, SequencesBecomeOneGlyph)
{
    for (const char* emoji : {"🇯🇵", "7️⃣", "👍🏽", "🏳️‍🌈"}) {
        std::shared_ptr<engine::Texture> t;
        // The assignment sits inside the assertion, so a throw ends the test before the null
        // texture is used.
        ASSERT_NO_THROW(t = EmojiSprite::RenderTexture(emoji, 64)) << emoji;
        EXPECT_GT(CountColourful(*t), 200) << emoji;
    }
    // The flag is not either of its letters.
    auto flag = EmojiSprite::RenderTexture("🇯🇵", 32);
    auto letter = EmojiSprite::RenderTexture("🇯", 32);
    // This form of std::equal takes the second length on trust. Both textures are 32 x 32, so it
    // stays within the letter's pixels.
    EXPECT_FALSE(std::equal(flag->pixels().begin(), flag->pixels().end(), letter->pixels().begin()));
}

TEST(EmojiSpriteTest, ClearErrors)
{
    // Returns the text of the exception, or "no error". That fallback contains none of the strings
    // searched for below, so a call that fails to throw fails the check too.
    const auto message = [](auto&& f) {
        try {
            f();
        } catch (const std::exception& e) {
            return std::string(e.what());
        }
        return std::string("no error");
    };
    EXPECT_NE(message([] { EmojiSprite::Create("🔴", 32, "/no/such/Emoji.ttf"); }).find("/no/such/Emoji.ttf"),
              std::string::npos);
    EXPECT_THROW(EmojiSprite::Create("🔴", 32, "/no/such/Emoji.ttf"), std::runtime_error);
    EXPECT_NE(message([] { EmojiSprite::Create("A", 32); }).find("U+0041"), std::string::npos);
    EXPECT_THROW(EmojiSprite::Create("A", 32), std::invalid_argument);
    // Two complete emoji, unlike the sequences above that join into one glyph.
    EXPECT_THROW(EmojiSprite::Create("🔴🔴", 32), std::invalid_argument);
    EXPECT_THROW(EmojiSprite::Create("", 32), std::invalid_argument);
    // The first three bytes of a four-byte UTF-8 character.
    EXPECT_THROW(EmojiSprite::Create("\xF0\x9F\x94", 32), std::invalid_argument); // cut short
    // A two-byte spelling of U+0000, which UTF-8 forbids because one byte is enough.
    EXPECT_THROW(EmojiSprite::Create("\xC0\x80", 32), std::invalid_argument);     // overlong
    EXPECT_THROW(EmojiSprite::Create("🔴", 0), std::invalid_argument);
}

TEST(TextSpriteTest, WidthGrowsWithTheTextHeightDoesNot)
{
    TextStyle style;
    style.size = 40;
    // A height of -1 means there is nothing to compare with yet; the first text just sets it.
    int lastWidth = 0, height = -1;
    for (const char* text : {"7", "77", "777", "WIN 777"}) {
        auto t = TextSprite::RenderTexture(text, style);
        EXPECT_GT(t->width(), lastWidth) << text;
        if (height >= 0) {
            EXPECT_EQ(t->height(), height) << text;
        }
        lastWidth = t->width();
        height = t->height();
    }
    EXPECT_GE(height, 40);
    EXPECT_LT(height, 60);

    TextStyle bold = style;
    bold.bold = true;
    EXPECT_GT(TextSprite::RenderTexture("BONUS", bold)->width(), TextSprite::RenderTexture("BONUS", style)->width());
    const auto twoLines = TextSprite::RenderTexture("FREE\nSPINS", style);
    // Two lines need more than one and a half times the height of one. The width follows the
    // longest line, so it is less than that of the same words side by side.
    EXPECT_GT(twoLines->height(), height * 3 / 2);
    EXPECT_LT(twoLines->width(), TextSprite::RenderTexture("FREE SPINS", style)->width());
}

TEST(TextSpriteTest, InkTakesTheStyleColour)
{
    TextStyle style;
    style.size = 32;
    style.color = engine::Color(1, 0.5f, 0, 1);
    auto t = TextSprite::RenderTexture("Hi", style);
    int opaque = 0;
    for (const Color32& c : t->pixels()) {
        if (c.a == 0)
            continue;
        // Partly covered pixels must carry the full colour too, with coverage held in alpha alone.
        // Green is 0.5 * 255 = 127.5, hence the tolerance of 1.
        EXPECT_EQ(c.r, 255);
        EXPECT_NEAR(c.g, 128, 1);
        EXPECT_EQ(c.b, 0);
        opaque += c.a == 255;
    }
    EXPECT_GT(opaque, 30);
    EXPECT_EQ(t->GetPixel32(0, 0).a, 0); // padding
}

TEST(TextSpriteTest, EmojiInTextComeFromTheEmojiFont)
{
    TextStyle style;
    style.size = 40;
    auto plain = TextSprite::RenderTexture("WIN", style);
    auto withEmoji = TextSprite::RenderTexture("WIN 🍒", style);
    EXPECT_EQ(CountColourful(*plain), 0); // white letters
    EXPECT_GT(CountColourful(*withEmoji), 100);
    // The emoji has to take up room of its own in the line, yet leave the line height as it was.
    EXPECT_GT(withEmoji->width(), plain->width() + 30);
    EXPECT_EQ(withEmoji->height(), plain->height());
    // '7' is a letter of DejaVu, but asks for emoji presentation as a keycap.
    EXPECT_GT(CountColourful(*TextSprite::RenderTexture("7️⃣", style)), 100);
}

TEST(TextSpriteTest, ClearErrors)
{
    TextStyle missing;
    missing.font = "/no/such/Font.ttf";
    try {
        TextSprite::RenderTexture("x", missing);
        ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("/no/such/Font.ttf"), std::string::npos);
    }
    EXPECT_THROW(TextSprite::RenderTexture(""), std::invalid_argument);
    // The byte 0xFF occurs nowhere in valid UTF-8.
    EXPECT_THROW(TextSprite::RenderTexture("\xFF"), std::invalid_argument);
    EXPECT_THROW(TextSprite::RenderTexture("\U0010FFFD"), std::invalid_argument); // in no font
    TextStyle tiny;
    tiny.size = 0;
    EXPECT_THROW(TextSprite::RenderTexture("x", tiny), std::invalid_argument);
}

} // namespace
