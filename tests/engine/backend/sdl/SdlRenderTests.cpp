// The SDL renderer drawing small scenes offscreen; the checks read the pixels back.

#include "SdlTestSupport.h"

#include "uikit/Widgets.h"

#include "engine/backend/sdl/SdlRenderer.h"
#include "engine/core/Scene.h"
#include "engine/media/Material.h"
#include "engine/media/ParticleSystem.h"
#include "engine/media/Shader.h"
#include "engine/ui/CanvasGroup.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace sdl_test {
namespace {

using SdlRenderTest = SdlTest;

constexpr Color32 Black{0, 0, 0, 255};
constexpr Color32 White{255, 255, 255, 255};

bool Dark(Color32 c) { return c.r < 100 && c.g < 100 && c.b < 100; }
// Clearly coloured: far from any grey.
bool Colourful(Color32 c)
{
    const int hi = std::max({c.r, c.g, c.b}), lo = std::min({c.r, c.g, c.b});
    return hi - lo > 60;
}

TEST_F(SdlRenderTest, AnImageOfOneColourCoversExactlyItsRect)
{
    PlaceImage("Box", {100, 200, 120, 80}, Color::FromBytes(40, 150, 230));
    const auto frame = Render();
    ASSERT_EQ(frame->width(), 540);
    ASSERT_EQ(frame->height(), 960);
    const Color32 box{40, 150, 230, 255};
    EXPECT_TRUE(ColorIs(At(*frame, 160, 240), box));
    // Its corner pixels, and the pixels just outside each edge.
    EXPECT_TRUE(ColorIs(At(*frame, 100, 200), box));
    EXPECT_TRUE(ColorIs(At(*frame, 219, 279), box));
    EXPECT_TRUE(ColorIs(At(*frame, 99, 240), Black));
    EXPECT_TRUE(ColorIs(At(*frame, 220, 240), Black));
    EXPECT_TRUE(ColorIs(At(*frame, 160, 199), Black));
    EXPECT_TRUE(ColorIs(At(*frame, 160, 280), Black));
    EXPECT_EQ(Count(*frame, {0, 0, 540, 960}, [&](Color32 c) { return Close(c, box); }), 120 * 80);
}

TEST_F(SdlRenderTest, TextPutsDarkPixelsInsideItsRectAndNoneOutside)
{
    Background(Color::white());
    auto* text = Place("Label", {50, 500, 400, 60})->gameObject()->AddComponent<Text>();
    text->text("Hello, World");
    text->fontSize(40);
    text->color(Color::black());
    const auto frame = Render();
    const int inside = Count(*frame, {50, 500, 400, 60}, Dark);
    EXPECT_GT(inside, 400);
    EXPECT_EQ(Count(*frame, {0, 0, 540, 960}, Dark), inside);
    // The glyphs are real letters: the run is wider than a few glyphs and the label is left-aligned.
    EXPECT_GT(Count(*frame, {50, 500, 60, 60}, Dark), 0);
    EXPECT_GT(Count(*frame, {250, 500, 100, 60}, Dark), 0);
}

TEST_F(SdlRenderTest, EmojiKeepTheirOwnColoursNextToLetters)
{
    Background(Color::FromBytes(128, 128, 128));
    auto* text = Place("Label", {40, 600, 460, 80})->gameObject()->AddComponent<Text>();
    text->text("Win \xF0\x9F\x8D\x92 now"); // a cherry between words
    text->fontSize(48);
    text->color(Color::black());
    const auto frame = Render();
    EXPECT_GT(Count(*frame, {40, 600, 460, 80}, Colourful), 200);
    EXPECT_EQ(Count(*frame, {0, 0, 540, 960}, Colourful), Count(*frame, {40, 600, 460, 80}, Colourful));
    EXPECT_GT(Count(*frame, {40, 600, 460, 80}, Dark), 100); // the words around it
}

TEST_F(SdlRenderTest, CanvasGroupAtHalfAlphaBlendsOverTheBackground)
{
    Background(Color::white());
    auto* group = Place("Group", {0, 0, 540, 960});
    group->gameObject()->AddComponent<CanvasGroup>()->alpha(0.5f);
    PlaceImage("Red", {200, 300, 100, 100}, Color::red(), group);
    const auto frame = Render();
    EXPECT_TRUE(ColorIs(At(*frame, 250, 350), {255, 128, 128, 255}, 3));
    EXPECT_TRUE(ColorIs(At(*frame, 150, 350), White));

    group->GetComponent<CanvasGroup>()->alpha(0);
    EXPECT_TRUE(ColorIs(At(*Render(), 250, 350), White));
}

TEST_F(SdlRenderTest, RotationAndScaleMoveTheCorners)
{
    // A 100 x 100 square turned 45 degrees about its centre (270, 480): a diamond.
    RectTransform* rt = Place("Diamond", {220, 430, 100, 100});
    rt->pivot({0.5f, 0.5f});
    rt->anchoredPosition({270, 480});
    rt->localEulerAngles({0, 0, 45});
    rt->gameObject()->AddComponent<Image>()->color(Color::green());
    const Color32 green{0, 255, 0, 255};
    auto frame = Render();
    EXPECT_TRUE(ColorIs(At(*frame, 270, 480), green));
    EXPECT_TRUE(ColorIs(At(*frame, 225, 435), Black)); // a corner of the unturned square
    EXPECT_TRUE(ColorIs(At(*frame, 270, 545), green)); // the diamond's top reaches 480 + 70
    EXPECT_TRUE(ColorIs(At(*frame, 270, 555), Black));

    rt->localEulerAngles({0, 0, 0});
    rt->localScale({2, 0.5f, 1});
    frame = Render();
    EXPECT_TRUE(ColorIs(At(*frame, 225, 480), green)); // 200 wide now
    EXPECT_TRUE(ColorIs(At(*frame, 270, 520), Black)); // 50 high
}

TEST_F(SdlRenderTest, PicturesTurnedByRightAnglesTurnTheirContentToo)
{
    // Left half red, right half blue: turned a quarter, the halves lie above and below each
    // other, not beside each other as an upright copy would put them.
    auto t = Texture::Create(4, 4, "sides");
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            t->SetPixel32(x, y, x < 2 ? Color32{255, 0, 0, 255} : Color32{0, 0, 255, 255});
    RectTransform* rt = Place("Turned", {220, 430, 100, 100});
    rt->pivot({0.5f, 0.5f});
    rt->anchoredPosition({270, 480});
    rt->gameObject()->AddComponent<RawImage>()->texture(t);
    for (const float angle : {0.0f, 90.0f, 180.0f, 270.0f, -90.0f}) {
        rt->localEulerAngles({0, 0, angle});
        const auto frame = Render();
        const float a = angle * math::Deg2Rad;
        const int dx = static_cast<int>(std::lround(30 * std::cos(a))), dy = static_cast<int>(std::lround(30 * std::sin(a)));
        EXPECT_TRUE(ColorIs(At(*frame, 270 - dx, 480 - dy), {255, 0, 0, 255})) << angle;
        EXPECT_TRUE(ColorIs(At(*frame, 270 + dx, 480 + dy), {0, 0, 255, 255})) << angle;
    }
}

TEST_F(SdlRenderTest, FilledImagesDrawTheirFilledPart)
{
    struct Case {
        Image::FillMethod method;
        int origin;
        float amount;
        Vector2 filled, empty; // points inside the 200 x 200 image at (100, 100)
    };
    const Case cases[] = {
        {Image::FillMethod::Horizontal, static_cast<int>(Image::OriginHorizontal::Left), 0.5f, {150, 200}, {250, 200}},
        {Image::FillMethod::Horizontal, static_cast<int>(Image::OriginHorizontal::Right), 0.25f, {280, 200}, {200, 200}},
        {Image::FillMethod::Vertical, static_cast<int>(Image::OriginVertical::Bottom), 0.5f, {200, 150}, {200, 250}},
        // A quarter clockwise from the top: the upper right quadrant.
        {Image::FillMethod::Radial360, static_cast<int>(Image::Origin360::Top), 0.25f, {250, 250}, {150, 250}},
    };
    auto* image = PlaceImage("Bar", {100, 100, 200, 200}, Color::white());
    image->sprite(SolidSprite(8, 8, {255, 200, 0, 255}));
    image->type(Image::Type::Filled);
    for (const Case& c : cases) {
        image->fillMethod(c.method);
        image->fillOrigin(c.origin);
        image->fillAmount(c.amount);
        const auto frame = Render();
        EXPECT_TRUE(ColorIs(At(*frame, static_cast<int>(c.filled.x), static_cast<int>(c.filled.y)), {255, 200, 0, 255}))
            << "method " << static_cast<int>(c.method) << " origin " << c.origin;
        EXPECT_TRUE(ColorIs(At(*frame, static_cast<int>(c.empty.x), static_cast<int>(c.empty.y)), Black))
            << "method " << static_cast<int>(c.method) << " origin " << c.origin;
    }
}

TEST_F(SdlRenderTest, SlicedSpritesKeepTheirBorders)
{
    // A 12 x 12 sprite with a red 4-pixel frame and a blue middle, stretched to 200 x 100.
    auto t = Texture::Create(12, 12, "frame");
    t->Fill({255, 0, 0, 255});
    for (int y = 4; y < 8; ++y)
        for (int x = 4; x < 8; ++x)
            t->SetPixel32(x, y, {0, 0, 255, 255});
    auto* image = PlaceImage("Panel", {100, 100, 200, 100}, Color::white());
    image->sprite(Sprite::Create(t, SpriteBorder{4, 4, 4, 4}));
    image->type(Image::Type::Sliced);
    const auto frame = Render();
    EXPECT_TRUE(ColorIs(At(*frame, 101, 150), {255, 0, 0, 255}, 40)); // left border stays 4 px wide
    EXPECT_TRUE(ColorIs(At(*frame, 120, 150), {0, 0, 255, 255}, 40)); // the middle stretches
    EXPECT_TRUE(ColorIs(At(*frame, 200, 198), {255, 0, 0, 255}, 40));
}

TEST_F(SdlRenderTest, RawImagesShowTheRegionOfTheirUvRect)
{
    // Top half red, bottom half blue; the raw image shows the upper half only.
    auto t = Texture::Create(4, 4, "halves");
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            t->SetPixel32(x, y, y < 2 ? Color32{255, 0, 0, 255} : Color32{0, 0, 255, 255});
    auto* raw = Place("Raw", {100, 100, 100, 100})->gameObject()->AddComponent<RawImage>();
    raw->texture(t);
    auto frame = Render();
    EXPECT_TRUE(ColorIs(At(*frame, 150, 180), {255, 0, 0, 255}));
    EXPECT_TRUE(ColorIs(At(*frame, 150, 120), {0, 0, 255, 255}));
    raw->uvRect({0, 0.5f, 1, 0.5f});
    frame = Render();
    EXPECT_TRUE(ColorIs(At(*frame, 150, 120), {255, 0, 0, 255}));
}

TEST_F(SdlRenderTest, HigherSortingOrderDrawsOnTop)
{
    auto* top = uikit::Canvas("Top", {.sortingOrder = 5, .scaleWithScreen = false});
    PlaceImage("Blue", {100, 100, 100, 100}, Color::blue(), top->transform());
    PlaceImage("Red", {100, 100, 100, 100}, Color::red()); // later in the hierarchy, lower canvas
    EXPECT_TRUE(ColorIs(At(*Render(), 150, 150), {0, 0, 255, 255}));
    top->sortingOrder(-1);
    EXPECT_TRUE(ColorIs(At(*Render(), 150, 150), {255, 0, 0, 255}));
}

TEST_F(SdlRenderTest, RichTextColoursBoldAndInlineSprites)
{
    Background(Color::white());
    auto set = std::make_shared<SpriteSet>("icons");
    set->Add(SolidSprite(16, 16, {0, 200, 0, 255}), "coin");
    auto* text = Place("Label", {20, 400, 500, 60})->gameObject()->AddComponent<Text>();
    text->spriteSet(set);
    text->fontSize(40);
    text->color(Color::black());
    text->text("<color=#ff0000>RED</color> <b>bold</b> <sprite=0>");
    const auto frame = Render();
    const auto red = [](Color32 c) { return c.r > 180 && c.g < 90 && c.b < 90; };
    const auto green = [](Color32 c) { return c.g > 150 && c.r < 80 && c.b < 80; };
    EXPECT_GT(Count(*frame, {20, 400, 500, 60}, red), 100);
    EXPECT_GT(Count(*frame, {20, 400, 500, 60}, Dark), 100);
    EXPECT_GT(Count(*frame, {20, 400, 500, 60}, green), 400); // a 40 x 40 coin, nearly
    EXPECT_EQ(Count(*frame, {0, 0, 540, 400}, [](Color32 c) { return !Close(c, White); }), 0);

    // Bold letters are heavier than the same letters plain.
    text->text("<b>MMMM</b>");
    const int bold = Count(*Render(), {20, 400, 500, 60}, Dark);
    text->text("MMMM");
    const int plain = Count(*Render(), {20, 400, 500, 60}, Dark);
    EXPECT_GT(bold, plain * 11 / 10);
}

TEST_F(SdlRenderTest, ShadowAndOutlineDrawBehindTheText)
{
    Background(Color::white());
    auto* object = Place("Label", {50, 500, 400, 60})->gameObject();
    auto* text = object->AddComponent<Text>();
    text->text("IIII");
    text->fontSize(48);
    text->color(Color::white());
    EXPECT_EQ(Count(*Render(), {0, 0, 540, 960}, Dark), 0); // white on white

    auto* outline = object->AddComponent<Outline>();
    outline->effectColor(Color::black());
    outline->effectDistance({2, -2});
    const auto frame = Render();
    const int dark = Count(*frame, {40, 490, 420, 80}, Dark);
    EXPECT_GT(dark, 100);
    // The letters themselves stay white over their outline.
    EXPECT_GT(Count(*frame, {40, 490, 420, 80}, [](Color32 c) { return Close(c, White); }), 100);
}

// A run's own alpha is baked into its letters and a group's fade applied to the copy: either,
// or both, must still show, and only once.
TEST_F(SdlRenderTest, TranslucentTextAndFadedGroupsBlendTheirLettersOnce)
{
    struct Case {
        float colourAlpha, groupAlpha, darkest; // the darkest pixel's grey over white
    };
    Background(Color::white());
    for (const Case c : {Case{1, 1, 0}, {0.5f, 1, 127.5f}, {1, 0.5f, 127.5f}, {0.5f, 0.5f, 191.25f}}) {
        SCOPED_TRACE(testing::Message() << "colour alpha " << c.colourAlpha << ", group alpha " << c.groupAlpha);
        auto* group = Place("Group", {0, 0, 540, 960});
        group->gameObject()->AddComponent<CanvasGroup>()->alpha(c.groupAlpha);
        auto* text = Place("Label", {50, 500, 400, 80}, group)->gameObject()->AddComponent<Text>();
        text->text("IIII");
        text->fontSize(64);
        text->color({0, 0, 0, c.colourAlpha});
        const auto frame = Render();
        int darkest = 255;
        for (int y = 500; y < 580; ++y)
            for (int x = 50; x < 450; ++x)
                darkest = std::min(darkest, static_cast<int>(At(*frame, x, y).r));
        EXPECT_NEAR(darkest, c.darkest, 3);
        group->gameObject()->SetActive(false);
        Object::Destroy(group->gameObject());
    }
}

TEST_F(SdlRenderTest, BlurMaterialSoftensEdgesAndShineBrightensABand)
{
    // Left half black, right half white: a hard edge at x = 16 of 32.
    auto t = Texture::Create(32, 32, "edge");
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            t->SetPixel32(x, y, x < 16 ? Color32{0, 0, 0, 255} : Color32{255, 255, 255, 255});
    auto* image = PlaceImage("Edge", {0, 0, 320, 320}, Color::white());
    image->sprite(Sprite::Create(t));
    auto sharp = Render();
    const int sharpGrey = Count(*sharp, {100, 100, 120, 1}, [](Color32 c) { return c.r > 30 && c.r < 225; });

    // The effects read whichever properties the registering shader names.
    using T = ShaderPropertyType;
    auto blur = Material::Create(
        Shader::Register("Test/Blur", {{"_MainTex", T::Texture, 0}, {"_Spread", T::Float, 1}}, ShaderEffect::Blur9("_Spread")));
    blur->SetFloat("_Spread", 2);
    image->material(blur);
    auto soft = Render();
    const int softGrey = Count(*soft, {100, 100, 120, 1}, [](Color32 c) { return c.r > 30 && c.r < 225; });
    EXPECT_GT(softGrey, sharpGrey + 40);
    EXPECT_TRUE(ColorIs(At(*soft, 5, 160), Black, 3)); // far from the edge it is untouched
    EXPECT_TRUE(ColorIs(At(*soft, 315, 160), White, 3));

    // A shine band on a mid-grey image: the middle brightens, the far corners stay.
    auto* grey = PlaceImage("Grey", {0, 400, 200, 200}, Color::white());
    grey->sprite(SolidSprite(4, 4, {100, 100, 100, 255}));
    auto shine = Material::Create(Shader::Register("Test/Shine", {{"_At", T::Float, 0}, {"_Width", T::Float, 0.25f}},
                                                   ShaderEffect::ShineBand("_At", "_Width")));
    shine->SetFloat("_At", 0.5f);
    shine->SetFloat("_Width", 0.3f);
    grey->material(shine);
    const auto lit = Render();
    EXPECT_GT(At(*lit, 100, 500).r, 150);
    EXPECT_TRUE(ColorIs(At(*lit, 5, 595), {100, 100, 100, 255}));   // top-left corner
    EXPECT_TRUE(ColorIs(At(*lit, 195, 405), {100, 100, 100, 255})); // bottom-right corner
    // Moving the band moves the light.
    shine->SetFloat("_At", 0.0f);
    const auto moved = Render();
    EXPECT_TRUE(ColorIs(At(*moved, 100, 500), {100, 100, 100, 255}));
    EXPECT_GT(At(*moved, 10, 590).r, 120);
}

TEST_F(SdlRenderTest, ParticlesDrawWhereTheyAre)
{
    auto* emitter = Place("Sparks", {270, 480, 0, 0});
    auto* ps = emitter->gameObject()->AddComponent<ParticleSystem>();
    ps->playOnAwake(false);
    ps->rateOverTime(0);
    ps->startSpeed(0);
    ps->startSize(40);
    ps->startLifetime(10);
    ps->startColor(Color::red());
    ps->sprite(SolidSprite(4, 4, {255, 255, 255, 255}));
    ps->Emit(1);
    const auto frame = Render();
    EXPECT_TRUE(ColorIs(At(*frame, 270, 480), {255, 0, 0, 255}));
    EXPECT_TRUE(ColorIs(At(*frame, 270, 530), Black));
}

TEST_F(SdlRenderTest, ChangedTexturesAreUploadedAgainAndUnusedOnesFreed)
{
    auto t = Texture::Create(2, 2, "changing");
    t->Fill({255, 0, 0, 255});
    auto* image = PlaceImage("Changing", {0, 0, 100, 100}, Color::white());
    image->sprite(Sprite::Create(t));
    EXPECT_TRUE(ColorIs(At(*Render(), 50, 50), {255, 0, 0, 255}));
    t->Fill({0, 0, 255, 255});
    EXPECT_TRUE(ColorIs(At(*Render(), 50, 50), {0, 0, 255, 255}));
    // One copy at most of each: an upload, or a bake at its drawn size.
    EXPECT_LE(backend->renderer().stats().textures, 1);
    EXPECT_LE(backend->renderer().stats().baked, 1);

    image->gameObject()->SetActive(false);
    for (int i = 0; i < SdlRenderer::EvictAfterFrames + 31; ++i) {
        Engine::Frame(1.0 / 60.0);
        backend->Present();
    }
    EXPECT_EQ(backend->renderer().stats().textures, 0);
    EXPECT_EQ(backend->renderer().stats().baked, 0);

    // Purging unused assets frees, in the next frame, what the last frame did not draw.
    auto* label = Place("Label", {0, 200, 300, 50})->gameObject()->AddComponent<Text>();
    label->text("cached");
    Render();
    EXPECT_EQ(backend->renderer().stats().texts, 1);
    label->text("another");
    Render();
    EXPECT_EQ(backend->renderer().stats().texts, 2);
    const auto purge = Resources::UnloadUnusedAssets();
    for (int i = 0; i < 20 && !purge->isDone(); ++i) {
        Engine::Frame(1.0 / 60.0);
        backend->Present();
    }
    ASSERT_TRUE(purge->isDone());
    EXPECT_EQ(backend->renderer().stats().texts, 1);
}

// Opaque textures at full tint alpha are copied without blending; the picture must not change.
// The twin differs by one texel of alpha 254 in a corner, which keeps it on the blending path.
TEST_F(SdlRenderTest, OpaqueTexturesLookTheSameCopiedWithoutBlending)
{
    auto opaque = Texture::Create(64, 64, "opaque");
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            opaque->SetPixel32(x, y, {static_cast<std::uint8_t>(x * 4), static_cast<std::uint8_t>(y * 4), 200, 255});
    auto blended = Texture::Create(64, 64, "blended");
    blended->SetPixels(opaque->pixels());
    blended->SetPixel32(63, 63, {252, 252, 200, 254});
    ASSERT_TRUE(opaque->opaque());
    ASSERT_FALSE(blended->opaque());

    Background({0.2f, 0.9f, 0.4f, 1});
    const Color tints[] = {Color::white(), {0.5f, 0.8f, 1, 1}, {1, 1, 1, 0.6f}};
    for (int i = 0; i < 3; ++i) {
        const float y = 100.0f + static_cast<float>(i) * 100;
        PlaceImage("Opaque", {100, y, 64, 64}, tints[i])->sprite(Sprite::Create(opaque));
        PlaceImage("Blended", {300, y, 64, 64}, tints[i])->sprite(Sprite::Create(blended));
    }
    const auto frame = Render();
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(testing::Message() << "tint " << i);
        const int y0 = 100 + i * 100;
        // The twin's odd texel is on the bottom row.
        EXPECT_EQ(Differing(*frame, 100, y0 + 1, *frame, 300, y0 + 1, 64, 63), 0);
        const Color tint = tints[i];
        const Color top = Color::Lerp({0.2f, 0.9f, 0.4f, 1}, Color::FromBytes(0, 0, 200) * Color(tint.r, tint.g, tint.b, 1), tint.a);
        EXPECT_TRUE(ColorIs(At(*frame, 100, y0 + 63), Color32::FromColor(top), 3)); // the top-left texel
    }
    // Pixels change: so does the flag.
    opaque->SetPixel32(0, 0, {0, 0, 0, 0});
    EXPECT_FALSE(opaque->opaque());
    opaque->Fill({1, 2, 3, 255});
    EXPECT_TRUE(opaque->opaque());
}

