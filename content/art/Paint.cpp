/*
 * Paints shapes pixel by pixel: a signed distance is sampled at the pixel's centre, turned into a
 * coverage or a glow strength, and the premultiplied colour scaled by it is blended over what the
 * image holds. Three of the four shape makers give their Distance a box, which Distance::Near
 * turns into the range of pixels the painting loops visit. Place puts whole images through the
 * same blend. Layers build up in call order, and ToSprite turns the finished image into a sprite.
 */
#include "content/art/Paint.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace content::paint {

using engine::Color;

namespace {

// Anti-aliasing over one pixel across the edge: distance -0.5 gives 1, 0 gives 0.5, and 0.5 or
// more gives 0.
float Coverage(float distance) { return engine::math::Clamp01(0.5f - distance); }

// Source-over for premultiplied colours: half-covered white (0.5 in all four) over opaque black
// gives 0.5 grey with alpha 1.
void Blend(Color& d, Color s)
{
    const float k = 1 - s.a;
    d = {s.r + d.r * k, s.g + d.g * k, s.b + d.b * k, s.a + d.a * k};
}

// Alpha is scaled with the colour, which keeps the result premultiplied.
Color Scaled(Color c, float k) { return {c.r * k, c.g * k, c.b * k, c.a * k}; }

// Projects p onto the segment and clamps to its ends, which gives strokes their round caps. A
// segment of no length counts as the point a, avoiding a division by zero.
float SegmentDistance(engine::Vector2 p, engine::Vector2 a, engine::Vector2 b)
{
    const engine::Vector2 ab = b - a, ap = p - a;
    const float len2 = ab.x * ab.x + ab.y * ab.y;
    const float t = len2 > 0 ? std::clamp((ap.x * ab.x + ap.y * ab.y) / len2, 0.0f, 1.0f) : 0.0f;
    const engine::Vector2 q{a.x + ab.x * t - p.x, a.y + ab.y * t - p.y};
    return std::sqrt(q.x * q.x + q.y * q.y);
}

// Outside the box by more than a pixel or two a shape's distance is well past what it paints
// (its edge's half pixel of anti-aliasing), rounding included.
constexpr float Slack = 2;

engine::Rect Box(float x0, float y0, float x1, float y1) { return {x0, y0, x1 - x0, y1 - y0}; }

} // namespace

// The range is clamped to the image, so callers can index its pixels without further checks.
// Circle(50, 50, 10) with margin 0 has a box from 40 to 60, widened by Slack to 38 to 62, which
// gives columns 37 up to but not including 63.
Distance::Span Distance::Near(const Image& image, float margin) const
{
    const int w = image.width(), h = image.height();
    if (!_bounded)
        return {0, w, 0, h};
    const float m = margin + Slack;
    // A pixel's centre is at (x + 0.5, y + 0.5).
    const auto first = [](float edge, int size) { return std::clamp(static_cast<int>(std::floor(edge - 0.5f)), 0, size); };
    const auto last = [](float edge, int size) { return std::clamp(static_cast<int>(std::ceil(edge + 0.5f)), 0, size); };
    return {first(_bounds.xMin() - m, w), last(_bounds.xMax() + m, w), first(_bounds.yMin() - m, h),
            last(_bounds.yMax() + m, h)};
}

// Measures from an inner box shrunk by the corner radius, then takes the radius off again. At the
// middle of the right edge qx is r and qy is not positive, so the result is r - r = 0. The radius
// is limited to the shorter half side.
Distance RoundedRect(float cx, float cy, float hx, float hy, float radius)
{
    const float r = std::clamp(radius, 0.0f, std::min(hx, hy));
    return {[=](float x, float y) {
                const float qx = std::fabs(x - cx) - (hx - r), qy = std::fabs(y - cy) - (hy - r);
                return std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - r;
            },
            Box(cx - std::fabs(hx), cy - std::fabs(hy), cx + std::fabs(hx), cy + std::fabs(hy))};
}

