/*
 * Draws a UTF-8 string into a texture. The text is decoded to code points and split at newlines,
 * and a single Layout turns the lines into rasterised glyph images placed relative to the pen's
 * start and the baseline. Glyphs are rendered during layout, because the canvas size depends on
 * the ink and pen extents found there. The drawing pass then centres the lines, rounds positions
 * to whole pixels and blends the images onto the canvas.
 */
#include "content/tools/TextSprite.h"

#include "content/tools/EmojiGlyphs.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <stdexcept>

namespace content {

namespace {

// The 26 code points that stand for the letters A to Z in flags; two in a row make one flag.
bool IsRegionalIndicator(char32_t c) { return c >= 0x1F1E6 && c <= 0x1F1FF; }

struct PlacedGlyph {
    uikit::raster::Image image;
    float x; // left edge, from the line's start
    float y; // top edge, from the baseline (down is positive)
};

struct Line {
    std::vector<PlacedGlyph> glyphs;
    float left = 0;  // leftmost ink or the pen's start
    float right = 0; // rightmost ink or the pen's end
};

// Keeps a reference to the style, so the style must outlive it. The public metrics are filled in
// by the constructor and give the caller its baselines and canvas height.
class Layout {
public:
    explicit Layout(const TextStyle& style)
        : _style(style)
        , _text(FreeTypeFont::Open(!style.font.empty() ? style.font : style.bold ? fonts::Bold : fonts::Regular))
    {
        // The size has to be set before the metrics are read, since FreeType scales them to the
        // current pixel size.
        CheckFreeType(FT_Set_Pixel_Sizes(_text->face(), 0, static_cast<FT_UInt>(style.size)), "FT_Set_Pixel_Sizes",
                      _text->path());
        // These are 26.6 fixed point, hence the division by 64: a height of 3584 is 56 pixels. The
        // descender is negative for ink below the baseline.
        const FT_Size_Metrics& m = _text->face()->size->metrics;
        ascender = static_cast<float>(m.ascender) / 64.0f;
        descender = static_cast<float>(m.descender) / 64.0f;
        lineHeight = static_cast<float>(m.height) / 64.0f * style.lineSpacing;
    }

    // Walks the code points with a pen: an emoji cluster is consumed as a whole, anything else one
    // code point at a time. The context is the full text and is there for error messages.
    Line LayOutLine(std::u32string_view cps, std::string_view context)
    {
        Line line;
        float pen = 0;
        unsigned previous = 0;
        for (std::size_t i = 0; i < cps.size();) {
            const char32_t c = cps[i];
            const bool wantsEmoji = i + 1 < cps.size() && cps[i + 1] == 0xFE0F;
            unsigned glyph = _text->GlyphIndex(c);
            // The emoji font is asked last, so it is opened only when the text font lacks the
            // character or emoji presentation is requested. If it lacks the character too, a text
            // glyph is still used when there is one, and the selector after it is skipped on the
            // next round.
            if ((glyph == 0 || wantsEmoji) && EmojiFontHas(c)) {
                std::size_t end = i + 1;
                int indicators = IsRegionalIndicator(c) ? 1 : 0;
                // Extends the cluster over modifiers, whatever follows a zero-width joiner, and
                // the second half of a flag. With four regional indicators in a row the count
                // reaches 2 after the second, so the third ends the cluster and two flags result.
                while (end < cps.size()) {
                    const char32_t n = cps[end];
                    const bool joined = cps[end - 1] == 0x200D;
                    const bool pairsFlag = IsRegionalIndicator(n) && indicators == 1;
                    if (!IsEmojiModifier(n) && !joined && !pairsFlag)
                        break;
                    indicators += IsRegionalIndicator(n) ? 1 : 0;
                    ++end;
                }
                for (unsigned g : EmojiGlyphs(*_emoji, cps.substr(i, end - i), context))
                    pen = PlaceEmoji(line, g, pen);
                // Kerning pairs exist only within the text font, so the glyph after an emoji
                // starts without a left neighbour.
                previous = 0;
                i = end;
                continue;
            }
            if (c == 0xFE0E || c == 0xFE0F) { // presentation selectors draw nothing
                ++i;
                continue;
            }
            if (glyph == 0)
                throw std::invalid_argument("no font has a glyph for " + CodepointName(c) + " in \"" + std::string(context)
                                            + "\" (tried " + _text->path() + " and " + _style.emojiFont + ")");
            // Index 0 means there is no left neighbour. A failed lookup leaves the pen where it
            // was.
            if (previous && FT_HAS_KERNING(_text->face())) {
                FT_Vector kern{};
                if (!FT_Get_Kerning(_text->face(), previous, glyph, FT_KERNING_DEFAULT, &kern))
                    pen += static_cast<float>(kern.x) / 64.0f;
            }
            pen = PlaceText(line, glyph, pen);
            previous = glyph;
            ++i;
        }
        // The pen's range counts as well as the ink, so trailing spaces widen the line and affect
        // its centring.
        line.left = std::min(line.left, 0.0f);
        line.right = std::max(line.right, pen);
        return line;
    }

    float ascender = 0, descender = 0, lineHeight = 0;

private:
    bool EmojiFontHas(char32_t c)
    {
        if (!_emoji)
            _emoji = OpenEmojiFont(_style.emojiFont);
        // Emoji bitmaps come in fixed sizes, so they are scaled from the largest: text size 48
        // with a strike of 96 gives 0.5.
        if (!_emojiScale)
            _emojiScale = static_cast<float>(_style.size) / static_cast<float>(_emoji->SelectLargestStrike());
        return _emoji->GlyphIndex(c) != 0;
    }

