#pragma once
// Lays styled runs out into lines inside a rectangle. Text is measured through a TextMeasurer:
// labels use the fonts' own metrics (FontTextMeasurer), the same headless and in the window, so
// a label breaks its lines alike in tests and in the game.

#include "engine/core/Math.h"
#include "engine/ui/RichText.h"
#include "engine/ui/UIBehaviour.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class SpriteSet;

class TextMeasurer {
public:
    virtual ~TextMeasurer() = default;
    // Advance width of one line of UTF-8 text.
    virtual float Width(std::string_view text, const std::string& font, float fontSize, bool bold, bool italic) const = 0;
    // Height of a line box, from one line's top to the next line's top at line spacing 1.
    virtual float LineHeight(const std::string& font, float fontSize, bool bold, bool italic) const = 0;
};

// The fonts' own metrics (FontSet.h): what every label measures with unless a test sets another.
class FontTextMeasurer final : public TextMeasurer {
public:
    float Width(std::string_view text, const std::string& font, float fontSize, bool bold, bool italic) const override;
    float LineHeight(const std::string& font, float fontSize, bool bold, bool italic) const override;
};

enum class HorizontalWrapMode { Wrap, Overflow };
enum class VerticalWrapMode { Truncate, Overflow };

struct TextLayoutSettings {
    Rect rect;             // local space, y up
    std::string font;
    float fontSize = 14;   // for the height of empty lines
    TextAnchor alignment = TextAnchor::UpperLeft;
    float lineSpacing = 1; // multiplies the distance between lines
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
};

// One placed piece: a stretch of text of one run on one line, or an inline sprite.
struct TextPiece {
    TextRun run;  // its style; `run.text` is the piece's text
    Rect rect;    // its box in local space: the line's height, bottom on the line's bottom
    int line = 0;
};

struct TextLayout {
    std::vector<TextPiece> pieces;
    int lineCount = 0;    // lines laid out, truncated ones included
    Vector2 size;         // widest line and total height, truncated lines included
    bool truncated = false;
};

// Breaks at line feeds and, when wrapping, at spaces (a word wider than the line breaks between
// code points); trailing spaces of a wrapped line are dropped. Truncation drops the lines whose
// box ends below the rectangle. Inline sprites are as high as their run's font size and keep
// their aspect; a sprite the set does not have takes no space.
TextLayout LayoutText(const std::vector<TextRun>& runs, const TextLayoutSettings& settings, const TextMeasurer& measurer,
                      const SpriteSet* sprites);

} // namespace engine
