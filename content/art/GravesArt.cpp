/*
 * Paints the graves pictures pixel by pixel from distance functions and hands them out as kept
 * sprites and textures. Each picture function builds a text key from its arguments and passes it
 * on with a maker, which fills an Image back to front. The closed grave, the open grave and the
 * height at which a hand stands share the same mound proportions, so the pictures line up when
 * stacked at one size. The hand animation keeps its frames one by one and shares a single emoji
 * rendering among the frames it has to draw. The win effect takes its first texture from the same
 * wisp frames that the symbols use.
 */
#include "content/art/GravesArt.h"

#include "content/art/ArtCache.h"
#include "content/art/CrownArt.h"
#include "content/art/Paint.h"
#include "content/tools/EmojiSprite.h"
#include "content/tools/TextSprite.h"

#include "engine/core/GameObject.h"
#include "engine/media/Material.h"
#include "engine/media/ParticleSystem.h"
#include "engine/media/Shader.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>

namespace content::art {

using engine::Color;
namespace paint = content::paint;

namespace {

constexpr float Pi = std::numbers::pi_v<float>;

// The maker returns an Image and the sprite is built from it under `name`. Whatever changes the
// picture has to be in `key`, because two calls with equal keys share one picture.
std::shared_ptr<engine::Sprite> Cached(const std::string& key, const std::string& name, const auto& make)
{
    return KeptSprite("graves", key, name, make);
}

// Key("headstone", 200, 300, 1) gives "headstone:200x300x1". The separators keep sizes such as 12
// by 3 and 1 by 23 apart.
std::string Key(const std::string& what, int a, int b, int c = 0)
{
    return what + ":" + std::to_string(a) + "x" + std::to_string(b) + "x" + std::to_string(c);
}

const Color Stone = Color::FromBytes(150, 156, 170);
const Color StoneDark = Color::FromBytes(72, 76, 92);
const Color Earth = Color::FromBytes(96, 66, 44);
const Color EarthDark = Color::FromBytes(42, 26, 18);
const Color Moss = Color::FromBytes(86, 150, 70);

// The mound's ellipse in a grave of w x h.
struct Mound {
    float cx, cy, rx, ry;
};
// A grave of 200 x 300 has its mound centred at (100, 252) with radii 94 and 42, so the mound ends
// at 294, just inside the picture. GraveHoleHeight repeats the 0.84, so the two must change
// together.
Mound MoundOf(float w, float h) { return {w / 2, h * 0.84f, w * 0.47f, h * 0.14f}; }

paint::Distance Ellipse(float cx, float cy, float rx, float ry)
{
    // Scaled circle distance: exact enough for anti-aliased edges at these proportions.
    const float k = std::min(rx, ry);
    // Negative inside, zero on the outline, positive outside. Scaling by the smaller radius is
    // exact across the short axis and too small along the long one: with radii 94 and 42, 10
    // pixels above the top gives 10, but 10 pixels past the right end gives about 4.5. Both radii
    // must be above zero, as they are divided by.
    return [=](float x, float y) { return (std::hypot((x - cx) / rx, (y - cy) / ry) - 1) * k; };
}

Image TextImage(const std::string& text, int size, Color color)
{
    TextStyle style;
    style.size = size;
    style.color = color;
    style.bold = true;
    style.padding = 2;
    return paint::FromTexture(*TextSprite::RenderTexture(text, style));
}

void Grass(Image& image, float x0, float x1, float y, float height, int count)
{
    // Each blade stands in the middle of its own equal slot between x0 and x1. Lean and height
    // come from sines of the index, so the tuft looks uneven yet comes out the same each time;
    // heights run from 0.6 to 1.0 of `height`. A count of zero draws nothing.
    for (int i = 0; i < count; ++i) {
        const float t = (static_cast<float>(i) + 0.5f) / static_cast<float>(count);
        const float x = x0 + (x1 - x0) * t;
        const float lean = std::sin(static_cast<float>(i) * 2.3f) * height * 0.35f;
        const float tall = height * (0.6f + 0.4f * std::fabs(std::sin(static_cast<float>(i) * 1.7f)));
        paint::FillShape(image, paint::Stroke({{x, y}, {x + lean, y - tall}}, std::max(2.0f, height * 0.12f)),
                         Color(Moss.r * 0.8f, Moss.g * 0.8f, Moss.b * 0.8f, 1));
    }
}

} // namespace

// The frame for line n sits at index n - 1, and `lines` below 1 gives an empty list. The number
// and the size are both in the key, so a longer list reuses the frames already kept for a shorter
// one.
std::vector<std::shared_ptr<engine::Texture>> SpiritFrames(int lines, int size)
{
    std::vector<std::shared_ptr<engine::Texture>> frames;
    for (int number = 1; number <= lines; ++number) {
        frames.push_back(KeptTexture("graves", Key("spirit", number, size), "Spirit" + std::to_string(number), [&] {
            const float s = static_cast<float>(size);
            const Color c = LineColor(number);
            Image image(size, size);
            // A soft wisp: a bright core in the line's colour inside a fading halo.
            paint::Glow(image, paint::Circle(s / 2, s / 2, s * 0.16f), s * 0.32f, Color(c.r, c.g, c.b, 0.8f));
            // The gradient's span, 0.34 to 0.66 of the size, is exactly the core's height (0.5
            // plus and minus 0.16), so white sits at its top edge and the line's colour at its
            // bottom edge.
            paint::FillShape(image, paint::Circle(s / 2, s / 2, s * 0.16f),
                             {Color(1, 1, 1, 0.95f), Color(c.r, c.g, c.b, 0.95f)}, s * 0.34f, s * 0.66f);
            return image;
        }));
    }
    return frames;
}

engine::Prefab SpiritEffect()
{
    return engine::Prefab("SpiritEffect", [](engine::Transform* parent) {
        auto* object = engine::GameObject::Create("SpiritEffect", parent);
        auto* system = object->AddComponent<engine::ParticleSystem>();
        auto material = engine::Material::Create(engine::Shader::Find(engine::Shader::ParticlesDefault));
        // Asking for one line gives exactly one frame, so front() is valid. It is a starting
        // texture, used until the symbol puts in the frame of its own line.
        material->mainTexture(SpiritFrames(1, 48).front());
        system->material(std::move(material));
        // A single run: about 17 wisps at 14 a second over 1.2 seconds, plus the burst of 8 at the
        // start. The last ones can live 1.4 seconds more, so the effect lasts up to about 2.6
        // seconds.
        system->duration(1.2f);
        system->loop(false);
        system->startLifetime({0.8f, 1.4f});
        system->startSpeed({60.0f, 160.0f});
        system->startSize({40.0f, 72.0f});
        // Wisps drift upwards and fade.
        system->gravity({0, 140, 0});
        system->shapeAngle(25);
        system->shapeRadius(60);
        system->endColor(Color(1, 1, 1, 0));
        system->rateOverTime(14);
        system->bursts({{0, 8}});
        // The object removes itself when the run is over, so whoever spawns the effect need not
        // keep track of it.
        system->stopAction(engine::ParticleSystemStopAction::Destroy);
        system->Play();
        return object;
    });
}

// Pictures count y downwards while this height counts up from the bottom, hence 1 - 0.84. A grave
// 300 high gives 48, which is the mound's centre line at y = 252.
float GraveHoleHeight(float height) { return height * (1 - 0.84f); }

std::shared_ptr<engine::Sprite> GraveyardBackdrop(int width, int height)
{
    return Cached(Key("graveyard", width, height), "Graveyard", [&] {
        const float w = static_cast<float>(width), h = static_cast<float>(height);
        Image image(width, height);
        // The rectangle takes half extents, so passing the full w and h makes it twice the
        // picture's size. Its soft edges fall outside and the sky reaches the border at full
        // strength.
        paint::FillShape(image, paint::RoundedRect(w / 2, h / 2, w, h, 0),
                         {Color::FromBytes(18, 14, 46), Color::FromBytes(20, 40, 34)});
        // Stars, placed by a fixed scatter so the sky is the same every run.
        for (int i = 0; i < 60; ++i) {
            const float x = std::fmod(static_cast<float>(i) * 0.618034f, 1.0f) * w;
            // The halving keeps stars in the upper half; star 2, for instance, lands at 0.236 w
            // and 0.479 h. Those that fall below the ridge are covered by the hill painted later.
            const float y = std::fmod(static_cast<float>(i) * 0.41421f + 0.13f, 1.0f) * h * 0.5f;
            const float r = 0.6f + std::fmod(static_cast<float>(i) * 0.377f, 1.0f) * w * 0.004f;
            paint::FillShape(image, paint::Circle(x, y, r), Color(1, 1, 0.9f, 0.5f + 0.4f * std::fmod(i * 0.29f, 1.0f)));
        }
        // The moon and its halo.
        const auto moon = paint::Circle(w * 0.86f, h * 0.132f, w * 0.055f);
        paint::Glow(image, moon, w * 0.12f, Color(0.85f, 0.95f, 0.7f, 0.35f));
        paint::FillShape(image, moon, {Color::FromBytes(250, 250, 220), Color::FromBytes(210, 220, 170)});
        paint::FillShape(image, paint::Circle(w * 0.845f, h * 0.125f, w * 0.012f), Color(0.6f, 0.62f, 0.5f, 0.35f));
        paint::FillShape(image, paint::Circle(w * 0.88f, h * 0.142f, w * 0.008f), Color(0.6f, 0.62f, 0.5f, 0.3f));
        // A far hill with a row of small headstones and crosses against the sky.
        const auto ridge = [=](float x) { return h * 0.44f - std::sin(x / w * Pi * 1.3f + 0.4f) * h * 0.035f; };
        // With y growing downwards, everything under the ridge comes out negative and so counts as
        // inside. This is the vertical distance, close enough to the true one because the ridge
        // slopes gently.
        const auto hill = [=](float x, float y) { return ridge(x) - y; };
        paint::FillShape(image, hill, {Color::FromBytes(24, 34, 46), Color::FromBytes(14, 30, 24)}, h * 0.4f, h);
        for (int i = 0; i < 9; ++i) {
            const float x = w * (0.06f + 0.11f * static_cast<float>(i));
            // Two pixels below the ridge line, so the foot sinks into the hill and no sky shows
            // between them.
            const float base = ridge(x) + 2;
            const float s = w * (0.02f + 0.008f * static_cast<float>(i % 3));
            // Graves 1, 4 and 7 become crosses, the other six round slabs. The size follows the
            // same remainder, so the crosses all share the middle size, 0.028 w.
            if (i % 3 == 1) {
                paint::FillShape(image, paint::RoundedRect(x, base - s * 1.4f, s * 0.18f, s * 1.4f, 0), Color::FromBytes(10, 14, 20));
                paint::FillShape(image, paint::RoundedRect(x, base - s * 1.9f, s * 0.6f, s * 0.16f, 0), Color::FromBytes(10, 14, 20));
            } else {
                paint::FillShape(image, paint::RoundedRect(x, base - s, s * 0.6f, s, s * 0.5f), Color::FromBytes(10, 14, 20));
            }
        }
        // Drifts of ground mist.
        for (int i = 0; i < 7; ++i) {
            const float x = w * std::fmod(0.15f + 0.37f * static_cast<float>(i), 1.0f);
            const float y = h * (0.47f + 0.075f * static_cast<float>(i));
            paint::Glow(image, Ellipse(x, y, w * 0.3f, h * 0.012f), h * 0.04f, Color(0.6f, 0.75f, 0.7f, 0.12f), true);
            paint::Glow(image, Ellipse(x, y, w * 0.3f, h * 0.012f), h * 0.04f, Color(0.6f, 0.75f, 0.7f, 0.12f));
        }
        return image;
    });
}

std::shared_ptr<engine::Sprite> Headstone(int variant, int width, int height)
{
    // The remainder of a negative number is negative in C++, so the count is added and the
    // remainder taken again: -1 becomes 2, and 4 becomes 1. The key uses this wrapped value, so
    // variants 1 and 4 share one kept picture.
    const int v = ((variant % HeadstoneShapes) + HeadstoneShapes) % HeadstoneShapes;
    return Cached(Key("headstone", width, height, v), "Headstone", [&] {
        const float w = static_cast<float>(width), h = static_cast<float>(height);
        Image image(width, height);
        const Mound m = MoundOf(w, h);
        // The stone runs down to the mound's centre line and the mound is painted over its foot
        // later. At 200 x 300 it spans y 24 to 252, and the mound hides it from 210 down at the
        // middle.
        const float sx = w / 2, top = h * 0.08f, bottom = m.cy;
        paint::Distance stone;
        if (v == 0) {
            // Round-topped slab.
            stone = paint::RoundedRect(sx, (top + bottom) / 2, w * 0.30f, (bottom - top) / 2, w * 0.28f);
        } else if (v == 1) {
            // A cross.
            const auto upright = paint::RoundedRect(sx, (top + bottom) / 2, w * 0.09f, (bottom - top) / 2, w * 0.02f);
            const auto arm = paint::RoundedRect(sx, top + (bottom - top) * 0.26f, w * 0.27f, w * 0.08f, w * 0.02f);
            // The smaller of two distances joins the shapes, so shadow, fill and rim follow one
            // common outline with no seam where the arm crosses. The parts are captured by value
            // because `stone` outlives this branch.
            stone = [=](float x, float y) { return std::min(upright(x, y), arm(x, y)); };
        } else {
            // A square stone, a little tilted.
            const auto slab = paint::RoundedRect(sx, (top + bottom) / 2 + h * 0.03f, w * 0.28f, (bottom - top) / 2 - h * 0.03f,
                                                 w * 0.04f);
            // About 3.4 degrees. The sampled point is turned about the foot before the upright
            // slab is measured, which turns the drawn stone the other way: its top leans left, by
            // some 12.6 pixels in a grave 300 high, while the foot stays put.
            const float a = 0.06f, c = std::cos(a), s = std::sin(a);
            stone = [=](float x, float y) {
                const float dx = x - sx, dy = y - bottom;
                return slab(sx + dx * c - dy * s, bottom + dx * s + dy * c);
            };
        }
        paint::Glow(image, stone, w * 0.05f, Color(0, 0, 0, 0.5f));
        paint::FillShape(image, stone, {Stone, StoneDark}, top, bottom);
        paint::StrokeShape(image, stone, std::max(2.0f, w * 0.012f), Color(0.9f, 0.92f, 1, 0.35f));
        // A crack and moss at the foot.
        if (v != 1)
            paint::FillShape(image,
                             paint::Stroke({{sx + w * 0.12f, top + h * 0.12f}, {sx + w * 0.06f, top + h * 0.22f},
                                            {sx + w * 0.10f, top + h * 0.30f}},
                                           std::max(1.5f, w * 0.008f)),
                             Color(0.2f, 0.2f, 0.26f, 0.8f));
        paint::Glow(image, paint::RoundedRect(sx, bottom - h * 0.03f, w * 0.26f, h * 0.01f, 1), h * 0.03f,
                    Color(Moss.r, Moss.g, Moss.b, 0.45f), true);
        // The carving.
        const Image rip = TextImage("RIP", std::max(8, static_cast<int>(w * (v == 1 ? 0.09f : 0.14f))),
                                    Color::FromBytes(48, 50, 62));
        // On the cross the text sits at the same 26 percent as the centre of the arm, where there
        // is width for it; on the slabs it sits a little lower.
        const float ry = v == 1 ? top + (bottom - top) * 0.26f : top + (bottom - top) * 0.38f;
        paint::Place(image, rip,
                     {sx - static_cast<float>(rip.width()) / 2, ry - static_cast<float>(rip.height()) / 2,
                      static_cast<float>(rip.width()), static_cast<float>(rip.height())});
        // The mound in front.
        const auto mound = Ellipse(m.cx, m.cy, m.rx, m.ry);
        paint::FillShape(image, mound, {Earth, EarthDark}, m.cy - m.ry, m.cy + m.ry);
        paint::StrokeShape(image, mound, std::max(2.0f, w * 0.01f), Color(0.5f, 0.36f, 0.22f, 0.7f));
        // The outermost of the 11 blades root at about 0.82 of the mound's radius, and the mound
        // at that height is 0.835 wide to each side, so they all stand on earth.
        Grass(image, m.cx - m.rx * 0.9f, m.cx + m.rx * 0.9f, m.cy - m.ry * 0.55f, h * 0.05f, 11);
        return image;
    });
}

// Nothing is painted behind the heaps and the hole, so the closed grave underneath shows through
// around them. That works only when both are made at the same size.
std::shared_ptr<engine::Sprite> OpenGrave(int width, int height)
{
    return Cached(Key("opengrave", width, height), "OpenGrave", [&] {
        const float w = static_cast<float>(width), h = static_cast<float>(height);
        Image image(width, height);
        const Mound m = MoundOf(w, h);
        // Earth thrown up on both sides.
        for (int side = -1; side <= 1; side += 2) {
            const float x = m.cx + static_cast<float>(side) * m.rx * 0.82f;
            // The heaps are painted before the hole and reach in to 0.54 of the mound's radius
            // while the hole reaches out to 0.66, so the hole cuts into their inner edges.
            const auto heap = Ellipse(x, m.cy - m.ry * 0.5f, m.rx * 0.28f, m.ry * 0.9f);
            paint::FillShape(image, heap, {Color::FromBytes(120, 84, 54), EarthDark}, m.cy - m.ry * 1.4f, m.cy + m.ry * 0.4f);
        }
        const auto hole = Ellipse(m.cx, m.cy, m.rx * 0.66f, m.ry * 0.62f);
        paint::Glow(image, hole, w * 0.04f, Color(0.1f, 0.05f, 0.02f, 0.8f));
        paint::FillShape(image, hole, {Color::FromBytes(8, 4, 4), Color::FromBytes(30, 18, 12)}, m.cy - m.ry, m.cy + m.ry);
        // A sick green light from below.
        paint::Glow(image, hole, w * 0.08f, Color(0.4f, 1, 0.3f, 0.22f), true);
        return image;
    });
}

// With `frames` at zero or below the list stays empty though the duration is set. `seconds` is
// left out of the key because it changes the timing, not the pictures.
RCAnimationData ZombieHandRise(const std::string& emoji, int width, int height, int frames, float seconds)
{
    RCAnimationData data;
    data.duration = seconds;
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    const int handSize = static_cast<int>(w * 0.86f);
    // Rendered only when a frame is not found kept.
    std::optional<Image> hand;
    for (int f = 0; f < frames; ++f) {
        // Frame 3 of 12 becomes 3012. The frame count belongs in the key because the pose depends
        // on it as well as on the index; the numbers stay distinct while counts are below 1000.
        const std::string key = Key("hand:" + emoji, width, height, f * 1000 + frames);
        data.frames.push_back(Cached(key, "ZombieHand", [&] {
            Image image(width, height);
            // Eased so the hand bursts out, then settles with a small overshoot.
            const float t = frames > 1 ? static_cast<float>(f) / static_cast<float>(frames - 1) : 1.0f;
            const float c1 = 1.70158f, c3 = c1 + 1;
            // Gives 0 at t = 0 and 1 at t = 1, and about 1.09 at t = 0.5, which is the overshoot.
            // The hand's top thus starts at the bottom edge, out of sight, and ends at 0.02 h.
            const float rise = 1 + c3 * std::pow(t - 1, 3.0f) + c1 * std::pow(t - 1, 2.0f);
            const float hs = static_cast<float>(handSize);
            const float top = h - (h * 0.98f) * rise;
            // The ragged sleeve below the palm.
            const float sleeveTop = top + hs * 0.78f;
            // In the first frames the sleeve's top is still below the picture. Once it shows, it
            // is a full h long, so its lower end stays beyond the bottom edge. It is painted
            // before the hand, which then covers the join.
            if (sleeveTop < h) {
                const auto sleeve = paint::RoundedRect(w / 2, sleeveTop + h * 0.5f, w * 0.17f, h * 0.5f, w * 0.05f);
                paint::FillShape(image, sleeve, {Color::FromBytes(92, 70, 110), Color::FromBytes(40, 28, 52)}, sleeveTop, h);
                for (int i = 0; i < 4; ++i) {
                    const float x = w / 2 - w * 0.15f + w * 0.1f * static_cast<float>(i);
                    paint::FillShape(image,
                                     paint::Stroke({{x, sleeveTop + 2}, {x + w * 0.03f, sleeveTop + h * 0.05f}}, w * 0.03f),
                                     Color::FromBytes(60, 44, 74));
                }
            }
            if (!hand)
                hand = paint::FromTexture(*EmojiSprite::RenderTexture(emoji, handSize));
            paint::Place(image, *hand, {w / 2 - hs / 2, top, hs, hs}, Color(0.55f, 0.92f, 0.5f, 1));
            return image;
        }));
    }
    return data;
}

} // namespace content::art
