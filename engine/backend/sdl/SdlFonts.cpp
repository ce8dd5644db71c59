/*
 * Measures and rasterises single lines of text through SDL_ttf, mixing letters from a text face
 * with emoji from a bitmap font. Width and Render take the same path: Pixels rounds the size, Face
 * finds or opens the face, and Split cuts the line into letter and emoji runs whose advances add
 * up. Render sizes its surface from Width and LineHeight and then steps through the same runs, so
 * a change to one sum has to be made in the other. Opened faces stay in a cache shared by these
 * calls.
 */
#include "engine/backend/sdl/SdlFonts.h"

#include "engine/core/Log.h"
#include "engine/media/Texture.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace engine {

namespace {

// Noto Color Emoji's strike: ascent and cell height at EmojiStrike pixels.
constexpr float EmojiAscent = 101;
constexpr float EmojiCell = 128;

// Reads the code point at `i`, which must be below s.size(), and moves `i` past it. Each path
// advances by at least one byte, so Split's loop ends even on malformed text.
std::uint32_t DecodeUtf8(std::string_view s, std::size_t& i)
{
    const auto byte = [&](std::size_t k) { return static_cast<std::uint8_t>(s[k]); };
    const std::uint8_t c = byte(i);
    // The lead byte's high bits tell how many continuation bytes follow: 0xC3 starts with 110, so
    // one does. A stray continuation byte gives -1.
    int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
    if (extra < 0 || i + static_cast<std::size_t>(extra) >= s.size()) {
        ++i;
        return 0xFFFD;
    }
    // For 0xE2 0x82 0xAC the mask is 0x3F >> 2 = 0x0F, which leaves 2; two six-bit shifts then
    // build 0x20AC.
    std::uint32_t cp = extra == 0 ? c : c & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
        const std::uint8_t b = byte(i + static_cast<std::size_t>(k));
        if ((b & 0xC0) != 0x80) {
            // Stops at the byte that broke the sequence, not after it, since that byte may itself
            // start a valid character.
            i += static_cast<std::size_t>(k);
            return 0xFFFD;
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    i += static_cast<std::size_t>(extra) + 1;
    return cp;
}

// Code points that join or modify the emoji before them.
bool IsEmojiJoiner(std::uint32_t cp)
{
    return cp == 0x200D || cp == 0xFE0F || cp == 0x20E3 || (cp >= 0x1F3FB && cp <= 0x1F3FF)
        || (cp >= 0xE0020 && cp <= 0xE007F);
}

// Shrinks an ARGB8888 image by averaging the source area under each target pixel, with the
// colours weighted by alpha so that edges do not darken.
SDL_Surface* ScaleDown(SDL_Surface* src, int w, int h)
{
    // A tiny size can round to zero pixels; at least one keeps the divisions below finite. The
    // caller still owns `src` and must free the result.
    w = std::max(w, 1);
    h = std::max(h, 1);
    SDL_Surface* dst = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!dst)
        return nullptr;
    const float sx = static_cast<float>(src->w) / w;
    const float sy = static_cast<float>(src->h) / h;
    for (int y = 0; y < h; ++y) {
        const float y0 = y * sy, y1 = (y + 1) * sy;
        auto* out = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(dst->pixels) + y * dst->pitch);
        for (int x = 0; x < w; ++x) {
            const float x0 = x * sx, x1 = (x + 1) * sx;
            float a = 0, r = 0, g = 0, b = 0, area = 0;
            // Visits only source pixels that overlap the target pixel, weighted by the overlap.
            // Shrinking 100 pixels to 40 gives sx = 2.5, so target 1 spans 2.5 to 5: half of
            // column 2 and all of columns 3 and 4.
            for (int yy = static_cast<int>(y0); yy < std::min(static_cast<int>(std::ceil(y1)), src->h); ++yy) {
                const float wy = std::min(y1, yy + 1.0f) - std::max(y0, static_cast<float>(yy));
                const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(src->pixels)
                                                                        + yy * src->pitch);
                for (int xx = static_cast<int>(x0); xx < std::min(static_cast<int>(std::ceil(x1)), src->w); ++xx) {
                    const float wgt = wy * (std::min(x1, xx + 1.0f) - std::max(x0, static_cast<float>(xx)));
                    const std::uint32_t p = row[xx];
                    const float pa = static_cast<float>(p >> 24) * wgt;
                    a += pa;
                    r += static_cast<float>((p >> 16) & 0xFF) * pa;
                    g += static_cast<float>((p >> 8) & 0xFF) * pa;
                    b += static_cast<float>(p & 0xFF) * pa;
                    area += wgt;
                }
            }
            // With no alpha in the area there is no colour to recover, and r / a would divide by
            // zero.
            if (a <= 0 || area <= 0) {
                out[x] = 0;
                continue;
            }
            const auto chan = [](float v) { return static_cast<std::uint32_t>(std::clamp(std::lround(v), 0L, 255L)); };
            // Alpha is averaged over the area, colours over the alpha: an opaque red pixel beside
            // a transparent one gives half alpha and still full red.
            out[x] = chan(a / area) << 24 | chan(r / a) << 16 | chan(g / a) << 8 | chan(b / a);
        }
    }
    return dst;
}

} // namespace

