/*
 * Paints shapes pixel by pixel into a raster image of premultiplied colours and wraps the result
 * as a sprite. Outlined shapes work out a signed distance at each pixel centre, turn it into a
 * coverage from 0 to 1 and scale the colour by that; gradients turn the pixel's position into a
 * blend factor instead. A width or height that is not positive throws before an image is made.
 * Circle goes through the rounded rectangle, so it shares that check and the border handling.
 */
#include "uikit/DrawnSprite.h"

#include "uikit/Raster.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace uikit {

using engine::Color;

using raster::Image;

namespace {

void CheckSize(int width, int height, const std::string& name)
{
    if (width <= 0 || height <= 0)
        throw std::invalid_argument("drawn sprite \"" + name + "\" needs a positive size, got " + std::to_string(width)
                                    + "x" + std::to_string(height));
}

// Blends in premultiplied space, so a gradient to a clear colour does not darken.
Color Mix(Color a, Color b, float t)
{
    // The result stays premultiplied and can go straight into the image. Halfway from opaque white
    // to a colour with alpha 0, all four channels are 0.5. The clamp lets callers pass a factor
    // beyond 1 and get the end colour.
    return Color::Lerp(Image::Premultiply(a), Image::Premultiply(b), engine::math::Clamp01(t));
}

// Alpha shrinks along with the colour channels, as premultiplied colours need; scaling alpha alone
// would leave edge pixels too bright.
Color Scaled(Color premultiplied, float k)
{
    return {premultiplied.r * k, premultiplied.g * k, premultiplied.b * k, premultiplied.a * k};
}

// How much of a pixel lies inside, from the signed distance of its centre (negative inside).
float Coverage(float distance) { return engine::math::Clamp01(0.5f - distance); }

// Signed distance to a rounded rectangle centred at the origin with half size (hx, hy).
float RoundedRectDistance(float px, float py, float hx, float hy, float r)
{
    // Measures from the centre of the nearest corner's arc. With half size (50, 30) and r = 10,
    // the middle gives q = (-40, -20) and a distance of -30, the way to the nearest side; the
    // square corner (50, 30) gives q = (10, 10) and about 4.1, outside the arc.
    const float qx = std::fabs(px) - (hx - r), qy = std::fabs(py) - (hy - r);
    const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
    return outside + std::min(std::max(qx, qy), 0.0f) - r;
}

std::shared_ptr<engine::Sprite> ToSprite(const Image& image, std::string name, engine::SpriteBorder border = {})
{
    auto sprite = engine::Sprite::Create(image.ToTexture(name), border);
    // The name is moved only here because the texture above needed it too.
    sprite->name(std::move(name));
    return sprite;
}

} // namespace

std::shared_ptr<engine::Sprite> DrawnSprite::RoundedRect(int width, int height, float radius, Fill fill,
                                                         float borderWidth, Color borderColor, std::string name)
{
    CheckSize(width, height, name);
    const float hx = static_cast<float>(width) / 2, hy = static_cast<float>(height) / 2;
    // A larger radius would put the arc centres past the middle of the shape. The size check above
    // keeps the upper limit positive, so the clamp's bounds are in order.
    const float r = std::clamp(radius, 0.0f, std::min(hx, hy));
    const float bw = std::max(0.0f, borderWidth);
    const Color border = Image::Premultiply(borderColor);
    Image image(width, height);
    for (int y = 0; y < height; ++y) {
        const Color inside = Mix(fill.top, fill.bottom, (static_cast<float>(y) + 0.5f) / static_cast<float>(height));
        for (int x = 0; x < width; ++x) {
            const float d = RoundedRectDistance(static_cast<float>(x) + 0.5f - hx, static_cast<float>(y) + 0.5f - hy, hx, hy, r);
            const float outer = Coverage(d);
            // The fill's edge is the outline moved inwards by the border width, and the border
            // takes what remains of the outer coverage. The two shares add up to that coverage, so
            // no seam shows between them: with a width of 2, a pixel at d = -2 is half fill and
            // half border. Without a border both coverages are equal and the border adds nothing.
            const float inner = bw > 0 ? Coverage(d + bw) : outer;
            const Color f = Scaled(inside, inner), b = Scaled(border, outer - inner);
            image.at(x, y) = {f.r + b.r, f.g + b.g, f.b + b.b, f.a + b.a};
        }
    }
    // Slices keep the rounded corners (and the border) out of the stretched middle.
    const float slice = std::ceil(std::max(r, bw)) + 1;
    // Capped at half the size so that opposite slices cannot overlap. Radius 12 on a 40 pixel side
    // gives a slice of 13; radius 10 on a 20 pixel side would give 11 and is cut to 10.
    const float sx = std::min(slice, std::floor(hx)), sy = std::min(slice, std::floor(hy));
    return ToSprite(image, std::move(name), {sx, sy, sx, sy});
}