// A picture at its own size is copied piece by piece (its clear tiles skipped, its opaque ones
// not blended), also between whole pixels: the frame must be what one blended copy of the whole
// picture over the same frame gives.
TEST_F(SdlRenderTest, PicturesCopiedByTheirTilesLookAsOneBlendedCopy)
{
    auto picture = Texture::Create(96, 80, "tiles");
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 96; ++x) {
            const auto b = [](int v) { return static_cast<std::uint8_t>(v & 255); };
            const std::uint8_t alpha = x < 32 ? 0 : x < 64 && y < 64 ? 255 : b(x * 8 + y * 3);
            picture->SetPixel32(x, y, {b(x * 5), b(y * 7), b(x * y), alpha});
        }
    auto noise = Texture::Create(540, 960, "noise");
    for (int y = 0; y < 960; ++y)
        for (int x = 0; x < 540; ++x)
            noise->SetPixel32(x, y, {static_cast<std::uint8_t>(x * 13 + y * 7), static_cast<std::uint8_t>(x ^ y),
                                     static_cast<std::uint8_t>(y * 3), 255});
    Place("Under", {0, 0, 540, 960})->gameObject()->AddComponent<RawImage>()->texture(noise);
    auto* image = Place("Tiles", {0, 0, 96, 80});
    image->gameObject()->AddComponent<RawImage>()->texture(picture);

    const auto toArgb = [](const Texture& t) {
        std::vector<Uint32> argb(static_cast<std::size_t>(t.width()) * t.height());
        SDL_ConvertPixels(t.width(), t.height(), SDL_PIXELFORMAT_RGBA32, t.pixels().data(), t.width() * 4,
                          SDL_PIXELFORMAT_ARGB8888, argb.data(), t.width() * 4);
        return argb;
    };
    for (const Vector2 at : {Vector2(100, 500), Vector2(100.25f, 600.5f), Vector2(200.75f, 300.4f), Vector2(-20.5f, 200.25f)}) {
        SCOPED_TRACE(testing::Message() << "at " << at.x << ", " << at.y);
        image->gameObject()->SetActive(false);
        const auto under = Render();
        image->gameObject()->SetActive(true);
        uikit::Apply(image, uikit::Frame::Pixels({at.x, at.y, 96, 80}));
        const auto frame = Render();
        if (at.x >= 0) {
            EXPECT_GT(backend->renderer().stats().drawCalls, 2); // in pieces
        }

        // The same copy by SDL alone, of the whole picture, blended.
        std::vector<Uint32> expected = toArgb(*under);
        SDL_Surface* target = SDL_CreateRGBSurfaceWithFormatFrom(expected.data(), 540, 960, 32, 540 * 4,
                                                                 SDL_PIXELFORMAT_ARGB8888);
        SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
        SDL_Texture* texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 96, 80);
        const std::vector<Uint32> pixels = toArgb(*picture);
        SDL_UpdateTexture(texture, nullptr, pixels.data(), 96 * 4);
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        const SDL_FRect dst{at.x, 960 - (at.y + 80), 96, 80};
        SDL_RenderCopyExF(renderer, texture, nullptr, &dst, 0, nullptr, SDL_FLIP_NONE);
        SDL_RenderFlush(renderer);
        SDL_DestroyTexture(texture);
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(target);

        const std::vector<Uint32> drawn = toArgb(*frame);
        int differing = 0;
        for (std::size_t i = 0; i < drawn.size(); ++i)
            differing += (drawn[i] & 0xFFFFFF) != (expected[i] & 0xFFFFFF);
        EXPECT_EQ(differing, 0);
    }
}

