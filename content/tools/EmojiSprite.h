#pragma once
// Symbol and icon art from the colour emoji font: its one bitmap strike, scaled down with
// area filtering into a square texture. Sequences (flags, keycaps, joined emoji) become one
// glyph through the font's ligatures; the emoji presentation selector U+FE0F is accepted.

#include "content/tools/Fonts.h"
#include "engine/media/Sprite.h"

#include <memory>
#include <string>
#include <string_view>

namespace content {

class EmojiSprite {
public:
    // A size × size texture named after the emoji, the glyph centred and fitted inside.
    // Throws std::invalid_argument for a size below 1, malformed UTF-8, a character the font
    // lacks or text that is not exactly one emoji; std::runtime_error naming the font file
    // when it cannot be opened.
    static std::shared_ptr<engine::Texture> RenderTexture(std::string_view emoji, int size,
                                                          const std::string& fontPath = fonts::Emoji);
    static std::shared_ptr<engine::Sprite> Create(std::string_view emoji, int size,
                                                  const std::string& fontPath = fonts::Emoji);
};

} // namespace content
