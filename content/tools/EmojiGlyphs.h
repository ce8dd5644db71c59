#pragma once
// Shared by the emoji and text sprite makers: emoji codepoints to the glyphs that draw them.

#include "content/tools/FreeTypeFont.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace content {

// The emoji font with its bitmap strike selected.
std::shared_ptr<FreeTypeFont> OpenEmojiFont(const std::string& path);

// Characters that only shape the emoji before them: presentation selectors, the joiner,
// the keycap, skin tones and tag characters.
bool IsEmojiModifier(char32_t c);

// Glyphs for a run of emoji codepoints after ligatures; presentation selectors are dropped.
// Throws std::invalid_argument naming the character the font lacks (`context` is the text
// the run came from, for the message).
std::vector<unsigned> EmojiGlyphs(const FreeTypeFont& font, std::u32string_view run, std::string_view context);

} // namespace content
