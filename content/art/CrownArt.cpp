/*
 * Draws the slot machines' pictures from shapes, emoji and text: symbol tiles, win and wild
 * animations, pay lines, cards, titles, backdrops, buttons and particle sprites. A public function
 * builds a key from its inputs and hands a drawing lambda to CachedSprite, which runs it only when
 * neither memory nor disk has the picture. Looks are MachineArt tables, and Keyed folds their
 * colours and words into the key. The drawing code itself is in no key, so a change to it needs
 * ArtVersion raised in ArtCache.cpp.
 */
#include "content/art/CrownArt.h"

#include "content/art/ArtCache.h"
#include "content/art/Paint.h"
#include "content/tools/EmojiSprite.h"
#include "content/tools/TextSprite.h"

#include "engine/core/GameObject.h"
#include "engine/media/ParticleSystem.h"

#include <cmath>
#include <cstdint>
#include <numbers>
#include <stdexcept>

namespace content::art {

using engine::Color;
namespace paint = content::paint;

namespace {

constexpr float Pi = std::numbers::pi_v<float>;

// Made once per process: art is keyed by what it was made from.
template <typename T, typename Make> T Cached(const std::string& key, Make make) { return Kept<T>("crown", key, make); }

// A picture kept in memory and, for later runs, in the cache folder.
template <typename Make> std::shared_ptr<engine::Sprite> CachedSprite(const std::string& key, const std::string& name, Make make)
{
    // The lambda runs, if at all, on the calling thread before this returns, so callers may
    // capture their locals and parameters by reference.
    return KeptSprite("crown", key, name, make);
}

// Joins the numbers with separators so that different sizes cannot run together: Key("card", 5,
// 200, 300) is "card:5x200x300". Slots not given stay 0.
std::string Key(const std::string& what, int a, int b = 0, int c = 0)
{
    return what + ":" + std::to_string(a) + "x" + std::to_string(b) + "x" + std::to_string(c);
}

// Gold and DeepGold go into pictures whose keys hold no colours (the star, the coin, Ruby Crown's
// tiles), so changing either needs ArtVersion raised.
const Color Gold = Color::FromBytes(255, 204, 77);
const Color DeepGold = Color::FromBytes(176, 112, 18);
const Color Ruby = Color::FromBytes(225, 28, 72);

Image EmojiImage(const std::string& emoji, int size)
{
    return paint::FromTexture(*EmojiSprite::RenderTexture(emoji, size));
}

Image TextImage(const std::string& text, int size, Color color, bool bold = true)
{
    TextStyle style;
    style.size = size;
    style.color = color;
    style.bold = bold;
    style.padding = 2;
    return paint::FromTexture(*TextSprite::RenderTexture(text, style));
}

// Draws text centred on (cx, cy) with a dark outline made of offset copies.
void PlaceText(Image& image, const Image& text, float cx, float cy, float outline = 0)
{
    const float w = static_cast<float>(text.width()), h = static_cast<float>(text.height());
    if (outline > 0) {
        // Eight dark copies, 45 degrees apart and `outline` pixels off centre. They go down first,
        // so the text drawn last covers their middle and only the rim shows.
        for (int i = 0; i < 8; ++i) {
            const float a = static_cast<float>(i) * Pi / 4;
            paint::Place(image, text, {cx - w / 2 + outline * std::cos(a), cy - h / 2 + outline * std::sin(a), w, h},
                         Color(0.18f, 0.04f, 0.06f, 1));
        }
    }
    paint::Place(image, text, {cx - w / 2, cy - h / 2, w, h});
}

struct TileLook {
    Fill face;
    Color rim;
    Color glow;
    const char* caption = nullptr; // the wild's and the scatter's word under the emoji
};

// Picks the tile by symbol type: the wild and the scatter have their own, types 8 to 10 share the
// high one, and the rest fall to the low one.
TileLook LookFor(RCSymbolType type, const MachineArt& art)
{
    // The look points into the caption string it is given instead of copying it, so it must not
    // outlive `art`. The `{}` passed for uncaptioned tiles is a temporary, but it is empty and so
    // becomes null, not a pointer to it.
    const auto of = [](const MachineArt::Tile& t, const std::string& caption) {
        return TileLook{{t.top, t.bottom}, t.rim, t.glow, caption.empty() ? nullptr : caption.c_str()};
    };
    switch (type) {
    case RCSymbolType::SymbolWild: return of(art.wild, art.wildCaption);
    case RCSymbolType::SymbolScatter: return of(art.scatter, art.scatterCaption);
    case RCSymbolType::Symbol_8:
    case RCSymbolType::Symbol_9:
    case RCSymbolType::Symbol_10: return of(art.high, {});
    default: return of(art.low, {});
    }
}

// A machine's art in the caches, with a fingerprint of its colours and words so that a change
// of look draws anew. Ruby Crown keeps the keys it always had.
std::string Keyed(const MachineArt& art, const std::string& key)
{
    // A machine without an id gets the bare key, so its colours and words leave no trace in it.
    if (art.id.empty())
        return key;
    // FNV-1a in 32 bits. The order of the loops is part of the result: reordering them changes the
    // fingerprint and draws the machines' art anew.
    std::uint32_t h = 2166136261u;
    // Colours count in steps of 1/255, so 0.35 goes in as 89. A change too small to move the
    // rounded value keeps the old pictures.
    const auto mix = [&h](float v) { h = (h ^ static_cast<std::uint32_t>(std::lround(v * 255))) * 16777619u; };
    for (const MachineArt::Tile* t : {&art.wild, &art.scatter, &art.high, &art.low})
        for (const Color& c : {t->top, t->bottom, t->rim, t->glow})
            for (float v : {c.r, c.g, c.b, c.a})
                mix(v);
    const MachineArt::Cards& k = art.cards;
    // A colour added to MachineArt and used in a drawing has to be listed here too, or changing it
    // would bring back the picture kept under the old look.
    for (const Color& c : {art.titleTop, art.titleBottom, art.titleText, art.plateRim, art.backdropTop,
                           art.backdropBottom, art.backdropGlow, k.backTop, k.backBottom, k.backRim, k.lattice,
                           k.paperTop, k.paperBottom, k.edge, k.courtTop, k.courtBottom})
        for (float v : {c.r, c.g, c.b, c.a})
            mix(v);
    // Captions, title and emoji go in byte by byte, since they are drawn into the pictures just as
    // the colours are.
    for (const std::string* text :
         {&art.wildCaption, &art.scatterCaption, &art.title, &art.titleEmoji, &art.patternEmoji, &k.backEmoji})
        for (unsigned char ch : *text)
            h = (h ^ ch) * 16777619u;
    // The result reads like "farm.<fingerprint>/symbol:...", with the machine's id in front.
    return art.id + "." + std::to_string(h) + "/" + key;
}

// One frame of a symbol: `pulse` 0..1 grows the emoji and lights the glow, `glint` -1..2 is
// where the light band crosses the tile (outside 0..1: no band).
// Relative luminance of a straight colour (sRGB), as contrast ratios are worked out.
float Luminance(Color c)
{
    // Undoes the sRGB curve, with its straight part near black: a channel of 0.5 comes out near
    // 0.214, while 0 and 1 stay as they are.
    const auto linear = [](float v) { return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); };
    return 0.2126f * linear(c.r) + 0.7152f * linear(c.g) + 0.0722f * linear(c.b);
}

// Runs from 1 for equal luminances to 21 for black against white (1.05 / 0.05). The order of the
// arguments does not matter, and the 0.05 keeps the divisor above zero.
float Contrast(float a, float b) { return (std::max(a, b) + 0.05f) / (std::min(a, b) + 0.05f); }

// The emoji's own luminance: its pixels' mean, weighted by their cover.
float EmojiLuminance(const Image& emoji)
{
    double sum = 0, weight = 0;
    for (int y = 0; y < emoji.height(); ++y)
        for (int x = 0; x < emoji.width(); ++x) {
            const Color& p = emoji.at(x, y); // premultiplied
            // Nearly clear pixels are left out: they say little about the colour, and the next
            // step divides by their alpha.
            if (p.a < 0.05f)
                continue;
            // Dividing by alpha gives back the straight colour that Luminance expects; multiplying
            // by it afterwards makes a soft edge pixel count only as much as it covers.
            sum += Luminance(Color(p.r / p.a, p.g / p.a, p.b / p.a, 1)) * p.a;
            weight += p.a;
        }
    // An image with nothing visible counts as black, which SymbolFrame then answers by paling the
    // tile.
    return weight > 0 ? static_cast<float>(sum / weight) : 0.0f;
}

// The mean luminance of the ground within `radius` of (cx, cy); with the emoji placed in
// `box`, only where it leaves the ground showing.
float GroundLuminance(const Image& image, float cx, float cy, float radius, const Image* emoji = nullptr,
                      engine::Rect box = {})
{
    double sum = 0;
    int count = 0;
    // Both ranges are clipped to the image, so a circle reaching over the edge is measured by the
    // part inside.
    for (int y = std::max(0, static_cast<int>(cy - radius)); y < std::min(image.height(), static_cast<int>(cy + radius) + 1); ++y)
        for (int x = std::max(0, static_cast<int>(cx - radius)); x < std::min(image.width(), static_cast<int>(cx + radius) + 1); ++x) {
            // Distances are taken from pixel centres, hence the half.
            const float dx = static_cast<float>(x) + 0.5f - cx, dy = static_cast<float>(y) + 0.5f - cy;
            if (dx * dx + dy * dy > radius * radius)
                continue;
            if (emoji) {
                // Maps the pixel into the emoji's own image, which may differ in size from `box`.
                // With a box at 20, 60 wide, and an emoji 30 wide, x = 50 gives 30.5 * 30 / 60, so
                // column 15.
                const int ex = static_cast<int>((static_cast<float>(x) + 0.5f - box.x) * static_cast<float>(emoji->width()) / box.width);
                const int ey = static_cast<int>((static_cast<float>(y) + 0.5f - box.y) * static_cast<float>(emoji->height()) / box.height);
                // Even a faint trace of the emoji rules the pixel out, because its colour is
                // already a blend and no longer the ground's.
                if (ex >= 0 && ey >= 0 && ex < emoji->width() && ey < emoji->height() && emoji->at(ex, ey).a > 0.02f)
                    continue;
            }
            const Color& p = image.at(x, y);
            // Less than half covered is not ground: this drops the clear corners around the tile
            // and the soft edge of its glow.
            if (p.a < 0.5f)
                continue;
            sum += Luminance(Color(p.r / p.a, p.g / p.a, p.b / p.a, 1));
            ++count;
        }
    // Zero, as for black, when no pixel qualified.
    return count > 0 ? static_cast<float>(sum / count) : 0.0f;
}

// `c` taken `k` (0..1) of the way to `to`, keeping its alpha.
Color Toward(Color c, Color to, float k)
{
    return Color(c.r + (to.r - c.r) * k, c.g + (to.g - c.g) * k, c.b + (to.b - c.b) * k, c.a);
}

// Works from the back to the front: the tile, adjusted until the emoji stands out, then the emoji,
// the caption and the light band. A `contrast` pointer, when given, receives the contrast measured
// on the finished ground. A pulse of 0 and a glint of -1 give the still image.
Image SymbolFrame(const RCMachineSymbol& symbol, int size, float pulse, float glint, const MachineArt& art,
                  float* contrast = nullptr)
{
    const TileLook look = LookFor(symbol.type, art);
    const float s = static_cast<float>(size);
    const float half = s * 0.44f, radius = s * 0.16f;
    // A shape is a function of a point that is negative inside, which is why the light band below
    // can ask `tile` whether a pixel belongs to it.
    const auto tile = paint::RoundedRect(s / 2, s / 2, half, half, radius);
    const bool captioned = look.caption != nullptr;
    // A captioned symbol has a smaller emoji, set higher, to leave room for the word. At size 200
    // and no pulse it is 112 pixels high, centred at 84, and so ends at 140; the caption is
    // centred at 158.
    const float emojiSize = s * (captioned ? 0.56f : 0.66f) * (1 + 0.08f * pulse);
    const float emojiCentre = captioned ? s * 0.42f : s * 0.5f;
    // The whole-pixel size may fall just short of `box`, which keeps the exact size; the floor of
    // 8 keeps very small tiles from asking for an emoji of no size.
    const Image emoji = EmojiImage(symbol.emoji, std::max(8, static_cast<int>(emojiSize)));
    const engine::Rect box{s / 2 - emojiSize / 2, emojiCentre - emojiSize / 2, emojiSize, emojiSize};
    // A little more than half the emoji's size, so the measured circle takes in a ring of tile
    // beyond its left and right edges: about 63 pixels for an emoji of 112, whose half is 56.
    const float inner = emojiSize * 0.56f;
    const float mark = EmojiLuminance(emoji);

    // Every symbol reads on its tile: where the emoji stands within 3:1 of the ground right
    // around it, the tile's face is deepened in its own hue (or paled, for a dark emoji) just
    // as far as it takes, and its soft light centre fades with it. The tile keeps its shape,
    // rim and colour family, so no disc sits between the emoji and the tile.
    const bool pale = Contrast(mark, 1.0f) > Contrast(mark, 0.0f);
    // Scaling the three channels by the same 0.16 keeps the hue while darkening. Paling mixes in
    // 85 percent white, so some of the tile's colour remains.
    const auto target = [&](Color c) {
        return pale ? Toward(c, Color::white(), 0.85f) : Color(c.r * 0.16f, c.g * 0.16f, c.b * 0.16f, c.a);
    };
    // Draws the whole tile afresh for a given `k`, from 0 for the look's own colours to 1 for the
    // target. Repainting over an earlier try would pile up the half-clear layers.
    const auto draw = [&](float k) {
        Image image(size, size);
        if (pulse > 0)
            paint::Glow(image, tile, s * 0.06f, Color(look.glow.r, look.glow.g, look.glow.b, 0.9f * pulse));
        const Fill face(Toward(look.face.top, target(look.face.top), k), Toward(look.face.bottom, target(look.face.bottom), k));
        paint::FillShape(image, tile, face, s / 2 - half, s / 2 + half);
        // The light centre works against a deepened tile, so it fades out with `k` there; on a
        // paled tile it helps and stays.
        paint::FillShape(image, paint::Circle(s / 2, s * 0.46f, half * 0.78f), Color(1, 1, 1, 0.10f * (pale ? 1 : 1 - k)));
        paint::StrokeShape(image, tile, std::max(2.0f, s * 0.02f), Color(look.rim.r, look.rim.g, look.rim.b, 0.85f));
        if (pulse > 0)
            paint::StrokeShape(image, tile, s * 0.035f, Color(1, 1, 1, 0.55f * pulse));
        return image;
    };
    Image image = draw(0);
    // Tries tenths of the way and stops at the first that is enough; after the tenth step the last
    // drawing stands. The circle is measured here before the emoji is placed, while the final
    // measure sees only the ground left showing, so the two can differ, and the extra 0.2 is
    // headroom for that.
    for (int step = 1; step <= 10 && Contrast(mark, GroundLuminance(image, s / 2, emojiCentre, inner)) < MinSymbolContrast + 0.2f;
         ++step)
        image = draw(static_cast<float>(step) / 10);
    paint::Place(image, emoji, box);
    // The emoji is on the image by now, so it is passed in to be masked out. Measuring before the
    // caption and the band keeps both out of the figure.
    if (contrast)
        *contrast = Contrast(mark, GroundLuminance(image, s / 2, emojiCentre, inner, &emoji, box));
    if (captioned) {
        const Image caption = TextImage(look.caption, std::max(8, static_cast<int>(s * 0.15f)), Color::white());
        PlaceText(image, caption, s / 2, s * 0.79f, std::max(1.5f, s * 0.012f));
    }

    if (glint > 0 && glint < 1) {
        // A diagonal band of light, kept inside the tile.
        Image band(size, size);
        // The band is the line x + y = c, which moves from the upper left towards the lower right.
        // At size 200 and a glint of 0.5, c is -60 + 160 = 100.
        const float c = -s * 0.3f + glint * s * 1.6f;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                // The factor is 1 / sqrt(2): it turns a difference in x + y into the distance at
                // right angles to the band.
                const float d = std::fabs((static_cast<float>(x) + static_cast<float>(y)) * 0.7071f - c * 0.7071f);
                // Fades evenly from the middle of the band to nothing at 9 percent of the size, 18
                // pixels at size 200.
                const float k = 1 - d / (s * 0.09f);
                // Pixels are premultiplied, so four equal channels mean white at a cover of 0.6 *
                // k.
                if (k > 0 && tile(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f) < 0)
                    band.at(x, y) = Color(0.6f * k, 0.6f * k, 0.6f * k, 0.6f * k);
            }
        image.DrawOver(band, 0, 0);
    }
    return image;
}