// What an opaque bake drawn later covers is not drawn under it. The first frame bakes, so
// nothing is left out yet; the second leaves out what the bakes hide and must look the same,
// a bake cut by its mask included.
TEST_F(SdlRenderTest, WhatOpaqueBakesHideIsLeftOutAndThePictureStaysTheSame)
{
    auto noise = Texture::Create(540, 960, "noise");
    for (int y = 0; y < 960; ++y)
        for (int x = 0; x < 540; ++x)
            noise->SetPixel32(x, y, {static_cast<std::uint8_t>(x * 13 + y * 7), static_cast<std::uint8_t>(x ^ y),
                                     static_cast<std::uint8_t>(y * 3), 255});
    Place("Under", {0, 0, 540, 960})->gameObject()->AddComponent<RawImage>()->texture(noise);
    PlaceImage("Veil", {50, 100, 300, 500}, {0, 0, 1, 0.4f});
    auto* mask = Place("Mask", {0, 0, 540, 400});
    mask->gameObject()->AddComponent<RectMask2D>();
    GradientPanel("Cut", {100, 200, 300, 400}, Color::red(), Color::green(), mask); // its top 200 px are masked away
    GradientPanel("Whole", {250, 500, 250, 300}, Color::red(), Color::green());
    PlaceImage("Over", {300, 550, 100, 100}, {1, 1, 1, 0.5f});

    const auto first = Render();
    EXPECT_EQ(backend->renderer().stats().bakes, 2);
    const auto second = Render();
    EXPECT_EQ(backend->renderer().stats().bakes, 0);
    EXPECT_EQ(Differing(*first, 0, 0, *second, 0, 0, 540, 960), 0);
}

