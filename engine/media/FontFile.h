#pragma once
// A font file opened with FreeType: glyph lookup, the ligatures that turn emoji sequences
// (flags, keycaps, joined people) into one glyph, and colour bitmap glyphs. Files are opened
// once per path and thread, and shared by everything that draws text on that thread; a font
// file is used by the thread that opened it.

#include "engine/core/Math.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

// Strict UTF-8; throws std::invalid_argument on a malformed sequence.
std::u32string DecodeUtf8(std::string_view text);
// "U+1F352".
std::string CodepointName(char32_t c);

// Throws std::runtime_error with the font path when FreeType reports an error.
void CheckFreeType(FT_Error error, const std::string& what, const std::string& path);

class FontFile {
public:
    // The font at `path`, opened on first use. Throws std::runtime_error naming the path
    // when the file is missing or not a font.
    static std::shared_ptr<FontFile> Open(const std::string& path);
    ~FontFile();
    FontFile(const FontFile&) = delete;
    FontFile& operator=(const FontFile&) = delete;

    FT_Face face() const { return _face; }
    const std::string& path() const { return _path; }

    // 0 when the font has no glyph for it.
    unsigned GlyphIndex(char32_t c) const;
    // Applies the font's ligature substitutions in lookup order, longest match first.
    std::vector<unsigned> Ligate(std::vector<unsigned> glyphs) const;

    // For fonts with bitmap strikes: selects the largest one and returns its pixels per em.
    int SelectLargestStrike();

    // A glyph of the current size as a premultiplied image, with its bearing (left, top above
    // the baseline) and advance in pixels. Colour glyphs keep their colours; outlines are white.
    struct Bitmap {
        int width = 0;
        int height = 0;
        int left = 0;
        int top = 0;
        float advance = 0;
        std::vector<Color> pixels; // rows top first
        bool empty() const { return pixels.empty(); }
    };
    Bitmap RenderColorGlyph(unsigned glyph) const;

private:
    FontFile(std::string path, FT_Face face);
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

// The FreeType library every font file is opened with.
FT_Library FreeTypeLibrary();

} // namespace engine