// The wild's column: a gold pillar from the top down to `reach` (0..1 of the column).
Image WildColumnFrame(const RCMachineSymbol& wild, int width, int tileHeight, float reach, float pulse,
                      const MachineArt& art)
{
    const float w = static_cast<float>(width), th = static_cast<float>(tileHeight);
    const float h = th * 3;
    Image image(width, tileHeight * 3);
    // The pillar ends one tile down at a reach of 0 and at the column's foot at 1. With tiles of
    // 100 and a reach of 0.5, `bottom` is 200 and the pillar spans 6 to 194 after its margins.
    const float bottom = th + (h - th) * reach;
    const float half = w * 0.44f, hh = (bottom - th * 0.06f) / 2 - th * 0.03f;
    const auto pillar = paint::RoundedRect(w / 2, th * 0.06f + hh, half, hh, w * 0.16f);
    if (pulse > 0)
        paint::Glow(image, pillar, w * 0.06f, Color(art.wild.glow.r, art.wild.glow.g, art.wild.glow.b, 0.9f * pulse));
    // The gradient spans the whole column, not the pillar, so the colours stay in place while the
    // pillar grows over them.
    paint::FillShape(image, pillar, {art.wild.top, art.wild.bottom}, 0, h);
    paint::StrokeShape(image, pillar, std::max(2.0f, w * 0.02f), art.wild.rim);
    const float emojiSize = w * 0.7f * (1 + 0.06f * pulse);
    const Image crown = EmojiImage(wild.emoji, static_cast<int>(emojiSize));
    const float cy = th * 0.06f + hh;
    // The emoji's centre sits a quarter of its size above the pillar's, which leaves the lower
    // part to the caption.
    paint::Place(image, crown, {w / 2 - emojiSize / 2, cy - emojiSize * 0.75f, emojiSize, emojiSize});
    // The word waits until the pillar is long enough to hold it. In the six-frame animation that
    // is the fourth frame, at 0.6.
    if (reach > 0.5f && !art.wildCaption.empty()) {
        const Image caption = TextImage(art.wildCaption, static_cast<int>(w * 0.2f), Color::white());
        PlaceText(image, caption, w / 2, cy + emojiSize * 0.5f, w * 0.015f);
    }
    return image;
}

