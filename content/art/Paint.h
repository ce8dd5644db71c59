#pragma once
// Small painting helpers over the premultiplied images of Raster.h, for art composed from
// several layers: shapes given by their signed distance, strokes along polylines, soft glows,
// and textures (emoji, text) placed scaled and tinted. Coordinates are pixels with (0, 0) at
// the top-left corner, y downwards, as in the image.

#include "uikit/DrawnSprite.h"
#include "uikit/Raster.h"

#include "engine/core/Math.h"
#include "engine/media/Sprite.h"
#include "engine/media/Texture.h"

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace content {
// Art is composed from the kit's drawn shapes on its premultiplied raster images.
using uikit::DrawnSprite;
using uikit::Fill;
using uikit::GradientDirection;
using uikit::raster::Image;
using uikit::raster::Resample;
} // namespace content

namespace content::paint {

// Negative inside, in pixels. A shape made by the functions below knows a box its every point
// lies in, so painting it visits only the pixels near that box; any other function of (x, y)
// is a shape that may reach everywhere.
class Distance {
public:
    // No shape: far from everything.
    Distance() : _at([](float, float) { return 1e9f; }) { }
    template <typename F>
        requires(!std::is_same_v<std::remove_cvref_t<F>, Distance> && std::is_invocable_r_v<float, const F&, float, float>)
    Distance(F at) : _at(std::move(at)) { }
    template <typename F> Distance(F at, engine::Rect bounds) : _at(std::move(at)), _bounds(bounds), _bounded(true) { }

    float operator()(float x, float y) const { return _at(x, y); }
    // The pixels of `image` whose centres lie within `margin` of the box: the columns
    // [x0, x1) and rows [y0, y1); the whole image for a shape without one.
    struct Span {
        int x0, x1, y0, y1;
    };
    Span Near(const Image& image, float margin) const;

private:
    std::function<float(float, float)> _at;
    engine::Rect _bounds{};
    bool _bounded = false;
};

Distance RoundedRect(float cx, float cy, float halfWidth, float halfHeight, float radius);
Distance Circle(float cx, float cy, float radius);
// A polyline of round-capped segments `width` wide.
Distance Stroke(const std::vector<engine::Vector2>& points, float width);
// A five-pointed star of outer radius `r`.
Distance Star(float cx, float cy, float r, float innerRatio = 0.45f);

// Fills the shape with a vertical gradient over [top, bottom] rows (the whole image when equal).
void FillShape(Image& image, const Distance& shape, Fill fill, float top = 0, float bottom = 0);
// A band `width` wide just inside the shape's edge.
void StrokeShape(Image& image, const Distance& shape, float width, engine::Color color);
// Light that fades from `color` at the shape's edge to nothing `radius` pixels out (and in
// when `inside`).
void Glow(Image& image, const Distance& shape, float radius, engine::Color color, bool inside = false);

// A texture (straight alpha) as a premultiplied image.
Image FromTexture(const engine::Texture& texture);
// Draws `src` scaled into the box (x, y, width, height), multiplied by `tint`.
void Place(Image& image, const Image& src, engine::Rect box, engine::Color tint = engine::Color::white());
// Multiplies every pixel's colour (not alpha) towards white by `amount` (0..1).
void Brighten(Image& image, float amount);

std::shared_ptr<engine::Sprite> ToSprite(const Image& image, std::string name, engine::SpriteBorder border = {});

} // namespace content::paint
