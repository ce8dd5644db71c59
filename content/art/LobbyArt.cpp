/*
 * Draws the lobby's pictures in code and keeps each finished sprite under a key made from its
 * arguments. Tile and splash come from one routine that reads a machine's look from a fixed table.
 * The wheel face and the light over its top segment are computed pixel by pixel from angle and
 * radius with the same measures, so they fit when laid over each other at one size. The remaining
 * pictures are built from distance functions, painted from the shadow or glow up to the details.
 */
#include "content/art/LobbyArt.h"

#include "content/art/ArtCache.h"
#include "content/art/Paint.h"
#include "content/tools/EmojiSprite.h"
#include "content/tools/TextSprite.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

namespace content::art {

using engine::Color;

namespace {

constexpr float Pi = std::numbers::pi_v<float>;

const Color Gold = Color::FromBytes(255, 204, 77);
const Color DeepGold = Color::FromBytes(170, 104, 16);

// Made once per process, keyed by what it was made from.
template <typename Make> std::shared_ptr<engine::Sprite> Made(const std::string& key, Make make)
{
    // The maker returns a finished sprite, so each one names its own sprite. The "lobby" group
    // separates these keys from those of other art.
    return Kept<std::shared_ptr<engine::Sprite>>("lobby", key, make);
}

std::string Key(const std::string& what, int a, int b = 0, int c = 0)
{
    // Unused numbers stay in the key as zeros: Key("wheel", 512) gives "wheel:512x0x0".
    return what + ":" + std::to_string(a) + "x" + std::to_string(b) + "x" + std::to_string(c);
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

// Centred on (cx, cy), with a dark rim of offset copies when `outline` is given.
void PlaceCentred(Image& image, const Image& src, float cx, float cy, float outline = 0,
                  Color rim = Color(0.1f, 0.03f, 0.08f, 1))
{
    const float w = static_cast<float>(src.width()), h = static_cast<float>(src.height());
    if (outline > 0)
        for (int i = 0; i < 8; ++i) {
            // Eight copies, 45 degrees apart, are shifted by `outline` pixels and tinted with the
            // rim colour. With an outline of 3, copy 1 lies 2.12 right and 2.12 down. They go
            // first so that the untinted picture covers their middle and leaves just the rim
            // showing.
            const float a = static_cast<float>(i) * Pi / 4;
            paint::Place(image, src, {cx - w / 2 + outline * std::cos(a), cy - h / 2 + outline * std::sin(a), w, h}, rim);
        }
    paint::Place(image, src, {cx - w / 2, cy - h / 2, w, h});
}

// A premultiplied colour laid over a pixel with coverage `cover`.
void Over(Color& d, Color c, float cover)
{
    // Callers pass distances in pixels as coverage, often far above 1 or below 0, and rely on this
    // clamp. An opaque colour at coverage 0.5 over an empty pixel leaves half its channels and
    // alpha 0.5.
    const float a = c.a * std::clamp(cover, 0.0f, 1.0f);
    d = {c.r * a + d.r * (1 - a), c.g * a + d.g * (1 - a), c.b * a + d.b * (1 - a), a + d.a * (1 - a)};
}

// The machine's face: its gradient, a rim, a light pattern of its symbols and the big ones.
Image MachineFace(Machine machine, int width, int height, bool withTitle)
{
    const MachineLook& look = LookOf(machine);
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    Image image(width, height);
    const float radius = std::min(w, h) * 0.12f;
    // The plate stops 2 pixels short of the border, which leaves room for its softened edge.
    const auto plate = paint::RoundedRect(w / 2, h / 2, w / 2 - 2, h / 2 - 2, radius);
    paint::FillShape(image, plate, {look.top, look.bottom});
    // Diagonal light stripes, clipped to the plate.
    paint::FillShape(image,
                     [&](float x, float y) {
                         // Lines of equal x + y run diagonally. For h = 200 the pattern repeats
                         // every 100 and a band covers the 24 nearest the middle of each period.
                         // The 4000 keeps the argument positive, since fmod keeps the sign of its
                         // first argument.
                         const float stripe = std::fmod(x + y + 4000.0f, h * 0.5f) - h * 0.25f;
                         // The larger of two distances is the overlap of the shapes, which keeps
                         // the stripes off the rounded corners.
                         return std::max(plate(x, y), std::abs(stripe) - h * 0.06f);
                     },
                     Color(1, 1, 1, 0.05f));
    // A soft light just inside the rim (a glow would spill past the rounded corners).
    paint::StrokeShape(image, plate, radius * 0.6f, Color(look.rim.r, look.rim.g, look.rim.b, 0.12f));
    paint::StrokeShape(image, plate, radius * 0.3f, Color(look.rim.r, look.rim.g, look.rim.b, 0.15f));
    // The solid rim goes on after the two faint strokes, so it stays at full colour with their
    // light around it.
    paint::StrokeShape(image, plate, std::max(3.0f, h * 0.025f), look.rim);

    // With a title the symbols move up to make room for the two text lines. A tile 200 high gets a
    // middle symbol of 84 at y = 80 and side ones of 63; a splash of that height gets 60 and 45 at
    // y = 100.
    const int big = static_cast<int>(h * (withTitle ? 0.42f : 0.3f));
    const float row = withTitle ? h * 0.40f : h * 0.5f;
    const Image middle = paint::FromTexture(*EmojiSprite::RenderTexture(look.emoji[1], big));
    const Image side = paint::FromTexture(*EmojiSprite::RenderTexture(look.emoji[0], big * 3 / 4));
    const Image other = paint::FromTexture(*EmojiSprite::RenderTexture(look.emoji[2], big * 3 / 4));
    paint::Glow(image, paint::Circle(w / 2, row, big * 0.38f), big * 0.35f, Color(1, 0.95f, 0.7f, 0.45f));
    PlaceCentred(image, side, w / 2 - big * 1.15f, row + big * 0.06f);
    PlaceCentred(image, other, w / 2 + big * 1.15f, row + big * 0.06f);
    PlaceCentred(image, middle, w / 2, row);
    if (withTitle) {
        PlaceCentred(image, TextImage(look.title, static_cast<int>(h * 0.17f), Gold), w / 2, h * 0.77f, h * 0.012f);
        PlaceCentred(image, TextImage(look.tagline, static_cast<int>(h * 0.075f), Color(1, 1, 1, 0.9f), false), w / 2,
                     h * 0.9f);
    }
    return image;
}

} // namespace

const MachineLook& LookOf(Machine machine)
{
    // The rows must stay in the order of the Machine enum, because its value is the index and is
    // not checked. The table is static, so the returned reference stays valid while the program
    // runs.
    static const MachineLook looks[] = {
        {"RUBY CROWN", "free spins \u00B7 card gamble", {"\U0001F48E", "\U0001F451", "\U0001F352"},
         Color::FromBytes(176, 20, 58), Color::FromBytes(70, 4, 26), Color::FromBytes(255, 204, 77)},
        {"LUCKY FARM", "spin the mill bonus", {"\U0001F404", "\U0001F33B", "\U0001F414"}, Color::FromBytes(86, 170, 60),
         Color::FromBytes(24, 84, 30), Color::FromBytes(255, 236, 140)},
        {"ZOMBIELAND", "dig the graves bonus", {"\U0001F987", "\U0001F9DF", "\U0001FAA6"}, Color::FromBytes(96, 54, 150),
         Color::FromBytes(24, 14, 44), Color::FromBytes(150, 255, 120)},
    };
    return looks[static_cast<int>(machine)];
}

std::shared_ptr<engine::Sprite> MachineTile(Machine machine, int width, int height)
{
    // The machine's number is part of the key, and the "tile" and "splash" prefixes keep the two
    // pictures apart when their sizes are equal.
    return Made(Key("tile", static_cast<int>(machine), width, height), [&] {
        return paint::ToSprite(MachineFace(machine, width, height, true), std::string(LookOf(machine).title) + " tile");
    });
}

std::shared_ptr<engine::Sprite> MachineSplash(Machine machine, int width, int height)
{
    return Made(Key("splash", static_cast<int>(machine), width, height), [&] {
        return paint::ToSprite(MachineFace(machine, width, height, false), std::string(LookOf(machine).title) + " splash");
    });
}

std::shared_ptr<engine::Sprite> WheelFace(int size)
{
    // Checked before the key is looked up, so a refused size never reaches the kept sprites.
    if (size < 16)
        throw std::invalid_argument("a wheel needs at least 16 pixels");
    return Made(Key("wheel", size), [&] {
        Image image(size, size);
        const float c = static_cast<float>(size) / 2;
        // For a size of 512 the wheel's radius is 255, the gold band starts at 229.5 and the hub
        // ends at 43.35. WheelLanded repeats these factors, and a change here has to be made there
        // too.
        const float outer = c - 1, rim = outer * 0.9f, hub = outer * 0.17f;
        const Color faces[2][2] = {{Color::FromBytes(226, 36, 72), Color::FromBytes(130, 8, 40)},
                                   {Color::FromBytes(64, 40, 140), Color::FromBytes(26, 14, 70)}};
        // The count must be even, or the last segment would have the same colour as segment 0
        // beside it. WheelLanded writes the 14 out by itself.
        constexpr int Segments = 14;
        const float step = 2 * Pi / Segments;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                const float dx = static_cast<float>(x) + 0.5f - c, dy = static_cast<float>(y) + 0.5f - c;
                const float r = std::sqrt(dx * dx + dy * dy);
                if (r > outer + 1)
                    continue;
                Color& px = image.at(x, y);
                // Clockwise from the top, segment 0 centred there: y grows downwards.
                float a = std::atan2(dx, -dy) + step / 2;
                // Angles left of the top are negative, so a full turn is added. A point 0.1
                // radians left of the top is still in segment 0 thanks to the half step, while one
                // 0.3 left wraps round to segment 13.
                if (a < 0)
                    a += 2 * Pi;
                // The remainder keeps the index in range when rounding brings the angle up to a
                // full turn, which would otherwise give 14.
                const int segment = static_cast<int>(a / step) % Segments;
                const float along = a - static_cast<float>(segment) * step; // 0..step
                // Angle times radius is arc length in pixels, so the dividers keep the same width
                // from the hub to the rim.
                const float edge = std::min(along, step - along) * r;        // pixels to the divider
                const float t = std::clamp(r / rim, 0.0f, 1.0f);
                const Color* face = faces[segment % 2];
                // Squaring holds the lighter colour further out: halfway to the rim the blend is
                // at 0.25, not 0.5.
                Color fill = Color::Lerp(face[0], face[1], t * t);
                // Solid gold up to 1.5 pixels from the divider, then a one-pixel blend into the
                // face. Both neighbours do this, so the line is about 3 pixels solid.
                if (edge < 2.5f) // gold dividers
                    fill = Color::Lerp(Gold, fill, std::clamp(edge - 1.5f, 0.0f, 1.0f));
                Over(px, Image::Premultiply(fill), rim + 0.5f - r);
                if (r > rim - 0.5f) { // the rim band
                    // A half sine across the band: 0.75 at either edge and 1 in the middle, which
                    // makes the rim look rounded.
                    const float shade = 0.75f + 0.25f * std::cos((r - rim) / (outer - rim) * Pi - Pi / 2);
                    Color band = Color::Lerp(DeepGold, Gold, shade);
                    band.a = 1;
                    Over(px, Image::Premultiply(band), std::min(r - rim + 0.5f, outer + 0.5f - r));
                }
                // Painted after the segments, so the hub hides the point where the dividers run
                // together.
                if (r < hub + 0.5f) {
                    Color centre = Color::Lerp(Color::FromBytes(255, 240, 170), DeepGold, r / hub);
                    Over(px, Image::Premultiply(centre), hub + 0.5f - r);
                }
            }
        // Studs on the rim, one per divider.
        const float studR = (outer - rim) * 0.32f, studAt = (outer + rim) / 2;
        for (int i = 0; i < Segments; ++i) {
            // Segments are centred on whole steps, so the dividers lie on the half steps; the
            // first stud sits about 12.9 degrees right of the top.
            const float a = (static_cast<float>(i) + 0.5f) * step;
            const float sx = c + studAt * std::sin(a), sy = c - studAt * std::cos(a);
            paint::FillShape(image, paint::Circle(sx, sy, studR), Color::FromBytes(255, 250, 225));
        }
        paint::StrokeShape(image, paint::Circle(c, c, hub), std::max(2.0f, hub * 0.12f), Color::FromBytes(120, 70, 10));
        return paint::ToSprite(image, "Wheel");
    });
}

std::shared_ptr<engine::Sprite> WheelLanded(int size)
{
    if (size < 16)
        throw std::invalid_argument("a wheel needs at least 16 pixels");
    return Made(Key("wheel-landed", size), [&] {
        Image image(size, size);
        // The same measures as the face, so the light sits exactly on one segment.
        const float c = static_cast<float>(size) / 2;
        const float outer = c - 1, rim = outer * 0.9f, hub = outer * 0.17f;
        // Half of one segment's angle, so the wedge covers segment 0 alone. The wheel has to be
        // turned until the landed segment is at the top.
        const float half = Pi / 14;
        const float line = std::max(3.0f, static_cast<float>(size) * 0.008f);
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                const float dx = static_cast<float>(x) + 0.5f - c, dy = static_cast<float>(y) + 0.5f - c;
                const float r = std::sqrt(dx * dx + dy * dy);
                // Dropping the sign folds the left half onto the right, so one divider test serves
                // both sides.
                const float a = std::abs(std::atan2(dx, -dy));
                const float side = (half - a) * r;                        // pixels inside the dividers
                // The smallest of the distances to the divider, the hub and the rim; it is
                // negative as soon as the pixel lies beyond one of them.
                const float inside = std::min({side, r - hub, rim - r}); // pixels inside the wedge
                if (inside < -1)
                    continue;
                const float t = std::clamp((r - hub) / (rim - hub), 0.0f, 1.0f);
                Color fill(1, 0.93f, 0.6f, 0.18f + 0.3f * t);
                // At a size of 512 the edge is about 4.1 pixels wide: fully bright for the first
                // 3.1, then blended into the fill within one pixel.
                if (inside < line) // a bright edge round the segment
                    fill = Color::Lerp(Color(1, 0.97f, 0.8f, 1), fill, std::clamp(inside - line + 1, 0.0f, 1.0f));
                // Coverage rises from 0 one pixel outside the wedge to 1 on its border, so the
                // light slightly overlaps the dividers.
                Over(image.at(x, y), fill, inside + 1);
            }
        return paint::ToSprite(image, "WheelLanded");
    });
}