Image CoinImage(int size)
{
    const float s = static_cast<float>(size);
    Image image(size, size);
    paint::FillShape(image, paint::Circle(s / 2, s / 2, s * 0.47f), {Color::FromBytes(255, 232, 120), DeepGold});
    paint::StrokeShape(image, paint::Circle(s / 2, s / 2, s * 0.47f), s * 0.05f, Color::FromBytes(140, 80, 10));
    // The inner disc runs from dark to light, against the outer one, which makes it look pressed
    // into the coin.
    paint::FillShape(image, paint::Circle(s / 2, s / 2, s * 0.33f), {Color::FromBytes(240, 170, 40), Color::FromBytes(255, 220, 100)});
    paint::FillShape(image, paint::Star(s / 2, s * 0.52f, s * 0.22f), Color::FromBytes(255, 246, 190));
    return image;
}

std::string SuitGlyph(int suit)
{
    static const char* glyphs[] = {"\u2663", "\u2666", "\u2665", "\u2660"};
    // The order is clubs, diamonds, hearts, spades. The mask keeps the index within the table for
    // any number, so range checks are the caller's part.
    return glyphs[suit & 3];
}

std::string RankText(int rankIndex)
{
    // Index 0 is the two and 12 the ace: index 9 becomes 11 and reads J.
    const int rank = rankIndex + 2;
    switch (rank) {
    case 11: return "J";
    case 12: return "Q";
    case 13: return "K";
    case 14: return "A";
    default: return std::to_string(rank);
    }
}

