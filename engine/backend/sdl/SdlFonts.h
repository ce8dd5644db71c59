#pragma once
// Fonts through SDL_ttf. Letters come from DejaVu Sans (bold and oblique faces for the styles);
// code points DejaVu lacks come from Noto Color Emoji, a bitmap font with a single strike: it
// is opened at that strike and its glyphs are scaled down with an area filter, so emoji stay
// smooth at any size. One line of text is rasterised into one RGBA image whose size is exactly
// what the measurer reports, so the UI's layout and the pixels agree.

#include "engine/core/Math.h"
#include "engine/ui/TextLayout.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

struct SDL_Surface;
typedef struct _TTF_Font TTF_Font;

namespace engine {

struct Color32;

class SdlFonts {
public:
    static constexpr const char* RegularPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    static constexpr const char* BoldPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
    static constexpr const char* ItalicPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Oblique.ttf";
    static constexpr const char* BoldItalicPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-BoldOblique.ttf";
    static constexpr const char* EmojiPath = "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf";
    // The one size Noto Color Emoji has bitmaps for.
    static constexpr int EmojiStrike = 109;

    // Starts SDL_ttf; throws std::runtime_error when DejaVu Sans can not be opened. A missing
    // emoji font is logged once and emoji then draw as DejaVu's missing-glyph boxes.
    SdlFonts();
    ~SdlFonts();
    SdlFonts(const SdlFonts&) = delete;
    SdlFonts& operator=(const SdlFonts&) = delete;

    struct Style {
        std::string font; // empty: DejaVu Sans; else a path to a font file
        float size = 14;  // pixels per em
        bool bold = false;
        bool italic = false;
    };

    float Width(std::string_view text, const Style& style);
    float LineHeight(const Style& style);

    // One line in `color` at the style's size; width Width(), height LineHeight(), rounded up.
    // Emoji keep their own colours unless `tintEmoji`. Null for an empty line or on failure.
    // The caller frees the surface (ARGB8888, straight alpha).
    SDL_Surface* Render(std::string_view text, const Style& style, Color32 color, bool tintEmoji = false);

    bool hasEmojiFont() const { return _emoji != nullptr; }
    int openFontCount() const { return static_cast<int>(_fonts.size()); }

private:
    struct Segment {
        std::string text;
        bool emoji;
    };
    // Splits a line into runs of letters and runs of emoji.
    std::vector<Segment> Split(std::string_view text);
    // The face for a style at a whole pixel size, opened on first use.
    TTF_Font* Face(const Style& style, int pixels);
    static int Pixels(float size);

    std::map<std::tuple<std::string, int>, TTF_Font*> _fonts;
    TTF_Font* _regularProbe = nullptr; // DejaVu at one size, for glyph coverage
    TTF_Font* _emoji = nullptr;
    std::map<std::string, bool, std::less<>> _badFonts; // fonts that failed to open, told once
};

// Real font metrics for the UI's layout (installed with Text::SetMeasurer).
class SdlTextMeasurer final : public TextMeasurer {
public:
    explicit SdlTextMeasurer(std::shared_ptr<SdlFonts> fonts) : _fonts(std::move(fonts)) { }

    float Width(std::string_view text, const std::string& font, float fontSize, bool bold, bool italic) const override;
    float LineHeight(const std::string& font, float fontSize, bool bold, bool italic) const override;

private:
    std::shared_ptr<SdlFonts> _fonts;
};

} // namespace engine