// Panels with gradients, sliced frames and scaled sprites are baked once and copied after.
TEST_F(SdlRenderTest, BakedGraphicsLookAsDrawnAndBakeOnlyWhenTheirMeshChanges)
{
    Background(Color::white());
    auto* panel = GradientPanel("Panel", {100, 100, 200, 100}, Color::red(), Color::blue());
    auto* gradient = panel->gameObject()->GetComponent<uikit::VerticalGradient>();
    // A ring: red frame, transparent middle, stretched.
    auto ring = Texture::Create(12, 12, "ring");
    ring->Fill({255, 0, 0, 255});
    for (int y = 4; y < 8; ++y)
        for (int x = 4; x < 8; ++x)
            ring->SetPixel32(x, y, {0, 0, 0, 0});
    auto* frameImage = PlaceImage("Ring", {100, 300, 200, 100}, Color::white());
    frameImage->sprite(Sprite::Create(ring, SpriteBorder{4, 4, 4, 4}));
    frameImage->type(Image::Type::Sliced);

    auto frame = Render();
    EXPECT_EQ(backend->renderer().stats().bakes, 2);
    EXPECT_TRUE(ColorIs(At(*frame, 150, 199), {255, 0, 0, 255}, 4)); // top row red
    EXPECT_TRUE(ColorIs(At(*frame, 150, 100), {0, 0, 255, 255}, 4)); // bottom row blue
    EXPECT_TRUE(ColorIs(At(*frame, 150, 150), {128, 0, 128, 255}, 4));
    EXPECT_TRUE(ColorIs(At(*frame, 99, 150), White));
    EXPECT_TRUE(ColorIs(At(*frame, 301, 150), White));
    EXPECT_TRUE(ColorIs(At(*frame, 150, 201), White));
    EXPECT_TRUE(ColorIs(At(*frame, 101, 350), {255, 0, 0, 255}, 40)); // the border keeps 4 px
    EXPECT_TRUE(ColorIs(At(*frame, 200, 350), White));                 // the middle shows through
    EXPECT_EQ(Count(*frame, {100, 100, 200, 100}, [](Color32 c) { return c == White; }), 0);

    // Moving by whole pixels or fading keeps the bakes; the fade still shows.
    panel->rectTransform()->anchoredPosition(panel->rectTransform()->anchoredPosition() + Vector2(20, 0));
    panel->gameObject()->AddComponent<CanvasGroup>()->alpha(0.5f);
    frame = Render();
    EXPECT_EQ(backend->renderer().stats().bakes, 0);
    EXPECT_TRUE(ColorIs(At(*frame, 310, 150), {191, 128, 191, 255}, 4));
    EXPECT_TRUE(ColorIs(At(*frame, 110, 150), White));

    // A new colour bakes again; one changing every frame is drawn as it is until it holds still.
    for (int i = 0; i < 4; ++i) {
        const Color top(1, 0, static_cast<float>(i + 1) / 4, 1);
        gradient->top(top);
        frame = Render();
        EXPECT_EQ(backend->renderer().stats().bakes, i == 0 ? 1 : 0) << "frame " << i;
        EXPECT_TRUE(ColorIs(At(*frame, 250, 199), Color32::FromColor(Color::Lerp(Color::white(), top, 0.5f)), 6))
            << "frame " << i;
    }
    Render();
    EXPECT_EQ(backend->renderer().stats().bakes, 1);
    EXPECT_EQ(backend->renderer().stats().baked, 2);
}