engine::Prefab Burst(std::string name, std::shared_ptr<engine::Sprite> sprite, int count, float size, Color end)
{
    // The values are captured by copy, so the prefab can spawn bursts long after this call has
    // returned, and it keeps the sprite alive meanwhile.
    return engine::Prefab(name, [name, sprite, count, size, end](engine::Transform* parent) {
        auto* object = engine::GameObject::Create(name, parent);
        auto* system = object->AddComponent<engine::ParticleSystem>();
        system->sprite(sprite);
        system->duration(1.0f);
        system->loop(false);
        system->startLifetime({0.6f, 1.0f});
        system->startSpeed({250.0f, 650.0f});
        system->startSize({size * 0.6f, size});
        system->gravity({0, -900, 0});
        system->shapeAngle(50);
        system->shapeRadius(20);
        system->endColor(end);
        // No steady flow: the particles come from the two bursts alone, the full count at once and
        // half of it at 0.15. A count of 14 gives 14 + 7 = 21.
        system->rateOverTime(0);
        system->bursts({{0, count}, {0.15f, count / 2}});
        // With looping off and Destroy as the stop action, whoever spawns a burst need not clean
        // it up.
        system->stopAction(engine::ParticleSystemStopAction::Destroy);
        system->Play();
        return object;
    });
}

} // namespace

// The empty id means that Keyed adds no fingerprint, so a colour or word changed here does not
// change a key. Raise ArtVersion with it, or the pictures on disk from the old look are read back.
const MachineArt& RubyCrownArt()
{
    static const MachineArt look{
        .id = "",
        .wild = {Color::FromBytes(255, 226, 120), Color::FromBytes(196, 120, 16), Color::FromBytes(255, 246, 200), Gold},
        .scatter = {Color::FromBytes(240, 60, 110), Color::FromBytes(110, 6, 40), Color::FromBytes(255, 190, 210),
                    Color::FromBytes(255, 80, 140)},
        // The high symbols on deep blue.
        .high = {Color::FromBytes(60, 70, 150), Color::FromBytes(22, 22, 70), Color::FromBytes(150, 170, 255),
                 Color::FromBytes(120, 170, 255)},
        .low = {Color::FromBytes(104, 40, 120), Color::FromBytes(48, 14, 60), Color::FromBytes(200, 140, 220),
                Color::FromBytes(255, 170, 240)},
        .wildCaption = "WILD",
        .scatterCaption = "BONUS",
        .title = "RUBY CROWN",
        .titleEmoji = "\U0001F451",
        .titleTop = Color::FromBytes(150, 14, 50),
        .titleBottom = Color::FromBytes(70, 4, 24),
        .titleText = Color::FromBytes(255, 226, 130),
        .plateRim = Gold,
        .backdropTop = Color::FromBytes(92, 10, 40),
        .backdropBottom = Color::FromBytes(26, 2, 14),
        .backdropGlow = Color(1, 0.35f, 0.45f, 0.22f),
        .patternEmoji = "\U0001F451",
        .cards = {},
    };
    return look;
}

// This look has an id, so a changed colour or word alters the fingerprint and draws the art anew
// without a new ArtVersion. Its cards keep the defaults of MachineArt::Cards.
const MachineArt& LuckyFarmArt()
{
    // Sky and meadow: the crops on straw, the animals on grass, a red barn wild, a sunny scatter.
    static const MachineArt look{
        .id = "farm",
        .wild = {Color::FromBytes(240, 80, 60), Color::FromBytes(150, 24, 20), Color::FromBytes(255, 230, 200),
                 Color::FromBytes(255, 150, 90)},
        .scatter = {Color::FromBytes(255, 214, 60), Color::FromBytes(230, 130, 10), Color::FromBytes(255, 250, 200),
                    Color::FromBytes(255, 230, 90)},
        .high = {Color::FromBytes(120, 200, 90), Color::FromBytes(40, 120, 40), Color::FromBytes(210, 255, 180),
                 Color::FromBytes(170, 255, 130)},
        .low = {Color::FromBytes(236, 200, 120), Color::FromBytes(176, 120, 50), Color::FromBytes(255, 240, 200),
                Color::FromBytes(255, 220, 140)},
        .wildCaption = "WILD",
        .scatterCaption = "MILL",
        .title = "LUCKY FARM",
        .titleEmoji = "\U0001F340",
        .titleTop = Color::FromBytes(60, 160, 60),
        .titleBottom = Color::FromBytes(20, 90, 30),
        .titleText = Color::FromBytes(255, 244, 170),
        .plateRim = Color::FromBytes(255, 236, 140),
        .backdropTop = Color::FromBytes(110, 190, 240),
        .backdropBottom = Color::FromBytes(60, 130, 50),
        .backdropGlow = Color(1, 0.95f, 0.6f, 0.25f),
        .patternEmoji = "\U0001F33E",
        .cards = {},
    };
    return look;
}