Distance Circle(float cx, float cy, float radius)
{
    // Only the box uses the clamped radius, so that a negative one can't turn it inside out.
    const float r = std::max(radius, 0.0f);
    return {[=](float x, float y) { return std::hypot(x - cx, y - cy) - radius; }, Box(cx - r, cy - r, cx + r, cy + r)};
}

Distance Stroke(const std::vector<engine::Vector2>& points, float width)
{
    // The box grows by half the width, as the line reaches that far beyond its points.
    const float half = std::max(width / 2, 0.0f);
    engine::Rect box = Box(0, 0, 0, 0);
    if (!points.empty()) {
        float x0 = points[0].x, y0 = points[0].y, x1 = x0, y1 = y0;
        for (const engine::Vector2& p : points) {
            x0 = std::min(x0, p.x), y0 = std::min(y0, p.y);
            x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
        }
        box = Box(x0 - half, y0 - half, x1 + half, y1 + half);
    }
    return {[points, half = width / 2](float x, float y) {
                // With fewer than two points there is no segment, so the distance stays huge and
                // nothing is painted.
                float best = 1e9f;
                for (std::size_t i = 0; i + 1 < points.size(); ++i)
                    best = std::min(best, SegmentDistance({x, y}, points[i], points[i + 1]));
                return best - half;
            },
            box};
}

Distance Star(float cx, float cy, float r, float innerRatio)
{
    // The star as a polygon; the distance is signed by an even-odd inside test.
    std::vector<engine::Vector2> corners;
    // Corners are 36 degrees apart and alternate between outer and inner radius. The first is at
    // -90 degrees, which points up because y runs downwards. The shape is returned without a box,
    // so painting it visits the whole image.
    for (int i = 0; i < 10; ++i) {
        const float angle = -std::numbers::pi_v<float> / 2 + static_cast<float>(i) * std::numbers::pi_v<float> / 5;
        const float radius = (i % 2 == 0) ? r : r * innerRatio;
        corners.push_back({cx + radius * std::cos(angle), cy + radius * std::sin(angle)});
    }
    return [corners](float x, float y) {
        float best = 1e9f;
        bool inside = false;
        // j trails i by one and starts at the last corner, which closes the outline.
        for (std::size_t i = 0, j = corners.size() - 1; i < corners.size(); j = i++) {
            const auto a = corners[i], b = corners[j];
            best = std::min(best, SegmentDistance({x, y}, a, b));
            // Counts the edges crossed by a ray running right from the point. The first test fails
            // for horizontal edges, so the division never meets a zero height.
            if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x)
                inside = !inside;
        }
        return inside ? -best : best;
    };
}

void FillShape(Image& image, const Distance& shape, Fill fill, float top, float bottom)
{
    // An empty or reversed range also means the whole image height.
    if (bottom <= top) {
        top = 0;
        bottom = static_cast<float>(image.height());
    }
    // Premultiplied before mixing, so a transparent end of the gradient doesn't bleed its colour
    // into the middle.
    const Color a = Image::Premultiply(fill.top), b = Image::Premultiply(fill.bottom);
    const Distance::Span span = shape.Near(image, 0);
    for (int y = span.y0; y < span.y1; ++y) {
        // Taken at the row's centre: with top 10 and bottom 20, row 14 gives 0.45. Rows outside
        // the range keep the nearer end's colour.
        const float t = engine::math::Clamp01((static_cast<float>(y) + 0.5f - top) / (bottom - top));
        const Color c = Color::Lerp(a, b, t);
        for (int x = span.x0; x < span.x1; ++x) {
            const float cover = Coverage(shape(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f));
            if (cover > 0)
                Blend(image.at(x, y), Scaled(c, cover));
        }
    }
}

