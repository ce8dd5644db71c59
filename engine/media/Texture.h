#pragma once
// A CPU-side RGBA8 image. Pixel (0, 0) is the top-left corner and rows run downwards, as in
// image files and SDL surfaces. Colours are stored with straight (not premultiplied) alpha.
// Every change bumps `version`, so a renderer re-uploads only what changed; `uid` tells two
// textures apart even when one is freed and another takes its address.

#include "engine/core/Math.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace engine {

struct Color32 {
    std::uint8_t r = 0, g = 0, b = 0, a = 0;

    constexpr bool operator==(const Color32&) const = default;
    static Color32 FromColor(Color c);
    Color ToColor() const { return Color::FromBytes(r, g, b, a); }
};

class Texture {
public:
    // Transparent black; width and height must be positive.
    Texture(int width, int height, std::string name = {});

    static std::shared_ptr<Texture> Create(int width, int height, std::string name = {});

    int width() const { return _width; }
    int height() const { return _height; }
    Vector2 size() const { return {static_cast<float>(_width), static_cast<float>(_height)}; }
    const std::string& name() const { return _name; }
    void name(std::string value) { _name = std::move(value); }
    std::uint64_t uid() const { return _uid; }
    std::uint64_t version() const { return _version; }

    // Out-of-range coordinates read transparent black and ignore writes.
    Color32 GetPixel32(int x, int y) const;
    void SetPixel32(int x, int y, Color32 c);
    Color GetPixel(int x, int y) const { return GetPixel32(x, y).ToColor(); }
    void SetPixel(int x, int y, Color c) { SetPixel32(x, y, Color32::FromColor(c)); }

    // Row-major, width × height entries.
    std::span<const Color32> pixels() const { return _pixels; }
    void SetPixels(std::span<const Color32> pixels);
    void Fill(Color32 c);

private:
    int _width;
    int _height;
    std::string _name;
    std::uint64_t _uid;
    std::uint64_t _version = 1;
    std::vector<Color32> _pixels;
};

} // namespace engine