// A graphic that comes to look as another already baked one (a reel's symbol coming round
// again) takes the kept pixels instead of baking; one that looks different still bakes.
TEST_F(SdlRenderTest, AGraphicLookingAsOneBakedBeforeTakesItsPixels)
{
    Background(Color::white());
    auto ring = Texture::Create(12, 12, "ring");
    ring->Fill({255, 0, 0, 255});
    for (int y = 4; y < 8; ++y)
        for (int x = 4; x < 8; ++x)
            ring->SetPixel32(x, y, {0, 0, 255, 128});
    const auto ringImage = [&](const std::string& name, Rect r) {
        auto* image = PlaceImage(name, r, Color::white());
        image->sprite(Sprite::Create(ring, SpriteBorder{4, 4, 4, 4}));
        image->type(Image::Type::Sliced);
        return image;
    };
    ringImage("First", {100, 100, 150, 90});
    Render();
    EXPECT_EQ(backend->renderer().stats().bakes, 1);
    ringImage("Same", {300, 500.25f, 150, 90}); // a quarter pixel off, copied to the nearest
    ringImage("Other", {300, 700, 150, 91});
    const auto frame = Render();
    EXPECT_EQ(backend->renderer().stats().bakes, 1); // the other one only
    EXPECT_EQ(backend->renderer().stats().baked, 3);
    EXPECT_EQ(Differing(*frame, 100, 100, *frame, 300, 500, 150, 90), 0);
}