// Brings its own card colours as well as the tiles. Designated initialisers must follow the order
// in which MachineArt and its Cards declare their fields, or this does not compile.
const MachineArt& ZombielandArt()
{
    // Night: dusk-violet tiles for the low symbols (light enough for the spider, dark enough
    // for the cobweb), grave green for the high, a zombie wild in rotten green and a purple
    // graves scatter.
    static const MachineArt look{
        .id = "graves",
        .wild = {Color::FromBytes(150, 220, 80), Color::FromBytes(50, 110, 30), Color::FromBytes(220, 255, 180),
                 Color::FromBytes(160, 255, 90)},
        .scatter = {Color::FromBytes(170, 90, 220), Color::FromBytes(70, 20, 110), Color::FromBytes(230, 200, 255),
                    Color::FromBytes(200, 120, 255)},
        .high = {Color::FromBytes(60, 110, 90), Color::FromBytes(20, 44, 40), Color::FromBytes(150, 230, 190),
                 Color::FromBytes(120, 255, 190)},
        .low = {Color::FromBytes(150, 126, 190), Color::FromBytes(84, 62, 124), Color::FromBytes(220, 205, 245),
                Color::FromBytes(255, 150, 60)},
        .wildCaption = "WILD",
        .scatterCaption = "GRAVES",
        .title = "ZOMBIELAND",
        .titleEmoji = "\U0001F9DF",
        .titleTop = Color::FromBytes(70, 40, 100),
        .titleBottom = Color::FromBytes(24, 12, 40),
        .titleText = Color::FromBytes(190, 255, 140),
        .plateRim = Color::FromBytes(150, 230, 100),
        .backdropTop = Color::FromBytes(30, 24, 60),
        .backdropBottom = Color::FromBytes(8, 10, 16),
        .backdropGlow = Color(0.5f, 1, 0.5f, 0.14f),
        .patternEmoji = "\U0001F987",
        // A graveyard deck: night-violet backs with a grave-green rim and a skull, the faces on
        // old bone-coloured paper.
        .cards = {.backTop = Color::FromBytes(70, 40, 110),
                  .backBottom = Color::FromBytes(20, 12, 36),
                  .backRim = Color::FromBytes(150, 230, 100),
                  .lattice = Color(0.6f, 1, 0.6f, 1),
                  .backEmoji = "\U0001F480",
                  .paperTop = Color::FromBytes(238, 236, 214),
                  .paperBottom = Color::FromBytes(206, 212, 184),
                  .edge = Color::FromBytes(90, 110, 80),
                  .courtTop = Color::FromBytes(214, 236, 196),
                  .courtBottom = Color::FromBytes(160, 200, 140)},
    };
    return look;
}

std::shared_ptr<engine::Sprite> SymbolSprite(const RCMachineSymbol& symbol, int size, const MachineArt& look)
{
    // The type is in the key beside the emoji because it chooses the tile and the caption: the
    // same emoji as a low and as a high symbol gives two pictures.
    const std::string key = Keyed(look, Key("symbol:" + symbol.emoji, size, static_cast<int>(symbol.type)));
    return CachedSprite(key, std::string(SymbolTypeName(symbol.type)),
                        [&] { return SymbolFrame(symbol, size, 0, -1, look); });
}

// Draws the still frame in full on each call and keeps nothing but the figure, so it is a
// measuring tool and not something to call every frame.
float SymbolContrast(const RCMachineSymbol& symbol, int size, const MachineArt& look)
{
    float contrast = 0;
    SymbolFrame(symbol, size, 0, -1, look, &contrast);
    return contrast;
}

namespace {

// Shared by the animation and its frames. Each frame adds ":" and its number, so the frames stay
// apart from one another.
std::string WinKey(const RCMachineSymbol& symbol, int size, const MachineArt& look)
{
    return Keyed(look, Key("win:" + symbol.emoji, size, static_cast<int>(symbol.type)));
}

} // namespace

std::shared_ptr<engine::Sprite> SymbolWinFrame(const RCMachineSymbol& symbol, int size, int frame, const MachineArt& look)
{
    // Runs from 0 at the first frame to 1 at the last, so `frame` belongs in 0 to SymbolWinFrames
    // - 1, and there must be at least two frames.
    const float t = static_cast<float>(frame) / (SymbolWinFrames - 1);
    // Up and back down once; the glint crosses in the second half.
    const float pulse = std::sin(t * Pi);
    // The band shows while t lies between 0.35 and 0.95; t = 0.65 gives 0.5, the middle of its
    // crossing. Outside that span the value leaves 0..1 and SymbolFrame draws no band.
    const float glint = (t - 0.35f) / 0.6f;
    return CachedSprite(WinKey(symbol, size, look) + ":" + std::to_string(frame),
                        std::string(SymbolTypeName(symbol.type)) + "_win" + std::to_string(frame),
                        [&] { return SymbolFrame(symbol, size, pulse, glint, look); });
}

RCAnimationData SymbolWinAnimation(const RCMachineSymbol& symbol, int size, const MachineArt& look)
{
    // Asking for kept sprites while making a kept piece works because Kept runs `make` without
    // holding its lock. A piece must not ask for its own key and type, though, as it would wait
    // for itself. Only the frames go to disk; the list is put together in each run.
    return Cached<RCAnimationData>(WinKey(symbol, size, look), [&] {
        RCAnimationData data;
        for (int i = 0; i < SymbolWinFrames; ++i)
            data.frames.push_back(SymbolWinFrame(symbol, size, i, look));
        // The still image closes the animation, so a shown win ends where it started.
        data.frames.push_back(SymbolSprite(symbol, size, look));
        data.duration = 1.4f;
        return data;
    });
}