std::shared_ptr<engine::Sprite> WheelPointer(int width, int height)
{
    return Made(Key("pointer", width, height), [&] {
        const float w = static_cast<float>(width), h = static_cast<float>(height);
        Image image(width, height);
        // A downward arrow: a round head on a triangle, grown a little so its tip is soft.
        const auto body = [&](float x, float y) {
            // Inside the triangle, or near its outline.
            const float u = (y - h * 0.3f) / (h * 0.58f);
            // The half width shrinks from 0.3 w at the top of the triangle to nothing at the tip.
            // With w = 60 it is 18 at first and 9 halfway down. The head has the same 0.3 w as its
            // radius and is centred on that top line, so the sides meet without a step.
            const float half = w * 0.3f * (1 - u);
            const float inside = std::max({std::abs(x - w / 2) - half, h * 0.3f - y, y - h * 0.88f});
            const float head = std::hypot(x - w / 2, y - h * 0.3f) - w * 0.3f;
            // The smaller distance joins head and triangle, and subtracting 0.04 w pushes the
            // whole outline outwards, 2.4 pixels for w = 60, which rounds the tip.
            return std::min(inside, head) - w * 0.04f;
        };
        paint::Glow(image, body, w * 0.1f, Color(0, 0, 0, 0.5f));
        paint::FillShape(image, body, {Color::FromBytes(255, 236, 150), DeepGold});
        paint::StrokeShape(image, body, std::max(2.0f, w * 0.05f), Color::FromBytes(110, 60, 8));
        paint::FillShape(image, paint::Circle(w / 2, h * 0.3f, w * 0.11f), Color::FromBytes(226, 36, 72));
        return paint::ToSprite(image, "Wheel pointer");
    });
}