// A backdrop whose bake covers the whole frame opaquely stands in for the background; once it
// lets light through, the background (black) is drawn under it again, not the last frame.
TEST_F(SdlRenderTest, AnOpaqueBackdropOverTheWholeFrameHidesTheBackgroundUntilItTurnsSeeThrough)
{
    auto* gradient = GradientPanel("Backdrop", {0, 0, 540, 960}, Color::red(), {0.5f, 0, 0, 1}) // baked
                         ->gameObject()
                         ->GetComponent<uikit::VerticalGradient>();
    auto* box = PlaceImage("Box", {200, 400, 40, 40}, Color::FromBytes(0, 0, 200));
    Render();
    auto frame = Render(); // drawn over the bake as it stands
    EXPECT_EQ(backend->renderer().stats().baked, 1);
    EXPECT_TRUE(ColorIs(At(*frame, 100, 959), {255, 0, 0, 255}, 3));
    EXPECT_TRUE(ColorIs(At(*frame, 100, 0), {128, 0, 0, 255}, 3));
    EXPECT_TRUE(ColorIs(At(*frame, 220, 420), {0, 0, 200, 255}, 2));

    box->gameObject()->SetActive(false);
    gradient->top({1, 0, 0, 0.5f});
    gradient->bottom({0.5f, 0, 0, 0.5f});
    Render();
    frame = Render();
    for (int y : {0, 420, 959}) {
        const float red = 0.5f * (0.5f + 0.5f * static_cast<float>(y) / 959); // half of the gradient over black
        EXPECT_TRUE(ColorIs(At(*frame, 220, y), {static_cast<std::uint8_t>(std::lround(red * 255)), 0, 0, 255}, 3))
            << "row " << y << ": the last frame shows through";
    }
}

