#include "engine/media/Texture.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <stdexcept>

namespace engine {

namespace {
std::atomic<std::uint64_t> nextTextureUid{1};

std::uint8_t ToByte(float v)
{
    return static_cast<std::uint8_t>(std::lround(math::Clamp01(v) * 255.0f));
}
} // namespace

Color32 Color32::FromColor(Color c)
{
    return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
}

Texture::Texture(int width, int height, std::string name)
    : _width(width)
    , _height(height)
    , _name(std::move(name))
    , _uid(nextTextureUid++)
{
    if (width <= 0 || height <= 0)
        throw std::invalid_argument("texture size must be positive, got " + std::to_string(width) + "x"
                                    + std::to_string(height));
    _pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
}

std::shared_ptr<Texture> Texture::Create(int width, int height, std::string name)
{
    return std::make_shared<Texture>(width, height, std::move(name));
}

Color32 Texture::GetPixel32(int x, int y) const
{
    if (x < 0 || y < 0 || x >= _width || y >= _height)
        return {};
    return _pixels[static_cast<std::size_t>(y) * _width + x];
}

void Texture::SetPixel32(int x, int y, Color32 c)
{
    if (x < 0 || y < 0 || x >= _width || y >= _height)
        return;
    _pixels[static_cast<std::size_t>(y) * _width + x] = c;
    ++_version;
}

void Texture::SetPixels(std::span<const Color32> pixels)
{
    if (pixels.size() != _pixels.size())
        throw std::invalid_argument("texture \"" + _name + "\" needs " + std::to_string(_pixels.size())
                                    + " pixels, got " + std::to_string(pixels.size()));
    std::copy(pixels.begin(), pixels.end(), _pixels.begin());
    ++_version;
}

void Texture::Fill(Color32 c)
{
    std::fill(_pixels.begin(), _pixels.end(), c);
    ++_version;
}

} // namespace engine