std::shared_ptr<engine::Sprite> DrawnSprite::Circle(int diameter, Fill fill, float borderWidth, Color borderColor,
                                                    std::string name)
{
    // Passes a copy of the name, which is still needed for the second sprite made from the same
    // texture.
    auto sprite = RoundedRect(diameter, diameter, static_cast<float>(diameter) / 2, fill, borderWidth, borderColor, name);
    // A circle is not meant to be sliced.
    auto whole = engine::Sprite::Create(sprite->texture());
    whole->name(std::move(name));
    return whole;
}

std::shared_ptr<engine::Sprite> DrawnSprite::Ring(int diameter, float thickness, Color color, std::string name)
{
    CheckSize(diameter, diameter, name);
    const float radius = static_cast<float>(diameter) / 2;
    // At the upper limit the band reaches the centre and the ring becomes a full disc.
    const float t = std::clamp(thickness, 0.0f, radius);
    const Color c = Image::Premultiply(color);
    Image image(diameter, diameter);
    for (int y = 0; y < diameter; ++y)
        for (int x = 0; x < diameter; ++x) {
            const float d = std::hypot(static_cast<float>(x) + 0.5f - radius, static_cast<float>(y) + 0.5f - radius);
            // Distance from the band's middle line, less half its thickness. For diameter 100 and
            // thickness 10 the middle line has radius 45, so the value is -5 there and 0 at radii
            // 40 and 50.
            const float band = std::fabs(d - (radius - t / 2)) - t / 2;
            image.at(x, y) = Scaled(c, Coverage(band));
        }
    return ToSprite(image, std::move(name));
}

namespace {

// The distance from p to the segment a-b.
float SegmentDistance(engine::Vector2 p, engine::Vector2 a, engine::Vector2 b)
{
    const float dx = b.x - a.x, dy = b.y - a.y;
    // Projects p onto the line and clamps to the ends, which is what rounds the stroke's tips. The
    // two points must differ, or this divides by zero.
    const float t = engine::math::Clamp01(((p.x - a.x) * dx + (p.y - a.y) * dy) / (dx * dx + dy * dy));
    return std::hypot(p.x - a.x - t * dx, p.y - a.y - t * dy);
}

} // namespace

std::shared_ptr<engine::Sprite> DrawnSprite::Tick(int size, float thickness, Color color, std::string name)
{
    CheckSize(size, size, name);
    const float s = static_cast<float>(size);
    // Rows run down the image.
    const engine::Vector2 a{0.18f * s, 0.52f * s}, b{0.41f * s, 0.75f * s}, c{0.82f * s, 0.27f * s};
    const float half = std::max(thickness, 1.0f) / 2;
    const Color premultiplied = Image::Premultiply(color);
    Image image(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const engine::Vector2 p{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
            // Taking the nearer stroke joins both into one shape, so the bend at b is not painted
            // twice.
            const float d = std::min(SegmentDistance(p, a, b), SegmentDistance(p, b, c)) - half;
            image.at(x, y) = Scaled(premultiplied, Coverage(d));
        }
    return ToSprite(image, std::move(name));
}

std::shared_ptr<engine::Sprite> DrawnSprite::LinearGradient(int width, int height, Color start, Color end,
                                                            GradientDirection direction, std::string name)
{
    CheckSize(width, height, name);
    Image image(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const float t = direction == GradientDirection::TopToBottom
                ? (static_cast<float>(y) + 0.5f) / static_cast<float>(height)
                : (static_cast<float>(x) + 0.5f) / static_cast<float>(width);
            image.at(x, y) = Mix(start, end, t);
        }
    return ToSprite(image, std::move(name));
}

std::shared_ptr<engine::Sprite> DrawnSprite::RadialGradient(int width, int height, Color centre, Color edge,
                                                            std::string name)
{
    CheckSize(width, height, name);
    const float hx = static_cast<float>(width) / 2, hy = static_cast<float>(height) / 2;
    Image image(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Dividing by the half sizes turns the ellipse into a unit circle: t is about 1 at the
            // middle of each side and about 1.41 in the corners, where Mix holds it at the edge
            // colour.
            const float t = std::hypot((static_cast<float>(x) + 0.5f - hx) / hx, (static_cast<float>(y) + 0.5f - hy) / hy);
            image.at(x, y) = Mix(centre, edge, t);
        }
    return ToSprite(image, std::move(name));
}

} // namespace uikit
