#pragma once
// The faces text is measured and drawn with, through FreeType: DejaVu Sans for letters (a face
// per style; other font files get a synthetic bold and slant) and Noto Color Emoji for code
// points DejaVu lacks or that ask for emoji presentation.
//
// Widths are unhinted advances and kerning scaled linearly with the size, so a line measured in
// UI units at one size and drawn in pixels at another keeps its proportions: the layout's line
// breaks and the drawn letters agree at any scale. Headless and in the window alike, labels are
// measured by this one set (Text.h). When DejaVu can not be opened, widths fall back to an
// estimate (0.6 em per code point, lines 1.2 em) and nothing is drawn; that is logged once.

#include "engine/core/Math.h"
#include "engine/media/Texture.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <vector>

namespace engine {

class FontFile;

class FontSet {
public:
    // The set every label uses; fonts are opened on first use.
    static FontSet& Shared();

    FontSet();
    ~FontSet();
    FontSet(const FontSet&) = delete;
    FontSet& operator=(const FontSet&) = delete;

    // `font` empty: DejaVu Sans in the style; else the path of a font file (a file that can not
    // be opened is logged once and DejaVu takes its place). Sizes are per em.
    float Width(std::string_view text, const std::string& font, float size, bool bold, bool italic);
    float LineHeight(const std::string& font, float size, bool bold, bool italic);

    struct LineImage {
        int width = 0;
        int height = 0;
        std::vector<Color32> pixels; // straight alpha, rows top first
    };
    // One line at `size` pixels per em in `ink`: ceil(Width()) x ceil(LineHeight()) pixels, the
    // baseline at the face's ascent. Emoji keep their colours unless `tintEmoji`. Empty for
    // empty text or when there is no font to draw with.
    LineImage Render(std::string_view text, const std::string& font, float size, bool bold, bool italic, Color32 ink,
                     bool tintEmoji = false);

    bool hasLetters();
    bool hasEmoji();

private:
    struct Face;
    struct Segment {
        bool emoji = false;
        std::vector<unsigned> glyphs; // glyph indices in the segment's face
    };
    struct EmojiGlyph;
    // An outline glyph's coverage at one size and quarter-pixel offset.
    struct Coverage {
        int left = 0, top = 0, width = 0, height = 0;
        std::vector<std::uint8_t> alpha;
    };
    const Coverage& GlyphCoverage(Face& face, unsigned glyph, float size, int quarter);

    Face* FaceFor(const std::string& font, bool bold, bool italic);
    Face* OpenFace(const std::string& path, bool syntheticBold, bool syntheticItalic);
    FontFile* Emoji();
    std::vector<Segment> Split(std::string_view text, Face& face);
    float Advance(Face& face, unsigned glyph);
    float Kerning(Face& face, unsigned left, unsigned right);
    float EmojiAdvance(unsigned glyph);
    const EmojiGlyph& EmojiBitmap(unsigned glyph);

    std::map<std::string, std::unique_ptr<Face>, std::less<>> _faces; // by path and synthetic style
    std::map<std::string, bool, std::less<>> _badFonts;                // told once
    std::shared_ptr<FontFile> _emoji;
    bool _emojiTried = false;
    bool _toldNoLetters = false;
    std::unordered_map<unsigned, float> _emojiAdvances; // strike pixels
    std::unordered_map<unsigned, std::unique_ptr<EmojiGlyph>> _emojiBitmaps;
    std::map<std::tuple<const Face*, unsigned, int, int>, Coverage> _coverage; // face, glyph, size in 1/64 px, quarter
};

} // namespace engine
