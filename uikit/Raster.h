#pragma once
// Float RGBA images with premultiplied alpha, where drawn and rasterised art is composed and
// filtered before it becomes an engine texture (which stores straight alpha). Premultiplied
// colour is what makes scaling and compositing free of dark fringes at soft edges.

#include "engine/core/Math.h"
#include "engine/media/Texture.h"

#include <memory>
#include <string>
#include <vector>

namespace uikit::raster {

class Image {
public:
    // Transparent; width and height must be positive.
    Image(int width, int height);

    int width() const { return _width; }
    int height() const { return _height; }
    // Premultiplied; (0, 0) is the top-left pixel. Callers keep x and y in range.
    engine::Color& at(int x, int y) { return _pixels[static_cast<std::size_t>(y) * _width + x]; }
    const engine::Color& at(int x, int y) const { return _pixels[static_cast<std::size_t>(y) * _width + x]; }

    // Draws `src` over this image with its top-left corner at (x, y); parts outside are cut.
    void DrawOver(const Image& src, int x, int y);

    // Straight alpha, rounded to bytes.
    std::shared_ptr<engine::Texture> ToTexture(std::string name) const;

    // Straight colour to premultiplied.
    static engine::Color Premultiply(engine::Color c) { return {c.r * c.a, c.g * c.a, c.b * c.a, c.a}; }

private:
    int _width;
    int _height;
    std::vector<engine::Color> _pixels;
};

// Scales `src` into a new width × height image so that it fills `placement` (in destination
// pixels, fractional edges allowed). Shrinking averages the covered source area; enlarging
// interpolates bilinearly. Pixels outside the placement stay transparent.
Image Resample(const Image& src, int width, int height, engine::Rect placement);

} // namespace uikit::raster