SdlFonts::SdlFonts()
{
    if (TTF_Init() != 0)
        throw std::runtime_error(std::string("SDL_ttf did not start: ") + TTF_GetError());
    _regularProbe = TTF_OpenFont(RegularPath, 16);
    if (!_regularProbe) {
        // The message is copied before SDL_ttf shuts down. TTF_Quit is called by hand because a
        // destructor does not run when its constructor throws.
        const std::string why = TTF_GetError();
        TTF_Quit();
        throw std::runtime_error("can not open " + std::string(RegularPath) + ": " + why);
    }
    _emoji = TTF_OpenFont(EmojiPath, EmojiStrike);
    if (!_emoji)
        Log::Warning(std::string("Can not open the emoji font ") + EmojiPath + ": " + TTF_GetError());
}

SdlFonts::~SdlFonts()
{
    // Fonts have to be closed while SDL_ttf is still running, so TTF_Quit comes last.
    for (auto& [key, font] : _fonts)
        TTF_CloseFont(font);
    if (_emoji)
        TTF_CloseFont(_emoji);
    TTF_CloseFont(_regularProbe);
    TTF_Quit();
}

// At least 1, because callers divide by the result: 0.3 gives 1 and 14.4 gives 14.
int SdlFonts::Pixels(float size) { return std::max(1, static_cast<int>(std::lround(size))); }

// The returned face belongs to the cache and holds only until a later call misses with 64 fonts
// open, which closes them all. Render can keep its face across Width because that call asks for
// the same key and hits.
TTF_Font* SdlFonts::Face(const Style& style, int pixels)
{
    std::string path = style.font;
    bool synthetic = !path.empty(); // other files get SDL_ttf's synthetic bold and italic
    if (synthetic && _badFonts.count(path)) {
        path.clear();
        synthetic = false;
    }
    if (path.empty())
        path = style.bold ? (style.italic ? BoldItalicPath : BoldPath) : (style.italic ? ItalicPath : RegularPath);

    // Synthetic styles are set on the opened font itself, so they need their own entries: bold
    // italic adds "|3". The DejaVu styles already differ by path.
    const auto key = std::make_tuple(path + (synthetic ? "|" + std::to_string(style.bold * 2 + style.italic) : ""), pixels);
    if (auto it = _fonts.find(key); it != _fonts.end())
        return it->second;
    if (_fonts.size() >= 64) {
        // Best-fit labels walk through many sizes; start over rather than keep them all.
        for (auto& [k, f] : _fonts)
            TTF_CloseFont(f);
        _fonts.clear();
    }
    TTF_Font* font = TTF_OpenFont(path.c_str(), pixels);
    if (!font) {
        if (!synthetic)
            return nullptr;
        Log::Warning("Can not open font \"" + style.font + "\" (" + TTF_GetError() + "); using DejaVu Sans");
        _badFonts.emplace(style.font, true);
        // The path is now in _badFonts, so the second call chooses a DejaVu file and can not
        // recurse again.
        return Face(style, pixels);
    }
    TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    if (synthetic)
        TTF_SetFontStyle(font, (style.bold ? TTF_STYLE_BOLD : 0) | (style.italic ? TTF_STYLE_ITALIC : 0));
    _fonts.emplace(key, font);
    return font;
}

std::vector<SdlFonts::Segment> SdlFonts::Split(std::string_view text)
{
    std::vector<std::uint32_t> cps;
    std::vector<std::size_t> starts;
    for (std::size_t i = 0; i < text.size();) {
        starts.push_back(i);
        cps.push_back(DecodeUtf8(text, i));
    }
    // An end mark, so that starts[k + 1] also exists for the last code point.
    starts.push_back(text.size());

    std::vector<Segment> segments;
    for (std::size_t k = 0; k < cps.size(); ++k) {
        const std::uint32_t cp = cps[k];
        bool emoji = false;
        if (_emoji) {
            const bool inEmoji = !segments.empty() && segments.back().emoji;
            // A joiner extends the emoji run before it, so the whole sequence reaches SDL_ttf as
            // one string.
            if (IsEmojiJoiner(cp) && inEmoji)
                emoji = true;
            else {
                // U+FE0F after a character asks for its emoji form (keycaps start with a digit).
                const bool presentation = k + 1 < cps.size() && cps[k + 1] == 0xFE0F;
                // A character both fonts have stays a letter unless U+FE0F follows it or U+200D
                // ties it to an emoji run. So "1", U+FE0F, U+20E3 becomes one emoji run, while a
                // bare "1" is a letter.
                if ((cp > 0x7F || presentation) && TTF_GlyphIsProvided32(_emoji, cp))
                    emoji = presentation || !TTF_GlyphIsProvided32(_regularProbe, cp)
                         || (inEmoji && cps[k - 1] == 0x200D);
            }
        }
        const std::string_view piece = text.substr(starts[k], starts[k + 1] - starts[k]);
        if (segments.empty() || segments.back().emoji != emoji)
            segments.push_back({std::string(piece), emoji});
        else
            segments.back().text += piece;
    }
    return segments;
}