RCAnimationData WildExpandAnimation(const RCMachineSymbol& wild, int width, int tileHeight, const MachineArt& look)
{
    // Keyed by the wild too: each machine grows its own.
    const std::string key = Keyed(look, Key("wildExpand" + (look.id.empty() ? "" : ":" + wild.emoji), width, tileHeight));
    return Cached<RCAnimationData>(key, [&] {
        RCAnimationData data;
        constexpr int Frames = 6;
        for (int i = 0; i < Frames; ++i) {
            const float t = static_cast<float>(i) / (Frames - 1);
            data.frames.push_back(CachedSprite(key + ":" + std::to_string(i), "WildExpand" + std::to_string(i), [&] {
                // The light swells and dies away while the pillar grows, so the last frame is the
                // full column unlit, the same drawing that opens the stay animation, and one can
                // follow the other without a jump.
                return WildColumnFrame(wild, width, tileHeight, t, std::sin(t * Pi) * 0.6f, look);
            }));
        }
        data.duration = 0.8f;
        return data;
    });
}

RCAnimationData WildExpandStayAnimation(const RCMachineSymbol& wild, int width, int tileHeight, const MachineArt& look)
{
    const std::string key = Keyed(look, Key("wildStay" + (look.id.empty() ? "" : ":" + wild.emoji), width, tileHeight));
    return Cached<RCAnimationData>(key, [&] {
        RCAnimationData data;
        constexpr int Frames = 6;
        for (int i = 0; i < Frames; ++i) {
            const float t = static_cast<float>(i) / (Frames - 1);
            data.frames.push_back(CachedSprite(key + ":" + std::to_string(i), "WildStay" + std::to_string(i), [&] {
                // The column is full throughout and only the light moves. It is out in the first
                // and the last frame, so the animation can repeat smoothly.
                return WildColumnFrame(wild, width, tileHeight, 1, std::sin(t * Pi), look);
            }));
        }
        data.duration = 1.4f;
        return data;
    });
}

Color LineColor(int number)
{
    // Hues spread by the golden angle, so neighbouring numbers differ; always bright.
    const float hue = std::fmod(static_cast<float>(number - 1) * 0.381966f + 0.02f, 1.0f);
    const auto channel = [hue](float offset) {
        const float k = std::fmod(offset + hue * 6, 6.0f);
        return 1 - 0.75f * std::clamp(std::min(k, 4 - k), 0.0f, 1.0f);
    };
    return Color(channel(5), channel(3), channel(1), 1);
}

std::shared_ptr<engine::Sprite> LineSprite(const RCLine& line, int width, int height)
{
    return CachedSprite(Key("line", line.number, width, height), "Line" + std::to_string(line.number), [&] {
        // Half resolution is plenty for a stroke that the image stretches over the window.
        const int w = std::max(1, width / 2), h = std::max(1, height / 2);
        // The window is five columns by three rows, and these are the sides of one cell in the
        // half-size image.
        const float cw = static_cast<float>(w) / 5, ch = static_cast<float>(h) / 3;
        std::vector<engine::Vector2> points;
        for (int i = 0; i < line.count(); ++i) {
            // With cells of 100 by 100, column 0 on row 2 lands at (50, 50), near the top, and on
            // row 0 at (50, 250).
            const RCCell& cell = line[i];
            // Row 0 is the lowest row; the image counts from the top.
            const engine::Vector2 centre{(static_cast<float>(cell.column) + 0.5f) * cw,
                                         (2.5f - static_cast<float>(cell.row)) * ch};
            // An extra point at the left edge, level with the first cell, makes the stroke start
            // at the window's border instead of in the middle of a cell.
            if (i == 0)
                points.push_back({0, centre.y});
            points.push_back(centre);
        }
        // The same at the right edge. A line without cells has no last point to copy, hence the
        // check.
        if (!points.empty())
            points.push_back({static_cast<float>(w), points.back().y});
        Image image(w, h);
        // Thumbnails (the paytable's) get a bolder stroke than the overlay.
        const float thickness = std::max(3.0f, ch * (h < 200 ? 0.16f : 0.09f));
        const Color color = LineColor(line.number);
        // Three strokes over one another, widest first: a dark border, the line's colour, then a
        // thin light core. Another order would hide the narrower ones.
        paint::FillShape(image, paint::Stroke(points, thickness + 6), Color(0.1f, 0.02f, 0.05f, 0.85f));
        paint::FillShape(image, paint::Stroke(points, thickness), color);
        paint::FillShape(image, paint::Stroke(points, thickness * 0.35f), Color(1, 1, 1, 0.7f));
        // Leaves out the two edge points, so the dots mark cells only. Writing the test as i + 1 <
        // size keeps an empty list from wrapping below zero.
        for (std::size_t i = 1; i + 1 < points.size(); ++i) {
            paint::FillShape(image, paint::Circle(points[i].x, points[i].y, thickness * 1.1f), Color(0.1f, 0.02f, 0.05f, 0.85f));
            paint::FillShape(image, paint::Circle(points[i].x, points[i].y, thickness * 0.8f), color);
        }
        return image;
    });
}

// CardName(9, 2) is J followed by the heart.
std::string CardName(int rank, int suit) { return RankText(rank) + SuitGlyph(suit); }

