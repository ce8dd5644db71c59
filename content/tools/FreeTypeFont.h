#pragma once
// FreeType behind the emoji and text sprite makers: font files opened once per path, colour
// bitmap glyphs, and the ligatures that turn emoji sequences (flags, keycaps, joined people)
// into one glyph. Only the content tools include this; one thread at a time.

#include "content/tools/Raster.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace content {

// Strict UTF-8; throws std::invalid_argument on a malformed sequence.
std::u32string DecodeUtf8(std::string_view text);
// "U+1F352".
std::string CodepointName(char32_t c);

class FreeTypeFont {
public:
    // The font at `path`, opened on first use. Throws std::runtime_error naming the path
    // when the file is missing or not a font.
    static std::shared_ptr<FreeTypeFont> Open(const std::string& path);
    ~FreeTypeFont();
    FreeTypeFont(const FreeTypeFont&) = delete;
    FreeTypeFont& operator=(const FreeTypeFont&) = delete;

    FT_Face face() const { return _face; }
    const std::string& path() const { return _path; }

    // 0 when the font has no glyph for it.
    unsigned GlyphIndex(char32_t c) const;
    // Applies the font's ligature substitutions in lookup order, longest match first.
    std::vector<unsigned> Ligate(std::vector<unsigned> glyphs) const;

    // For fonts with bitmap strikes: selects the largest one and returns its pixels per em.
    int SelectLargestStrike();
    // A colour glyph of the selected strike as a premultiplied image, with its bearing
    // (left, top above the baseline) and advance in strike pixels.
    struct Bitmap {
        Image image{1, 1};
        int left = 0;
        int top = 0;
        float advance = 0;
        bool empty = true;
    };
    Bitmap RenderColorGlyph(unsigned glyph) const;

private:
    FreeTypeFont(std::string path, FT_Face face);
    void LoadLigatures();

    struct Ligature {
        std::vector<unsigned> components; // after the first glyph
        unsigned glyph;
    };
    // Per lookup: first glyph -> its ligatures in the font's order of preference.
    std::vector<std::unordered_map<unsigned, std::vector<Ligature>>> _lookups;

    std::string _path;
    FT_Face _face;
};

// Throws std::runtime_error with the font path when FreeType reports an error.
void CheckFreeType(FT_Error error, const std::string& what, const std::string& path);

} // namespace content