float SdlFonts::Width(std::string_view text, const Style& style)
{
    const int pixels = Pixels(style.size);
    TTF_Font* face = Face(style, pixels);
    if (!face || text.empty())
        return 0;
    // The face has a whole size, so its widths are scaled to the exact one: at 14.4 the face is 14
    // and each measured pixel counts as about 1.03.
    const float toSize = style.size / pixels;
    float width = 0;
    for (const Segment& s : Split(text)) {
        int w = 0, h = 0;
        if (s.emoji) {
            TTF_SizeUTF8(_emoji, s.text.c_str(), &w, &h);
            // Emoji are measured at their strike: a run 218 wide there comes to 28 at size 14.
            width += w * style.size / EmojiStrike;
        } else {
            TTF_SizeUTF8(face, s.text.c_str(), &w, &h);
            width += w * toSize;
        }
    }
    return width;
}

float SdlFonts::LineHeight(const Style& style)
{
    const int pixels = Pixels(style.size);
    TTF_Font* face = Face(style, pixels);
    return face ? TTF_FontLineSkip(face) * style.size / pixels : style.size * 1.2f;
}

SDL_Surface* SdlFonts::Render(std::string_view text, const Style& style, Color32 color, bool tintEmoji)
{
    const int pixels = Pixels(style.size);
    TTF_Font* face = Face(style, pixels);
    if (!face || text.empty())
        return nullptr;
    const int width = static_cast<int>(std::ceil(Width(text, style)));
    const int height = static_cast<int>(std::ceil(LineHeight(style)));
    if (width <= 0 || height <= 0)
        return nullptr;
    SDL_Surface* line = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!line)
        return nullptr;
    SDL_FillRect(line, nullptr, 0);

    const float toSize = style.size / pixels;
    const float baseline = TTF_FontAscent(face) * toSize;
    const float emojiScale = style.size / EmojiStrike;
    const SDL_Color ink{color.r, color.g, color.b, 255};
    float x = 0;
    for (const Segment& s : Split(text)) {
        int w = 0, h = 0;
        if (s.emoji) {
            TTF_SizeUTF8(_emoji, s.text.c_str(), &w, &h);
            SDL_Surface* big = TTF_RenderUTF8_Blended(_emoji, s.text.c_str(), SDL_Color{255, 255, 255, 255});
            if (big) {
                SDL_Surface* argb = SDL_ConvertSurfaceFormat(big, SDL_PIXELFORMAT_ARGB8888, 0);
                SDL_FreeSurface(big);
                SDL_Surface* small = argb ? ScaleDown(argb, static_cast<int>(std::lround(argb->w * emojiScale)),
                                                      static_cast<int>(std::lround(argb->h * emojiScale)))
                                          : nullptr;
                SDL_FreeSurface(argb);
                if (small) {
                    // The glyphs were rendered with white ink; only this modulation multiplies the
                    // text colour into them.
                    if (tintEmoji)
                        SDL_SetSurfaceColorMod(small, color.r, color.g, color.b);
                    // Copies alpha along with colour; blending onto the transparent line is not
                    // wanted here.
                    SDL_SetSurfaceBlendMode(small, SDL_BLENDMODE_NONE);
                    // Puts the emoji's baseline on the letters': at size 14 the scaled ascent is
                    // 101 * 14 / 109, about 13 pixels above it.
                    SDL_Rect at{static_cast<int>(std::lround(x)),
                                static_cast<int>(std::lround(baseline - EmojiAscent * emojiScale)), small->w, small->h};
                    SDL_BlitSurface(small, nullptr, line, &at);
                    SDL_FreeSurface(small);
                }
            }
            // `x` keeps its fraction and only the blit position is rounded, so rounding errors do
            // not add up along the line.
            x += w * emojiScale;
        } else {
            TTF_SizeUTF8(face, s.text.c_str(), &w, &h);
            if (SDL_Surface* glyphs = TTF_RenderUTF8_Blended(face, s.text.c_str(), ink)) {
                SDL_SetSurfaceBlendMode(glyphs, SDL_BLENDMODE_NONE);
                // Letters are blitted at the face's whole size without resampling; only their
                // advance is scaled.
                SDL_Rect at{static_cast<int>(std::lround(x)), 0, glyphs->w, glyphs->h};
                SDL_BlitSurface(glyphs, nullptr, line, &at);
                SDL_FreeSurface(glyphs);
            }
            x += w * toSize;
        }
    }
    return line;
}

float SdlTextMeasurer::Width(std::string_view text, const std::string& font, float fontSize, bool bold, bool italic) const
{
    return _fonts->Width(text, {font, fontSize, bold, italic});
}

float SdlTextMeasurer::LineHeight(const std::string& font, float fontSize, bool bold, bool italic) const
{
    return _fonts->LineHeight({font, fontSize, bold, italic});
}

} // namespace engine
