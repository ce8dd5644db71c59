/*
 * Hands out one font wrapper per path and thread, and copies the engine's colour glyph bitmaps
 * into Raster images for the art tools.
 */
#include "content/tools/FreeTypeFont.h"

#include <map>

namespace content {

std::shared_ptr<FreeTypeFont> FreeTypeFont::Open(const std::string& path)
{
    // Each thread's own, over its own faces (engine/media/FontFile.h).
    thread_local std::map<std::string, std::shared_ptr<FreeTypeFont>> cache;
    if (auto it = cache.find(path); it != cache.end())
        return it->second;
    // The constructor is private, so make_shared cannot be used. If opening throws, nothing is
    // cached and the next call tries again.
    std::shared_ptr<FreeTypeFont> font(new FreeTypeFont(engine::FontFile::Open(path)));
    cache.emplace(path, font);
    return font;
}

FreeTypeFont::Bitmap FreeTypeFont::RenderColorGlyph(unsigned glyph) const
{
    const engine::FontFile::Bitmap bm = _file->RenderColorGlyph(glyph);
    Bitmap out;
    out.left = bm.left;
    out.top = bm.top;
    out.advance = bm.advance;
    // A blank glyph still carries its bearing and advance, with the default 1 × 1 image.
    if (bm.empty())
        return out;
    out.empty = false;
    out.image = uikit::raster::Image(bm.width, bm.height);
    for (int y = 0; y < bm.height; ++y)
        for (int x = 0; x < bm.width; ++x)
            out.image.at(x, y) = bm.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(bm.width) + static_cast<std::size_t>(x)];
    return out;
}

} // namespace content