std::shared_ptr<engine::Sprite> WheelHalo(int size)
{
    return Made(Key("halo", size), [&] {
        Image image(size, size);
        const float c = static_cast<float>(size) / 2;
        // The circle's radius and the glow's width add up to c, so the light has faded out where
        // it meets the picture's edge.
        paint::Glow(image, paint::Circle(c, c, c * 0.78f), c * 0.22f, Color(1, 0.85f, 0.35f, 0.8f));
        return paint::ToSprite(image, "Wheel halo");
    });
}

std::shared_ptr<engine::Sprite> SpinBadge(int width, int height)
{
    return Made(Key("badge", width, height), [&] {
        const float w = static_cast<float>(width), h = static_cast<float>(height);
        Image image(width, height);
        // The corner radius equals half the pill's height, which turns the short ends into half
        // circles on a badge wider than it is tall. The 3 pixels around it leave room for the
        // border.
        const auto pill = paint::RoundedRect(w / 2, h / 2, w / 2 - 3, h / 2 - 3, h / 2 - 3);
        paint::FillShape(image, pill, {Color::FromBytes(255, 90, 90), Color::FromBytes(190, 10, 40)});
        paint::StrokeShape(image, pill, std::max(2.0f, h * 0.08f), Color::FromBytes(255, 236, 150));
        PlaceCentred(image, TextImage("SPIN!", static_cast<int>(h * 0.6f), Color::white()), w / 2, h / 2, h * 0.03f);
        return paint::ToSprite(image, "Spin badge");
    });
}

std::shared_ptr<engine::Sprite> Emoji(const std::string& emoji, int size)
{
    // The emoji's text is part of the key beside the size. The sprite comes ready made, so no
    // Image is painted here.
    return Made(Key("emoji:" + emoji, size), [&] { return EmojiSprite::Create(emoji, size); });
}

} // namespace content::art