void StrokeShape(Image& image, const Distance& shape, float width, Color color)
{
    const Color c = Image::Premultiply(color);
    const Distance::Span span = shape.Near(image, 0);
    for (int y = span.y0; y < span.y1; ++y)
        for (int x = span.x0; x < span.x1; ++x) {
            const float d = shape(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
            // The band is the overlap of the shape and the outside of the same shape shrunk by
            // width. With width 4, d = -2 is fully covered, while d = -6 gives Coverage(2) = 0.
            const float cover = std::min(Coverage(d), Coverage(-d - width));
            if (cover > 0)
                Blend(image.at(x, y), Scaled(c, cover));
        }
}

void Glow(Image& image, const Distance& shape, float radius, Color color, bool inside)
{
    const Color c = Image::Premultiply(color);
    // The light reaches radius beyond the edge, so the visited range must grow by as much.
    const Distance::Span span = shape.Near(image, std::max(radius, 0.0f));
    for (int y = span.y0; y < span.y1; ++y)
        for (int x = span.x0; x < span.x1; ++x) {
            float d = shape(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
            // With inside set, the light fades both ways from the edge; otherwise the shape's
            // interior is left untouched.
            if (inside)
                d = std::fabs(d);
            else if (d < 0)
                continue;
            const float t = 1 - d / radius;
            // Squared for a softer tail: halfway out the strength is 0.25, not 0.5.
            if (t > 0)
                Blend(image.at(x, y), Scaled(c, t * t));
        }
}

Image FromTexture(const engine::Texture& texture)
{
    Image out(texture.width(), texture.height());
    for (int y = 0; y < texture.height(); ++y)
        for (int x = 0; x < texture.width(); ++x)
            out.at(x, y) = Image::Premultiply(texture.GetPixel(x, y));
    return out;
}

void Place(Image& image, const Image& src, engine::Rect box, Color tint)
{
    // Resampled into a patch just covering the box, then composited.
    const int x0 = static_cast<int>(std::floor(box.xMin())), y0 = static_cast<int>(std::floor(box.yMin()));
    const int x1 = static_cast<int>(std::ceil(box.xMax())), y1 = static_cast<int>(std::ceil(box.yMax()));
    if (x1 <= x0 || y1 <= y0)
        return;
    // The box keeps its fraction inside the patch, so placement isn't rounded to whole pixels: x
    // from 10.25 to 30.25 gives a patch of 21 columns starting at 10, with the picture at 0.25.
    const Image scaled = Resample(src, x1 - x0, y1 - y0,
                                  {box.x - static_cast<float>(x0), box.y - static_cast<float>(y0), box.width, box.height});
    // Clipped to the image here, so the box may hang over its edges.
    for (int y = std::max(0, y0); y < std::min(image.height(), y1); ++y)
        for (int x = std::max(0, x0); x < std::min(image.width(), x1); ++x) {
            const Color s = scaled.at(x - x0, y - y0);
            // The tint is straight alpha, so its colour is multiplied by its own alpha to match
            // the premultiplied source.
            if (s.a > 0)
                Blend(image.at(x, y), {s.r * tint.r * tint.a, s.g * tint.g * tint.a, s.b * tint.b * tint.a, s.a * tint.a});
        }
}

// In premultiplied colour, white is where a channel equals alpha, so each channel moves towards
// alpha: 0.2 at alpha 0.5 with amount 0.5 becomes 0.35. Clear pixels stay clear.
void Brighten(Image& image, float amount)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            Color& p = image.at(x, y);
            p.r += (p.a - p.r) * amount;
            p.g += (p.a - p.g) * amount;
            p.b += (p.a - p.b) * amount;
        }
}

std::shared_ptr<engine::Sprite> ToSprite(const Image& image, std::string name, engine::SpriteBorder border)
{
    // The texture takes the name first; only then is it moved into the sprite.
    auto sprite = engine::Sprite::Create(image.ToTexture(name), border);
    sprite->name(std::move(name));
    return sprite;
}

} // namespace content::paint
