#pragma once
// Baked text art (titles, labels on drawn buttons) rasterised with DejaVu through FreeType.
// Characters DejaVu lacks, and characters asking for emoji presentation (U+FE0F), come from
// the emoji font at the text's size. Lines break at '\n' and are centred on the widest.

#include "content/tools/Fonts.h"
#include "engine/core/Math.h"
#include "engine/media/Sprite.h"

#include <memory>
#include <string>
#include <string_view>

namespace content {

struct TextStyle {
    int size = 48;                        // pixels per em
    engine::Color color = engine::Color::white();
    bool bold = false;
    int padding = 1;                      // transparent margin on every side, in pixels
    float lineSpacing = 1.0f;             // multiple of the font's line height
    std::string font;                     // overrides the DejaVu face chosen by `bold`
    std::string emojiFont = fonts::Emoji;
};

class TextSprite {
public:
    // A texture just large enough for the text (plus padding), one line height per line.
    // Throws std::invalid_argument for empty text, a size below 1, malformed UTF-8 or a
    // character neither font has; std::runtime_error naming the font file it cannot open.
    static std::shared_ptr<engine::Texture> RenderTexture(std::string_view text, const TextStyle& style = {});
    static std::shared_ptr<engine::Sprite> Create(std::string_view text, const TextStyle& style = {});
};

} // namespace content