    static void AddInk(Line& line, PlacedGlyph glyph)
    {
        line.left = std::min(line.left, glyph.x);
        line.right = std::max(line.right, glyph.x + static_cast<float>(glyph.image.width()));
        line.glyphs.push_back(std::move(glyph));
    }

    float PlaceText(Line& line, unsigned glyph, float pen)
    {
        FreeTypeFont::Bitmap bm = _text->RenderColorGlyph(glyph);
        if (!bm.empty) {
            // Only the glyph's alpha is used, as coverage. Scaling the premultiplied tint by it
            // keeps pixels premultiplied: (0.5, 0, 0, 0.5) at coverage 0.5 becomes (0.25, 0, 0,
            // 0.25).
            const engine::Color tint = uikit::raster::Image::Premultiply(_style.color);
            for (int y = 0; y < bm.image.height(); ++y)
                for (int x = 0; x < bm.image.width(); ++x) {
                    const float a = bm.image.at(x, y).a;
                    bm.image.at(x, y) = {tint.r * a, tint.g * a, tint.b * a, tint.a * a};
                }
            // The bitmap is placed on a whole pixel to stay sharp, while the pen keeps its
            // fraction so rounding does not add up along the line. The bitmap's top counts upwards
            // from the baseline, hence the sign change.
            AddInk(line, {std::move(bm.image), std::round(pen) + static_cast<float>(bm.left), -static_cast<float>(bm.top)});
        }
        return pen + bm.advance;
    }

    float PlaceEmoji(Line& line, unsigned glyph, float pen)
    {
        const FreeTypeFont::Bitmap bm = _emoji->RenderColorGlyph(glyph);
        const float s = *_emojiScale;
        if (!bm.empty) {
            const float x = pen + static_cast<float>(bm.left) * s;
            const float y = -static_cast<float>(bm.top) * s;
            const float w = static_cast<float>(bm.image.width()) * s, h = static_cast<float>(bm.image.height()) * s;
            // The fraction goes into the resampling and the whole part into the position. With x =
            // 10.25 and w = 20.5, the image is ceil(20.75) = 21 wide and sits at 10.
            const float fx = x - std::floor(x), fy = y - std::floor(y);
            const int iw = std::max(1, static_cast<int>(std::ceil(fx + w))), ih = std::max(1, static_cast<int>(std::ceil(fy + h)));
            AddInk(line, {uikit::raster::Resample(bm.image, iw, ih, {fx, fy, w, h}), std::floor(x), std::floor(y)});
        }
        return pen + bm.advance * s;
    }

    const TextStyle& _style;
    std::shared_ptr<FreeTypeFont> _text;
    std::shared_ptr<FreeTypeFont> _emoji;
    std::optional<float> _emojiScale;
};

} // namespace

std::shared_ptr<engine::Texture> TextSprite::RenderTexture(std::string_view text, const TextStyle& style)
{
    if (text.empty())
        throw std::invalid_argument("text sprite needs text");
    if (style.size < 1)
        throw std::invalid_argument("text size must be at least 1, got " + std::to_string(style.size));
    const std::u32string cps = DecodeUtf8(text);

    Layout layout(style);
    std::vector<Line> lines;
    std::size_t start = 0;
    // The end of the text acts as a last newline, so there is at least one line, and "a\n" gives
    // two, the second empty but still taking up height.
    for (std::size_t i = 0; i <= cps.size(); ++i) {
        if (i == cps.size() || cps[i] == U'\n') {
            std::u32string_view part(cps.data() + start, i - start);
            // Accepts Windows line ends by dropping the carriage return before the newline.
            if (!part.empty() && part.back() == U'\r')
                part.remove_suffix(1);
            lines.push_back(layout.LayOutLine(part, text));
            start = i + 1;
        }
    }

    float contentWidth = 0;
    for (const Line& l : lines)
        contentWidth = std::max(contentWidth, l.right - l.left);
    // Subtracting the negative descender adds it: two lines of height 56 with ascender 45 and
    // descender -11 need 56 + 45 + 11 = 112.
    const float contentHeight =
        static_cast<float>(lines.size() - 1) * layout.lineHeight + layout.ascender - layout.descender;
    const int pad = std::max(0, style.padding);
    const int width = std::max(1, static_cast<int>(std::ceil(contentWidth)) + 2 * pad);
    const int height = std::max(1, static_cast<int>(std::ceil(contentHeight)) + 2 * pad);

    uikit::raster::Image canvas(width, height);
    for (std::size_t k = 0; k < lines.size(); ++k) {
        const Line& l = lines[k];
        // Subtracting the line's left edge brings overhanging ink inside the margin. With content
        // width 100, pad 1 and a line from -2 to 58, the origin is 1 + 20 + 2 = 23 and the ink
        // starts at 21.
        const float originX = static_cast<float>(pad) + std::round((contentWidth - (l.right - l.left)) / 2) - l.left;
        const float baseline = static_cast<float>(pad) + layout.ascender + static_cast<float>(k) * layout.lineHeight;
        for (const PlacedGlyph& g : l.glyphs)
            canvas.DrawOver(g.image, static_cast<int>(std::lround(originX + g.x)), static_cast<int>(std::lround(baseline + g.y)));
    }
    return canvas.ToTexture(std::string(text));
}

std::shared_ptr<engine::Sprite> TextSprite::Create(std::string_view text, const TextStyle& style)
{
    return engine::Sprite::Create(RenderTexture(text, style));
}

} // namespace content