std::shared_ptr<engine::Sprite> CardFace(int rank, int suit, int width, int height, const MachineArt& look)
{
    // Checked before the key is built: rank 0 with suit 4 would otherwise have the number of rank
    // 1 with suit 0 and be given that card's picture.
    if (rank < 0 || rank > 12 || suit < 0 || suit > 3)
        throw std::invalid_argument("no card of rank " + std::to_string(rank) + " and suit " + std::to_string(suit));
    const MachineArt::Cards& k = look.cards;
    // Rank and suit make one number from 0, the two of clubs, to 51, the ace of spades. The key
    // carries the look, since paper and edge colours come from it.
    return CachedSprite(Keyed(look, Key("card", rank * 4 + suit, width, height)), "Card " + CardName(rank, suit), [&] {
        const float w = static_cast<float>(width), h = static_cast<float>(height);
        // Suits 1 and 2 are the diamonds and hearts in SuitGlyph's order.
        const bool red = suit == 1 || suit == 2;
        const Color ink = red ? Color::FromBytes(200, 20, 40) : Color::FromBytes(24, 24, 32);
        Image image(width, height);
        // The card stops one pixel short of the image on each side, which leaves room for its soft
        // edge.
        const auto card = paint::RoundedRect(w / 2, h / 2, w / 2 - 1, h / 2 - 1, w * 0.08f);
        paint::FillShape(image, card, {k.paperTop, k.paperBottom});
        paint::StrokeShape(image, card, std::max(1.5f, w * 0.012f), k.edge);

        const Image corner = TextImage(RankText(rank), static_cast<int>(w * 0.22f), ink);
        const Image cornerSuit = TextImage(SuitGlyph(suit), static_cast<int>(w * 0.18f), ink, false);
        const float cx = w * 0.15f;
        PlaceText(image, corner, cx, h * 0.1f);
        PlaceText(image, cornerSuit, cx, h * 0.21f);
        // The opposite corner, the way a real card has it (not turned, which reads as well).
        PlaceText(image, corner, w - cx, h * 0.9f);
        PlaceText(image, cornerSuit, w - cx, h * 0.79f);

        // Indices 9 to 11 are jack, queen and king. The ace, at 12, goes with the number cards.
        if (rank >= 9 && rank <= 11) {
            // Court cards: a framed panel with a big letter over the suit.
            const auto frame = paint::RoundedRect(w / 2, h / 2, w * 0.3f, h * 0.3f, w * 0.05f);
            paint::FillShape(image, frame, {k.courtTop, k.courtBottom});
            paint::StrokeShape(image, frame, w * 0.015f, red ? Color::FromBytes(200, 20, 40) : Color::FromBytes(60, 60, 90));
            PlaceText(image, TextImage(RankText(rank), static_cast<int>(w * 0.36f), ink), w / 2, h * 0.43f);
            PlaceText(image, TextImage(SuitGlyph(suit), static_cast<int>(w * 0.26f), ink, false), w / 2, h * 0.62f);
        } else {
            // One suit sign in the middle stands for all the number cards, and the ace's is
            // larger; the rank itself is read from the corners.
            PlaceText(image, TextImage(SuitGlyph(suit), static_cast<int>(w * (rank == 12 ? 0.62f : 0.5f)), ink, false),
                      w / 2, h / 2);
        }
        return image;
    });
}

std::shared_ptr<engine::Sprite> CardBack(int width, int height, const MachineArt& look)
{
    const MachineArt::Cards& k = look.cards;
    return CachedSprite(Keyed(look, Key("cardBack", width, height)), "Card back", [&] {
        const float w = static_cast<float>(width), h = static_cast<float>(height);
        Image image(width, height);
        const auto card = paint::RoundedRect(w / 2, h / 2, w / 2 - 1, h / 2 - 1, w * 0.08f);
        paint::FillShape(image, card, Color::white());
        // Inset by 7 percent of the width on both axes, so the white border left around the panel
        // is equally wide on all sides.
        const auto inner = paint::RoundedRect(w / 2, h / 2, w / 2 - w * 0.07f, h / 2 - w * 0.07f, w * 0.05f);
        paint::FillShape(image, inner, {k.backTop, k.backBottom});
        // A lattice of small diamonds.
        Image lattice(width, height);
        const float step = w * 0.14f;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                // `u` and `v` are the offsets along the two diagonals from the middle of the
                // nearest diamond, each from minus to plus half a step.
                const float u = std::fmod(static_cast<float>(x) + static_cast<float>(y), step) - step / 2;
                // fmod keeps the sign of its argument, so ten steps, 1.4 card widths, are added.
                // That holds x - y above zero for cards up to 1.4 times as high as they are wide.
                const float v = std::fmod(static_cast<float>(x) - static_cast<float>(y) + 10 * step, step) - step / 2;
                // Full strength up to 0.05 of a step from the middle, nothing from 0.3 on. On a
                // card 200 wide the step is 28, so a diamond is solid to 1.4 and gone at 8.4.
                const float a = std::clamp(1.2f - (std::fabs(u) + std::fabs(v)) / (step * 0.25f), 0.0f, 1.0f) * 0.25f;
                // Stays more than two pixels inside the panel, so that no diamond is cut by its
                // edge.
                if (a > 0 && inner(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f) < -2)
                    lattice.at(x, y) = Color(a * k.lattice.r, a * k.lattice.g, a * k.lattice.b, a);
            }
        image.DrawOver(lattice, 0, 0);
        paint::StrokeShape(image, inner, w * 0.02f, k.backRim);
        const Image crown = EmojiImage(k.backEmoji, static_cast<int>(w * 0.45f));
        const float cs = w * 0.45f;
        paint::Place(image, crown, {w / 2 - cs / 2, h / 2 - cs / 2, cs, cs});
        return image;
    });
}

std::shared_ptr<engine::Sprite> Coin(int size)
{
    // No look in the key: all machines share the same coin.
    return CachedSprite(Key("coin", size), "Coin", [&] { return CoinImage(size); });
}

// The coin is drawn while the prefab is built, so spawning a burst does not wait for a drawing.
engine::Prefab CoinParticle() { return Burst("CoinParticle", Coin(48), 14, 46, Color(1, 1, 1, 0.2f)); }

engine::Prefab CoinShower()
{
    return engine::Prefab("CoinShower", [](engine::Transform* parent) {
        auto* object = engine::GameObject::Create("CoinShower", parent);
        // A fountain from below the screen's middle that rains back down over it.
        object->transform()->localPosition({0, -1100, 0});
        auto* system = object->AddComponent<engine::ParticleSystem>();
        // Asked for at spawn time, unlike the burst's coin, so the first shower draws it unless it
        // is already kept.
        system->sprite(Coin(64));
        system->duration(1.0f);
        // Runs until something stops it; the stop action then removes the object.
        system->loop(true);
        system->startLifetime({2.2f, 2.8f});
        system->startSpeed({1900.0f, 2600.0f});
        system->startSize({50.0f, 90.0f});
        system->gravity({0, -1500, 0});
        system->shapeAngle(24);
        system->shapeRadius(120);
        system->endColor(Color(1, 1, 1, 0.6f));
        // At 26 a second and a life of at most 2.8, about 73 coins are alive at once, well under
        // the cap of 120.
        system->rateOverTime(26);
        system->maxParticles(120);
        system->stopAction(engine::ParticleSystemStopAction::Destroy);
        system->Play();
        return object;
    });
}

engine::Prefab StarParticle()
{
    // The size is fixed inside the lambda and absent from the key, so a new size needs ArtVersion
    // raised too.
    const auto star = CachedSprite("star", "Star", [] {
        Image image(48, 48);
        paint::Glow(image, paint::Star(24, 25, 16), 8, Color(1, 0.9f, 0.5f, 0.8f));
        paint::FillShape(image, paint::Star(24, 25, 16), {Color::FromBytes(255, 250, 200), Gold});
        return image;
    });
    return Burst("StarParticle", star, 10, 36, Color(1, 1, 1, 0));
}

