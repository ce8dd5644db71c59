/*
 * Opens the emoji font ready for drawing and maps a run of codepoints to glyph indices, which the
 * font's ligatures then join where they can.
 */
#include "content/tools/EmojiGlyphs.h"

#include <stdexcept>

namespace content {

std::shared_ptr<FreeTypeFont> OpenEmojiFont(const std::string& path)
{
    auto font = FreeTypeFont::Open(path);
    font->SelectLargestStrike();
    return font;
}

bool IsEmojiModifier(char32_t c)
{
    return c == 0xFE0E || c == 0xFE0F || c == 0x200D || c == 0x20E3 || (c >= 0x1F3FB && c <= 0x1F3FF)
        || (c >= 0xE0020 && c <= 0xE007F);
}

std::vector<unsigned> EmojiGlyphs(const FreeTypeFont& font, std::u32string_view run, std::string_view context)
{
    std::vector<unsigned> glyphs;
    for (char32_t c : run) {
        // Skipped before the lookup, since a glyph index of 0 below is an error.
        if (c == 0xFE0E || c == 0xFE0F) // the font has no glyph for them, and needs none
            continue;
        const unsigned g = font.GlyphIndex(c);
        if (g == 0)
            throw std::invalid_argument("font " + font.path() + " has no glyph for " + CodepointName(c) + " in \""
                                        + std::string(context) + "\"");
        glyphs.push_back(g);
    }
    // The joiner and other modifiers are still in the list, because ligatures can only match
    // sequences that contain them.
    return font.Ligate(std::move(glyphs));
}

} // namespace content
