/*
 * Composes and filters premultiplied float images on the CPU, then hands the result to the engine
 * as a straight-alpha texture. Scaling works per axis: weighted source pixels are listed once for
 * each destination column and row, then applied in two passes through an intermediate image.
 * Colours stay premultiplied throughout, so plain weighted sums hold, and alpha is divided out
 * only when the texture is made.
 */
#include "uikit/Raster.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace uikit::raster {

using engine::Color;

Image::Image(int width, int height)
    : _width(width)
    , _height(height)
{
    // Checked before the casts below, where a negative size would wrap to a huge unsigned count.
    if (width <= 0 || height <= 0)
        throw std::invalid_argument("image size must be positive, got " + std::to_string(width) + "x"
                                    + std::to_string(height));
    _pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), Color::clear());
}

void Image::DrawOver(const Image& src, int x, int y)
{
    // Clips the loops to the overlap. A 4-wide source at x = -1 on a 10-wide image gives x0 = 0
    // and x1 = 3, so source columns 1 to 3 are read; with no overlap nothing is drawn.
    const int x0 = std::max(0, x), y0 = std::max(0, y);
    const int x1 = std::min(_width, x + src._width), y1 = std::min(_height, y + src._height);
    for (int dy = y0; dy < y1; ++dy)
        for (int dx = x0; dx < x1; ++dx) {
            const Color s = src.at(dx - x, dy - y);
            Color& d = at(dx, dy);
            // The source colour already carries its alpha, so only the destination is scaled:
            // alpha 0.25 over an opaque pixel gives 0.25 + 1 * 0.75 = 1.
            const float k = 1 - s.a;
            d = {s.r + d.r * k, s.g + d.g * k, s.b + d.b * k, s.a + d.a * k};
        }
}

std::shared_ptr<engine::Texture> Image::ToTexture(std::string name) const
{
    auto texture = engine::Texture::Create(_width, _height, std::move(name));
    std::vector<engine::Color32> out(_pixels.size());
    for (std::size_t i = 0; i < _pixels.size(); ++i) {
        const Color p = _pixels[i];
        const float a = engine::math::Clamp01(p.a);
        // Zero alpha is split off because it cannot be divided by. A premultiplied red of 0.25 at
        // alpha 0.5 becomes straight red 0.5.
        out[i] = a <= 0 ? engine::Color32{} : engine::Color32::FromColor({p.r / a, p.g / a, p.b / a, a});
    }
    texture->SetPixels(out);
    return texture;
}

namespace {

struct Tap {
    int index;
    float weight;
};

// For each destination pixel along one axis, the source pixels it takes and their weights.
// The source [0, srcSize) maps onto [offset, offset + length) of the destination.
std::vector<std::vector<Tap>> Weights(int srcSize, int dstSize, float offset, float length)
{
    std::vector<std::vector<Tap>> taps(static_cast<std::size_t>(dstSize));
    // Empty lists come out as transparent pixels; returning here also keeps the divisor `scale`
    // above zero.
    if (length <= 0)
        return taps;
    const float scale = length / static_cast<float>(srcSize); // destination pixels per source pixel
    for (int d = 0; d < dstSize; ++d) {
        auto& out = taps[static_cast<std::size_t>(d)];
        // Four source pixels onto two at offset 0 give scale 0.5; destination pixel 0 then spans 0
        // to 2 and takes source pixels 0 and 1 at weight 0.5 each.
        if (scale <= 1) {
            // Area: the source span under this destination pixel, partly covered pixels in part.
            const float a = (static_cast<float>(d) - offset) / scale;
            const float b = (static_cast<float>(d) + 1 - offset) / scale;
            const int first = std::max(0, static_cast<int>(std::floor(a)));
            const int last = std::min(srcSize - 1, static_cast<int>(std::ceil(b)) - 1);
            for (int s = first; s <= last; ++s) {
                const float overlap = std::min(b, static_cast<float>(s + 1)) - std::max(a, static_cast<float>(s));
                // Divided by the whole span, not the part inside the source, so a pixel half
                // outside the placement has weights summing to 0.5 and fades.
                if (overlap > 0)
                    out.push_back({s, overlap / (b - a)});
            }
        } else {
            // Bilinear between the nearest source centres, clamped at the edges; a destination
            // pixel only partly inside the placement takes that part.
            const float cover = std::min(static_cast<float>(d + 1), offset + length)
                - std::max(static_cast<float>(d), offset);
            if (cover <= 0)
                continue;
            // Pixel centres sit at +0.5 on both sides. Two source pixels onto four give scale 2:
            // destination pixel 1 lands at 0.25 and mixes them 0.75 to 0.25, while pixel 0 lands
            // at -0.25 and clamps to 0.
            const float c = std::clamp((static_cast<float>(d) + 0.5f - offset) / scale - 0.5f, 0.0f,
                                       static_cast<float>(srcSize - 1));
            const int s0 = static_cast<int>(std::floor(c));
            const int s1 = std::min(srcSize - 1, s0 + 1);
            const float t = c - static_cast<float>(s0);
            const float k = std::min(1.0f, cover);
            out.push_back({s0, (1 - t) * k});
            if (s1 != s0 && t > 0)
                out.push_back({s1, t * k});
        }
    }
    return taps;
}

} // namespace

Image Resample(const Image& src, int width, int height, engine::Rect placement)
{
    // The row taps index source rows, and stay valid in the second pass because the intermediate
    // image keeps the source's height.
    const auto wx = Weights(src.width(), width, placement.x, placement.width);
    const auto wy = Weights(src.height(), height, placement.y, placement.height);

    // Horizontal pass into src.height() × width, then vertical.
    Image horizontal(width, src.height());
    for (int y = 0; y < src.height(); ++y)
        for (int x = 0; x < width; ++x) {
            Color acc = Color::clear();
            for (const Tap& t : wx[static_cast<std::size_t>(x)]) {
                const Color s = src.at(t.index, y);
                acc = {acc.r + s.r * t.weight, acc.g + s.g * t.weight, acc.b + s.b * t.weight, acc.a + s.a * t.weight};
            }
            horizontal.at(x, y) = acc;
        }
    Image out(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            Color acc = Color::clear();
            for (const Tap& t : wy[static_cast<std::size_t>(y)]) {
                const Color s = horizontal.at(x, t.index);
                acc = {acc.r + s.r * t.weight, acc.g + s.g * t.weight, acc.b + s.b * t.weight, acc.a + s.a * t.weight};
            }
            out.at(x, y) = acc;
        }
    return out;
}

} // namespace uikit::raster