// The frame is cleared before its first draw also when that draw is clipped by a mask: what
// the mask leaves out shows the background, not what the target held before.
TEST_F(SdlRenderTest, AFirstDrawUnderAMaskStillClearsTheWholeFrame)
{
    auto* backdrop = PlaceImage("Backdrop", {0, 0, 540, 960}, Color::white());
    Render();
    backdrop->gameObject()->SetActive(false);
    auto* mask = Place("Mask", {100, 100, 200, 200});
    mask->gameObject()->AddComponent<RectMask2D>();
    PlaceImage("Masked", {0, 0, 540, 960}, Color::red(), mask);
    const auto frame = Render();
    EXPECT_TRUE(ColorIs(At(*frame, 200, 200), {255, 0, 0, 255}));
    EXPECT_TRUE(ColorIs(At(*frame, 50, 50), Black));
    EXPECT_TRUE(ColorIs(At(*frame, 400, 800), Black));
}

// What a window does: only what changed since the last frame is drawn again, into a target
// that still holds that frame; the picture is the one a full frame draws.
TEST_F(SdlRenderTest, AFrameDrawsOnlyWhatChangedAndLooksAsIfDrawnWhole)
{
    Background(Color::white());
    GradientPanel("Panel", {100, 100, 300, 200}, Color::red(), Color::blue());
    auto ring = Texture::Create(12, 12, "ring");
    ring->Fill({255, 200, 0, 255});
    auto* sliced = PlaceImage("Ring", {120, 400, 220, 90}, Color::white());
    sliced->sprite(Sprite::Create(ring, SpriteBorder{4, 4, 4, 4}));
    sliced->type(Image::Type::Sliced);
    auto* stretched = PlaceImage("Stretched", {300, 600, 170, 130}, Color::white());
    stretched->sprite(SolidSprite(3, 5, {20, 160, 90, 200}));
    auto* label = Place("Label", {60, 800, 400, 60})->gameObject()->AddComponent<Text>();
    label->text("1000");
    label->fontSize(40);
    label->color(Color::black());
    auto* mover = PlaceImage("Mover", {150, 150, 40, 40}, Color::FromBytes(250, 250, 20, 180));

    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 540, 960, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_TRUE(surface);
    SDL_Renderer* target = SDL_CreateSoftwareRenderer(surface);
    ASSERT_TRUE(target);
    {
        SdlRenderer window(target);
        Step();
        // The backend's renderer sees the same frames, drawing each whole.
        backend->Present();
        EXPECT_EQ(window.Draw(540, 960, Color::black(), true), (std::vector<SdlRenderer::Area>{{0, 0, 540, 960}}));
        EXPECT_TRUE(window.Draw(540, 960, Color::black(), true).empty()) << "nothing changed";

        for (int i = 1; i <= 3; ++i) {
            // A fractional move across the baked panel, a new number, a new tint over the stretch.
            mover->rectTransform()->anchoredPosition(mover->rectTransform()->anchoredPosition() + Vector2(7.5f, 3.25f));
            label->text(std::to_string(1000 + 250 * i));
            stretched->color(Color(1, 1, 1, 1 - 0.2f * static_cast<float>(i)));
            Step();
            const std::vector<SdlRenderer::Area> parts = window.Draw(540, 960, Color::black(), true);
            // The three changes, each drawn on its own.
            EXPECT_EQ(parts.size(), 3u) << "step " << i;
            int pixels = 0;
            for (const SdlRenderer::Area& a : parts)
                pixels += a.w * a.h;
            EXPECT_LT(pixels, 540 * 960 / 8) << "step " << i;

            backend->Present();
            const auto whole = backend->CaptureFrame();
            ASSERT_TRUE(whole);
            std::vector<Color32> drawn(540 * 960);
            ASSERT_EQ(SDL_ConvertPixels(540, 960, surface->format->format, surface->pixels, surface->pitch,
                                        SDL_PIXELFORMAT_RGBA32, drawn.data(), 540 * 4),
                      0);
            const auto expected = whole->pixels();
            int differ = 0;
            for (std::size_t p = 0; p < drawn.size(); ++p)
                differ += !(drawn[p] == expected[p]);
            EXPECT_EQ(differ, 0) << "step " << i;
        }
    }
    SDL_DestroyRenderer(target);
    SDL_FreeSurface(surface);
}

