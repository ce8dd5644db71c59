#pragma once
// A CPU-side RGBA8 image. Pixel (0, 0) is the top-left corner and rows run downwards, as in
// image files and SDL surfaces. Colours are stored with straight (not premultiplied) alpha.
// Every change bumps `version`, so a renderer re-uploads only what changed; `uid` tells two
// textures apart even when one is freed and another takes its address.
//
// PNG files are read and written here (8-bit RGBA): art caches and screenshots keep their
// pictures in them.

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

    // Files larger than this, or pictures wider or taller than MaxPngSide, are refused.
    static constexpr std::size_t MaxPngFileBytes = 64u << 20;
    static constexpr int MaxPngSide = 8192;
    // Reads a PNG file; null with `error` set when the file is missing, not a regular file,
    // too large, or not a PNG picture. Never blocks on a pipe or device.
    static std::shared_ptr<Texture> LoadPng(const std::string& path, std::string& error, std::string name = {});
    // The picture as PNG bytes, compressed for speed rather than size; empty with `error`
    // set when it cannot be encoded.
    std::vector<unsigned char> EncodePng(std::string& error) const;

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

    // Every pixel has alpha 255: drawn with full tint alpha, it hides what is under it and
    // needs no blending. Worked out once per change of the pixels.
    bool opaque() const;

private:
    int _width;
    int _height;
    std::string _name;
    std::uint64_t _uid;
    std::uint64_t _version = 1;
    std::vector<Color32> _pixels;
    mutable std::uint64_t _opaqueVersion = 0; // the version `_opaque` was worked out for
    mutable bool _opaque = false;
};

} // namespace engine
