#pragma once
// The content tools' view of a font file (engine/media/FontFile.h): the same faces the engine's
// text uses, with glyphs handed out as Raster images. Only the content tools include this. Like
// the font files, opened once per path and thread: art may be drawn on several threads at once.

#include "uikit/Raster.h"
#include "engine/media/FontFile.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace content {

using engine::CheckFreeType;
using engine::CodepointName;
using engine::DecodeUtf8;

class FreeTypeFont {
public:
    // The font at `path`, opened on first use. Throws std::runtime_error naming the path
    // when the file is missing or not a font.
    static std::shared_ptr<FreeTypeFont> Open(const std::string& path);

    FT_Face face() const { return _file->face(); }
    const std::string& path() const { return _file->path(); }

    // 0 when the font has no glyph for it.
    unsigned GlyphIndex(char32_t c) const { return _file->GlyphIndex(c); }
    // Applies the font's ligature substitutions in lookup order, longest match first.
    std::vector<unsigned> Ligate(std::vector<unsigned> glyphs) const { return _file->Ligate(std::move(glyphs)); }

    // For fonts with bitmap strikes: selects the largest one and returns its pixels per em.
    int SelectLargestStrike() { return _file->SelectLargestStrike(); }
    // A colour glyph of the selected strike as a premultiplied image, with its bearing
    // (left, top above the baseline) and advance in strike pixels.
    struct Bitmap {
        uikit::raster::Image image{1, 1};
        int left = 0;
        int top = 0;
        float advance = 0;
        bool empty = true;
    };
    Bitmap RenderColorGlyph(unsigned glyph) const;

private:
    explicit FreeTypeFont(std::shared_ptr<engine::FontFile> file) : _file(std::move(file)) { }

    std::shared_ptr<engine::FontFile> _file;
};

} // namespace content
