#pragma once
// Reads a PNG file back as RGBA rows, top row first, to check what a share saved.

#include <png.h>

#include <cstdint>
#include <string>
#include <vector>

struct PngPicture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba; // top row first
    std::string error;

    // (x, y) counted from the top-left corner.
    std::uint32_t At(int x, int y) const
    {
        const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 4;
        return std::uint32_t(rgba[i]) << 24 | std::uint32_t(rgba[i + 1]) << 16 | std::uint32_t(rgba[i + 2]) << 8 | rgba[i + 3];
    }
};

inline PngPicture ReadPng(const std::string& path)
{
    PngPicture picture;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) {
        picture.error = image.message;
        return picture;
    }
    image.format = PNG_FORMAT_RGBA;
    picture.width = static_cast<int>(image.width);
    picture.height = static_cast<int>(image.height);
    picture.rgba.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, picture.rgba.data(), 0, nullptr)) {
        picture.error = image.message;
        picture.rgba.clear();
    }
    return picture;
}