std::shared_ptr<engine::Sprite> SpinButton(bool autoSpin, int width, int height)
{
    // The flag goes into the key as 0 or 1, which keeps the two faces of the button apart.
    return CachedSprite(Key("spin", autoSpin, width, height), autoSpin ? "SpinAuto" : "Spin", [&] {
        const float w = static_cast<float>(width), h = static_cast<float>(height);
        Image image(width, height);
        const auto body = paint::RoundedRect(w / 2, h / 2, w / 2 - 6, h / 2 - 10, h * 0.4f);
        const Fill face = autoSpin ? Fill{Color::FromBytes(255, 170, 60), Color::FromBytes(200, 70, 10)}
                                   : Fill{Color::FromBytes(110, 230, 90), Color::FromBytes(20, 130, 40)};
        // The shadow is the body's shape moved six pixels down and drawn first, so only its lower
        // rim shows. The body's margin of ten leaves it room inside the image.
        paint::FillShape(image, paint::RoundedRect(w / 2, h / 2 + 6, w / 2 - 6, h / 2 - 10, h * 0.4f),
                         Color(0.1f, 0.02f, 0.04f, 0.6f));
        paint::FillShape(image, body, face, 10, h - 10);
        paint::StrokeShape(image, body, 5, Color::FromBytes(255, 240, 190));
        // A gloss over the upper half.
        paint::FillShape(image, paint::RoundedRect(w / 2, h * 0.33f, w / 2 - 22, h * 0.16f, h * 0.16f), Color(1, 1, 1, 0.22f));
        const Image caption = TextImage(autoSpin ? "AUTO" : "SPIN", static_cast<int>(h * 0.36f), Color::white());
        // Sits slightly above the middle in both states, so the word does not jump when the hint
        // appears beneath it.
        PlaceText(image, caption, w / 2, h * 0.47f, 3);
        if (autoSpin) {
            const Image hint = TextImage("tap to stop", static_cast<int>(h * 0.14f), Color(1, 1, 1, 0.9f), false);
            PlaceText(image, hint, w / 2, h * 0.76f, 1.5f);
        }
        return image;
    });
}

std::shared_ptr<engine::Sprite> Glint(int width, int height)
{
    return CachedSprite(Key("glint", width, height), "Glint", [&] {
        Image image(width, height);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                // Pixel centres mapped to -1..1 across the picture, with 0 in the middle.
                const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(width) * 2 - 1;
                const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(height) * 2 - 1;
                // Falls off softly sideways and stays full longer up and down: halfway out, the
                // first factor is 0.75 and the second 0.94. The peak is 0.55.
                const float k = std::max(0.0f, 1 - u * u) * std::max(0.0f, 1 - v * v * v * v) * 0.55f;
                // Premultiplied, with a little less blue for a warm tint.
                image.at(x, y) = Color(k, k, k * 0.9f, k);
            }
        return image;
    });
}

std::shared_ptr<engine::Sprite> TitlePlate(bool freeGames, int width, int height, const MachineArt& look)
{
    const std::string name = freeGames ? "TitleFreeSpins" : "Title " + look.title;
    // The free spins plate has fixed words and fills, but its rim is the machine's, so it is kept
    // for each look as well.
    return CachedSprite(Keyed(look, Key("title", freeGames, width, height)), name, [&] {
        const float w = static_cast<float>(width), h = static_cast<float>(height);
        Image image(width, height);
        const auto plate = paint::RoundedRect(w / 2, h / 2, w / 2 - 4, h / 2 - 4, h * 0.45f);
        paint::FillShape(image, plate,
                         freeGames ? Fill{Color::FromBytes(90, 40, 170), Color::FromBytes(40, 10, 90)}
                                   : Fill{look.titleTop, look.titleBottom});
        paint::StrokeShape(image, plate, 5, look.plateRim);
        const Image text = TextImage(freeGames ? "FREE SPINS" : look.title, static_cast<int>(h * 0.5f),
                                     freeGames ? Color::FromBytes(190, 255, 255) : look.titleText);
        PlaceText(image, text, w / 2, h / 2, 3);
        const float icon = h * 0.7f;
        const Image crown = EmojiImage(freeGames ? "\u2B50" : look.titleEmoji, static_cast<int>(icon));
        // The two icons mirror each other. On a plate of 800 by 100 each is 70 wide, at 20 and at
        // 710.
        paint::Place(image, crown, {h * 0.2f, h / 2 - icon / 2, icon, icon});
        paint::Place(image, crown, {w - h * 0.2f - icon, h / 2 - icon / 2, icon, icon});
        return image;
    });
}

std::shared_ptr<engine::Sprite> Backdrop(int width, int height, const MachineArt& look)
{
    return CachedSprite(Keyed(look, Key("backdrop", width, height)), "Backdrop", [&] {
        const float w = static_cast<float>(width), h = static_cast<float>(height);
        Image image(width, height);
        // A shape that answers -1 everywhere has no outside, so the gradient fills the whole
        // image.
        paint::FillShape(image, [](float, float) { return -1.0f; }, {look.backdropTop, look.backdropBottom});
        // A soft light behind the reels.
        paint::Glow(image, paint::Circle(w / 2, h * 0.42f, w * 0.05f), w * 0.7f, look.backdropGlow);
        const float cell = w / 6;
        const float size = cell * 0.42f;
        const Image crown = EmojiImage(look.patternEmoji, static_cast<int>(size));
        // Goes one row beyond the height so that the pattern reaches the bottom edge.
        for (int row = 0; row * cell < h + cell; ++row)
            for (int col = -1; col < 7; ++col) {
                // Odd rows move by half a cell for a brick pattern: at a width of 600 the icons
                // stand at 0, 100, 200 and then at 50, 150, 250.
                const float x = static_cast<float>(col) * cell + (row % 2 ? cell / 2 : 0);
                paint::Place(image, crown, {x, static_cast<float>(row) * cell, size, size}, Color(1, 1, 1, 0.06f));
            }
        return image;
    });
}

std::shared_ptr<engine::Sprite> Icon(const std::string& emoji, int size)
{
    // Depends on the emoji and size alone, so machines that show the same icon share it.
    return CachedSprite(Key("icon:" + emoji, size), emoji, [&] { return EmojiImage(emoji, size); });
}

} // namespace content::art
