/*
 * Renders one emoji to a square texture: the text is decoded and reduced to glyphs, the single
 * glyph's bitmap is fetched, and that is resampled to fit.
 */
#include "content/tools/EmojiSprite.h"

#include "content/tools/EmojiGlyphs.h"

#include <algorithm>
#include <stdexcept>

namespace content {

std::shared_ptr<engine::Texture> EmojiSprite::RenderTexture(std::string_view emoji, int size, const std::string& fontPath)
{
    if (size < 1)
        throw std::invalid_argument("emoji size must be at least 1, got " + std::to_string(size));
    auto font = OpenEmojiFont(fontPath);
    const auto glyphs = EmojiGlyphs(*font, DecodeUtf8(emoji), emoji);
    // Counted after ligatures, so a joined sequence passes when the font merges it into one glyph.
    // Empty text fails here too.
    if (glyphs.size() != 1)
        throw std::invalid_argument("\"" + std::string(emoji) + "\" is not one emoji in font " + fontPath);

    const FreeTypeFont::Bitmap glyph = font->RenderColorGlyph(glyphs.front());
    if (glyph.empty)
        throw std::invalid_argument("\"" + std::string(emoji) + "\" has no image in font " + fontPath);
    const float w = static_cast<float>(glyph.image.width()), h = static_cast<float>(glyph.image.height());
    // The longer side fills the square and the shorter is centred. A 136x128 glyph at size 68
    // scales by 0.5 to 68x64, with 2 pixels free above and below.
    const float scale = static_cast<float>(size) / std::max(w, h);
    const engine::Rect placement{(size - w * scale) / 2, (size - h * scale) / 2, w * scale, h * scale};
    return Resample(glyph.image, size, size, placement).ToTexture(std::string(emoji));
}

std::shared_ptr<engine::Sprite> EmojiSprite::Create(std::string_view emoji, int size, const std::string& fontPath)
{
    return engine::Sprite::Create(RenderTexture(emoji, size, fontPath));
}

} // namespace content