// A window left animating one small thing never draws the whole frame again, and what stands
// still keeps its cached textures and bakes however long it goes undrawn; a label's old text
// is freed while the label stays.
TEST_F(SdlRenderTest, WhatStandsStillKeepsItsCachesWithoutBeingDrawnAgain)
{
    Background(Color::white());
    GradientPanel("Panel", {100, 100, 300, 200}, Color::red(), Color::blue());
    auto* still = Place("Still", {60, 800, 400, 60})->gameObject()->AddComponent<Text>();
    still->text("standing");
    still->fontSize(40);
    auto* changed = Place("Changed", {60, 700, 400, 60})->gameObject()->AddComponent<Text>();
    changed->text("first");
    changed->fontSize(40);
    auto* mover = PlaceImage("Mover", {100, 450, 40, 40}, Color::FromBytes(20, 160, 90));

    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 540, 960, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_TRUE(surface);
    SDL_Renderer* target = SDL_CreateSoftwareRenderer(surface);
    ASSERT_TRUE(target);
    {
        SdlRenderer window(target);
        Step();
        ASSERT_EQ(window.Draw(540, 960, Color::black(), true), (std::vector<SdlRenderer::Area>{{0, 0, 540, 960}}));
        changed->text("second");
        Step();
        EXPECT_EQ(window.Draw(540, 960, Color::black(), true).size(), 1u);
        const int baked = window.stats().baked;
        for (int i = 0; i < SdlRenderer::EvictAfterFrames * 2; ++i) {
            mover->rectTransform()->anchoredPosition(mover->rectTransform()->anchoredPosition() + Vector2(1, 0));
            Step();
            const std::vector<SdlRenderer::Area> parts = window.Draw(540, 960, Color::black(), true);
            ASSERT_EQ(parts.size(), 1u) << "frame " << i;
            ASSERT_LT(parts[0].w * parts[0].h, 540 * 960 / 8) << "frame " << i;
        }
        EXPECT_EQ(window.stats().texts, 2) << "the standing label and the second text, not the first";
        EXPECT_EQ(window.stats().baked, baked);
        // Drawn whole again, nothing is rasterised anew.
        Step();
        window.Draw(540, 960, Color::black(), false);
        EXPECT_EQ(window.stats().bakes, 0);
        EXPECT_EQ(window.stats().texts, 2);
    }
    SDL_DestroyRenderer(target);
    SDL_FreeSurface(surface);
}

TEST_F(SdlRenderTest, ScreenshotsArePngFilesOfTheLastFrame)
{
    PlaceImage("Box", {10, 10, 50, 50}, Color::FromBytes(200, 100, 50));
    const auto path = std::filesystem::path(::testing::TempDir()) / "sdl_render_shot.png";
    std::filesystem::remove(path);
    EXPECT_FALSE(backend->SaveScreenshot(path.string())); // nothing presented yet
    Render();
    ASSERT_TRUE(backend->SaveScreenshot(path.string()));
    SDL_Surface* loaded = IMG_Load(path.string().c_str());
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->w, 540);
    EXPECT_EQ(loaded->h, 960);
    Uint8 r = 0, g = 0, b = 0, a = 0;
    SDL_LockSurface(loaded);
    const auto* row = static_cast<const Uint8*>(loaded->pixels) + (960 - 1 - 30) * loaded->pitch;
    Uint32 pixel = 0;
    std::memcpy(&pixel, row + 30 * loaded->format->BytesPerPixel, loaded->format->BytesPerPixel);
    SDL_GetRGBA(pixel, loaded->format, &r, &g, &b, &a);
    SDL_UnlockSurface(loaded);
    SDL_FreeSurface(loaded);
    EXPECT_TRUE(ColorIs({r, g, b, a}, {200, 100, 50, 255}));
    EXPECT_FALSE(backend->SaveScreenshot("/nonexistent-folder/shot.png"));
    std::filesystem::remove(path);
}

} // namespace
} // namespace sdl_test
