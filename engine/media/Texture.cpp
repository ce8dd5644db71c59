/*
 * Holds RGBA pixels in one row-major array and moves them to and from PNG through libpng's
 * simplified API. LoadPng reads the file into memory under a size limit, checks the picture's
 * dimensions, and only then creates a texture and decodes straight into its array. Code that
 * writes pixels must also raise the version, because opaque() compares versions to decide whether
 * its cached answer still holds.
 */
#include "engine/media/Texture.h"

#include <png.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <stdexcept>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {

namespace {
// Atomic, so textures constructed on different threads still get different numbers. Counting
// starts at 1.
std::atomic<std::uint64_t> nextTextureUid{1};

std::uint8_t ToByte(float v)
{
    // Clamping comes first so that the rounded value fits a byte. Halves round up: 0.5 becomes
    // 127.5 and then 128.
    return static_cast<std::uint8_t>(std::lround(math::Clamp01(v) * 255.0f));
}
// The whole of a regular file of at most `limit` bytes; false with `error` set otherwise.
bool ReadRegularFile(const std::string& path, std::size_t limit, std::vector<unsigned char>& bytes, std::string& error)
{
    // Non-blocking, so that a pipe or device put in the file's place cannot hang the open.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        error = "cannot open " + path + ": " + std::strerror(errno);
        return false;
    }
    // Inspects the open descriptor, not the path, so the checks and the read concern the same file
    // even if the path is replaced in between.
    struct stat st {};
    bool ok = ::fstat(fd, &st) == 0;
    if (!ok)
        error = "cannot inspect " + path + ": " + std::strerror(errno);
    else if (!S_ISREG(st.st_mode))
        error = path + " is not a regular file", ok = false;
    else if (static_cast<std::uint64_t>(st.st_size) > limit)
        error = path + " is larger than " + std::to_string(limit) + " bytes", ok = false;
    if (ok) {
        // One byte more than the size, to notice a file that grew meanwhile.
        bytes.resize(static_cast<std::size_t>(st.st_size) + 1);
        std::size_t got = 0;
        // read may deliver less than was asked for, so it repeats until the buffer is full or the
        // file ends. A signal that interrupts it is no failure.
        while (got < bytes.size()) {
            const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0) {
                error = "cannot read " + path + ": " + std::strerror(errno);
                ok = false;
                break;
            }
            if (n == 0)
                break;
            got += static_cast<std::size_t>(n);
        }
        // The size check above saw an earlier state of the file. For a file that was exactly at
        // the limit, the spare byte lets got exceed it.
        if (ok && got > limit) {
            error = path + " is larger than " + std::to_string(limit) + " bytes";
            ok = false;
        }
        // Cuts off the spare byte, and more if the file shrank while it was read.
        bytes.resize(got);
    }
    ::close(fd);
    return ok;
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
    // Checked before the multiplication below, where a negative side would convert to a huge
    // unsigned number.
    if (width <= 0 || height <= 0)
        throw std::invalid_argument("texture size must be positive, got " + std::to_string(width) + "x"
                                    + std::to_string(height));
    // Both sides are widened before multiplying, so the product is not computed in int. New
    // elements are zero in all four channels.
    _pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
}

std::shared_ptr<Texture> Texture::Create(int width, int height, std::string name)
{
    return std::make_shared<Texture>(width, height, std::move(name));
}

std::shared_ptr<Texture> Texture::LoadPng(const std::string& path, std::string& error, std::string name)
{
    std::vector<unsigned char> bytes;
    if (!ReadRegularFile(path, MaxPngFileBytes, bytes, error))
        return nullptr;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
        error = path + " is not a PNG picture: " + image.message;
        return nullptr;
    }
    // The header alone decides here, before memory is reserved: a small file can declare a huge
    // picture. At the limit, 8192 x 8192 pixels of 4 bytes take 256 MiB.
    if (image.width == 0 || image.height == 0 || image.width > MaxPngSide || image.height > MaxPngSide) {
        error = path + " is " + std::to_string(image.width) + "x" + std::to_string(image.height)
              + " pixels, more than " + std::to_string(MaxPngSide) + " a side";
        // Leaving between begin and finish must release what libpng allocated for the read.
        png_image_free(&image);
        return nullptr;
    }
    // Set after the begin call, which fills in the file's own format; libpng then converts to RGBA
    // whatever the file holds.
    image.format = PNG_FORMAT_RGBA;
    auto texture = Create(static_cast<int>(image.width), static_cast<int>(image.height), std::move(name));
    static_assert(sizeof(Color32) == 4, "RGBA, one byte a channel");
    // A row stride of 0 means tightly packed rows, which matches the layout of _pixels.
    if (!png_image_finish_read(&image, nullptr, texture->_pixels.data(), 0, nullptr)) {
        error = path + " is a damaged PNG picture: " + image.message;
        png_image_free(&image);
        return nullptr;
    }
    // The decoder wrote to the array directly, past the methods that count changes.
    ++texture->_version;
    return texture;
}

std::vector<unsigned char> Texture::EncodePng(std::string& error) const
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(_width);
    image.height = static_cast<png_uint_32>(_height);
    image.format = PNG_FORMAT_RGBA;
    image.flags = PNG_IMAGE_FLAG_FAST;
    // Encoded once into room for the worst case.
    png_alloc_size_t size = PNG_IMAGE_PNG_SIZE_MAX(image);
    std::vector<unsigned char> bytes(size);
    // size goes in as the room available and comes back as the bytes written, which the resize
    // below relies on.
    if (!png_image_write_to_memory(&image, bytes.data(), &size, 0, _pixels.data(), 0, nullptr)) {
        error = std::string("cannot encode the picture: ") + image.message;
        return {};
    }
    bytes.resize(size);
    return bytes;
}

bool Texture::opaque() const
{
    // _opaqueVersion starts at 0 and _version at 1, so the first call always scans. Even this
    // const method writes to the object when the cache is stale.
    if (_opaqueVersion != _version) {
        _opaque = std::all_of(_pixels.begin(), _pixels.end(), [](Color32 p) { return p.a == 255; });
        _opaqueVersion = _version;
    }
    return _opaque;
}

Color32 Texture::GetPixel32(int x, int y) const
{
    if (x < 0 || y < 0 || x >= _width || y >= _height)
        return {};
    // Rows lie one after another: in a texture 4 wide, pixel (1, 2) is element 2 * 4 + 1 = 9.
    return _pixels[static_cast<std::size_t>(y) * _width + x];
}

void Texture::SetPixel32(int x, int y, Color32 c)
{
    // An ignored write leaves the version alone, so it causes no new upload.
    if (x < 0 || y < 0 || x >= _width || y >= _height)
        return;
    _pixels[static_cast<std::size_t>(y) * _width + x] = c;
    ++_version;
}

void Texture::SetPixels(std::span<const Color32> pixels)
{
    // Checked before copying, so a wrong count leaves the picture and its version unchanged.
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
