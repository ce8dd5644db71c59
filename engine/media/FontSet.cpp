/*
 * Measures lines of text and draws them into images, mixing a letter font with a colour emoji
 * font. Width and Render both pick a face through FaceFor, cut the text with Split and walk the
 * glyphs with the same advances and kerning, so an image is as wide as the measure. Letter metrics
 * are kept in ems and emoji metrics in pixels of one strike; both are scaled by the size asked
 * for. Faces, advances and glyph images are cached on first use. Without a letter font, measuring
 * falls back to an estimate and drawing gives an empty image.
 */
#include "engine/media/FontSet.h"

#include "engine/core/Log.h"
#include "engine/media/FontFile.h"
#include "engine/media/FontLocator.h"

#include FT_ADVANCES_H
#include FT_OUTLINE_H

#include <algorithm>
#include <cmath>
#include <exception>

namespace engine {

namespace {

// Lenient UTF-8: a malformed byte reads as U+FFFD and decoding goes on.
std::u32string DecodeLenient(std::string_view s)
{
    std::u32string out;
    for (std::size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        // Continuation bytes the lead byte asks for; -1 for a stray continuation byte or an
        // impossible lead.
        const int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
        // A sequence cut off by the end of the text gives one U+FFFD for each leftover byte: E2 82
        // alone reads as two.
        if (extra < 0 || i + static_cast<std::size_t>(extra) >= s.size() + (extra == 0 ? 1 : 0)) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // The shifted mask keeps the lead byte's payload bits: 0x1F, 0x0F or 0x07.
        char32_t cp = extra == 0 ? c : c & (0x3F >> extra);
        int k = 1;
        for (; k <= extra; ++k) {
            const auto b = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
            if ((b & 0xC0) != 0x80)
                break;
            cp = (cp << 6) | (b & 0x3F);
        }
        if (k <= extra) {
            out.push_back(0xFFFD);
            // Skips only the bytes accepted so far. The one that broke the sequence is read again
            // as a possible start, so E2 82 41 gives one U+FFFD and then the A.
            i += static_cast<std::size_t>(k);
            continue;
        }
        out.push_back(cp);
        i += static_cast<std::size_t>(extra) + 1;
    }
    return out;
}

// Code points that join or modify the emoji before them.
bool IsEmojiJoiner(char32_t cp)
{
    return cp == 0x200D || cp == 0xFE0F || cp == 0x20E3 || (cp >= 0x1F3FB && cp <= 0x1F3FF) || (cp >= 0xE0020 && cp <= 0xE007F);
}

bool IsSelector(char32_t cp) { return cp == 0xFE0E || cp == 0xFE0F; }

// Premultiplied accumulation of one line.
struct Canvas {
    int width, height;
    std::vector<Color> pixels;

    Canvas(int w, int h) : width(w), height(h), pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), Color{0, 0, 0, 0}) { }

    // Source-over for premultiplied colours: alpha 0.25 over 0.5 gives 0.25 + 0.5 * 0.75 = 0.625.
    // Pixels outside the canvas are dropped, so glyphs that overhang the line are cut at its edge.
    void Over(int x, int y, Color c)
    {
        if (x < 0 || y < 0 || x >= width || y >= height || c.a <= 0)
            return;
        Color& d = pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
        const float keep = 1 - c.a;
        d = {c.r + d.r * keep, c.g + d.g * keep, c.b + d.b * keep, c.a + d.a * keep};
    }
};

// Ems per character and per line, for when no face can tell.
constexpr float EstimateAdvance = 0.6f;
constexpr float EstimateLine = 1.2f;

} // namespace

// One font file in one synthetic style. Variants of a path are separate faces that share a
// FontFile.
struct FontSet::Face {
    std::shared_ptr<FontFile> file;
    bool syntheticBold = false;
    bool syntheticItalic = false;
    float unitsPerEm = 2048;
    float ascender = 0; // per em
    float height = 0;   // per em
    std::unordered_map<unsigned, float> advances; // per em
};

struct FontSet::EmojiGlyph {
    FontFile::Bitmap bitmap; // at the strike
};

FontSet& FontSet::Shared()
{
    static FontSet set;
    return set;
}

FontSet::FontSet() = default;
FontSet::~FontSet() = default;

// The style is part of the key because the coverage cache tells faces apart by address. A path
// that failed is remembered without its style, so it is warned about once and not tried again.
// Faces sit behind unique_ptr, so the returned pointer survives growth of the map.
FontSet::Face* FontSet::OpenFace(const std::string& path, bool syntheticBold, bool syntheticItalic)
{
    const std::string key = path + "|" + (syntheticBold ? "b" : "") + (syntheticItalic ? "i" : "");
    if (auto it = _faces.find(key); it != _faces.end())
        return it->second.get();
    if (_badFonts.count(path))
        return nullptr;
    std::shared_ptr<FontFile> file;
    try {
        file = FontFile::Open(path);
    } catch (const std::exception& e) {
        _badFonts.emplace(path, true);
        Log::Warning(std::string("Can not open a font: ") + e.what());
        return nullptr;
    }
    auto face = std::make_unique<Face>();
    face->file = std::move(file);
    face->syntheticBold = syntheticBold;
    face->syntheticItalic = syntheticItalic;
    const FT_Face ft = face->file->face();
    // A font with only bitmaps may report no units per em; the fallback avoids a division by zero.
    face->unitsPerEm = ft->units_per_EM > 0 ? static_cast<float>(ft->units_per_EM) : 2048.0f;
    face->ascender = static_cast<float>(ft->ascender) / face->unitsPerEm;
    face->height = static_cast<float>(ft->height) / face->unitsPerEm;
    if (face->height <= 0)
        face->height = EstimateLine;
    return _faces.emplace(key, std::move(face)).first->second.get();
}

// Tries the caller's font, then the default face made for the style, then the regular one. The
// caller's font gets synthetic bold and slant, since its path names a single face. Null means
// there are no letters at all.
FontSet::Face* FontSet::FaceFor(const std::string& font, bool bold, bool italic)
{
    if (!font.empty())
        if (Face* f = OpenFace(font, bold, italic))
            return f;
    if (Face* f = OpenFace(FontLocator::Path(bold, italic), false, false))
        return f;
    // A missing style face: the regular one, slanted and thickened.
    Face* f = OpenFace(FontLocator::Path(FontFace::Regular), bold, italic);
    if (!f && !_toldNoLetters) {
        _toldNoLetters = true;
        Log::Error("No font for text (" + FontLocator::Path(FontFace::Regular)
                   + "): labels are measured with an estimate and not drawn");
    }
    return f;
}

FontFile* FontSet::Emoji()
{
    if (!_emojiTried) {
        // Set before the attempt, so a missing font is looked for and reported once. `_emoji` is
        // assigned only after a strike is selected, so a font without bitmaps counts as none.
        _emojiTried = true;
        const std::string& path = FontLocator::Path(FontFace::Emoji);
        try {
            auto file = FontFile::Open(path);
            file->SelectLargestStrike();
            _emoji = std::move(file);
        } catch (const std::exception& e) {
            Log::Warning(std::string("No emoji font, emoji draw as missing-glyph boxes: ") + e.what());
        }
    }
    return _emoji.get();
}

bool FontSet::hasLetters() { return FaceFor({}, false, false) != nullptr; }
bool FontSet::hasEmoji() { return Emoji() != nullptr; }

// Unscaled, so it does not depend on the size last set on the shared face: 1024 of 2048 units is
// 0.5, or 10 pixels at size 20. A failed lookup is cached as 0.
float FontSet::Advance(Face& face, unsigned glyph)
{
    if (auto it = face.advances.find(glyph); it != face.advances.end())
        return it->second;
    FT_Fixed advance = 0;
    if (FT_Get_Advance(face.file->face(), glyph, FT_LOAD_NO_SCALE, &advance) != 0)
        advance = 0;
    const float perEm = static_cast<float>(advance) / face.unitsPerEm;
    face.advances.emplace(glyph, perEm);
    return perEm;
}

float FontSet::Kerning(Face& face, unsigned left, unsigned right)
{
    const FT_Face ft = face.file->face();
    // `left` is 0 at the start of a segment and after a missing glyph, where there is no pair to
    // kern.
    if (!left || !FT_HAS_KERNING(ft))
        return 0;
    FT_Vector kern{};
    if (FT_Get_Kerning(ft, left, right, FT_KERNING_UNSCALED, &kern) != 0)
        return 0;
    return static_cast<float>(kern.x) / face.unitsPerEm;
}

// In pixels of the strike, from FreeType's 64ths: 8704 is 136. Needs `_emoji`, which holds because
// Split makes emoji segments only when that font opened.
float FontSet::EmojiAdvance(unsigned glyph)
{
    if (auto it = _emojiAdvances.find(glyph); it != _emojiAdvances.end())
        return it->second;
    float advance = 0;
    if (FT_Load_Glyph(_emoji->face(), glyph, FT_LOAD_COLOR) == 0)
        advance = static_cast<float>(_emoji->face()->glyph->advance.x) / 64.0f;
    _emojiAdvances.emplace(glyph, advance);
    return advance;
}

// A glyph that fails to render keeps an empty bitmap, so the warning comes once and Render just
// moves the pen.
const FontSet::EmojiGlyph& FontSet::EmojiBitmap(unsigned glyph)
{
    auto& slot = _emojiBitmaps[glyph];
    if (!slot) {
        slot = std::make_unique<EmojiGlyph>();
        try {
            slot->bitmap = _emoji->RenderColorGlyph(glyph);
        } catch (const std::exception& e) {
            Log::Warning(std::string("Can not draw an emoji: ") + e.what());
        }
    }
    return *slot;
}

// Collects emoji code points in a run and closes it at the first character that belongs to the
// letters, so a whole sequence reaches Ligate at once. Neighbouring letters share a segment, which
// lets them kern.
std::vector<FontSet::Segment> FontSet::Split(std::string_view text, Face& face)
{
    const std::u32string cps = DecodeLenient(text);
    FontFile* emoji = Emoji();
    const FontFile& letters = *face.file;
    std::vector<Segment> segments;
    std::vector<char32_t> emojiRun;
    // Selectors are left out because they would stand between the glyphs a ligature expects.
    // `emoji` is not null here: a run can only begin when the font is there.
    const auto closeEmoji = [&] {
        if (emojiRun.empty())
            return;
        std::vector<unsigned> glyphs;
        for (char32_t c : emojiRun)
            if (!IsSelector(c))
                if (const unsigned g = emoji->GlyphIndex(c))
                    glyphs.push_back(g);
        segments.push_back({true, emoji->Ligate(std::move(glyphs))});
        emojiRun.clear();
    };
    for (std::size_t k = 0; k < cps.size(); ++k) {
        const char32_t cp = cps[k];
        bool isEmoji = false;
        if (emoji) {
            const bool inEmoji = !emojiRun.empty();
            // Joiners only carry on a run; one that stands elsewhere is judged like any other
            // character.
            if (IsEmojiJoiner(cp) && inEmoji) {
                isEmoji = true;
            } else {
                // U+FE0F after a character asks for its emoji form (keycaps start with a digit).
                const bool presentation = k + 1 < cps.size() && cps[k + 1] == 0xFE0F;
                // Plain ASCII stays with the letters unless a selector follows. Other characters
                // go to the letter font if it has them, except right after U+200D, where they
                // belong to the sequence being built. In "1" U+FE0F U+20E3 the digit opens a run
                // and the other two join it.
                if ((cp > 0x7F || presentation) && emoji->GlyphIndex(cp))
                    isEmoji = presentation || !letters.GlyphIndex(cp) || (inEmoji && cps[k - 1] == 0x200D);
            }
        }
        if (isEmoji) {
            emojiRun.push_back(cp);
            continue;
        }
        closeEmoji();
        if (IsSelector(cp))
            continue;
        if (segments.empty() || segments.back().emoji)
            segments.push_back({false, {}});
        // A character neither font has gives glyph 0, the font's missing-glyph shape.
        segments.back().glyphs.push_back(letters.GlyphIndex(cp));
    }
    closeEmoji();
    return segments;
}

float FontSet::Width(std::string_view text, const std::string& font, float size, bool bold, bool italic)
{
    // Written as a negation so that a NaN size is refused too.
    if (text.empty() || !(size > 0))
        return 0;
    Face* face = FaceFor(font, bold, italic);
    if (!face) {
        std::size_t count = 0;
        // Counts the bytes that are not continuations, so an accented letter of two bytes counts
        // once. Five characters at size 10 measure 5 * 0.6 * 10 = 30.
        for (char c : text)
            count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
        return static_cast<float>(count) * EstimateAdvance * size;
    }
    float perEm = 0;
    float strike = 0;
    for (const Segment& s : Split(text, *face)) {
        // Starts afresh in each segment, so letters do not kern across an emoji.
        unsigned previous = 0;
        for (unsigned g : s.glyphs) {
            if (s.emoji) {
                strike += EmojiAdvance(g);
            } else {
                perEm += Kerning(*face, previous, g) + Advance(*face, g);
                previous = g;
            }
        }
    }
    // An emoji advance of 136 strike pixels at size 20 becomes 136 * 20 / 109, about 25.
    return perEm * size + strike * size / static_cast<float>(FontLocator::EmojiStrike);
}

float FontSet::LineHeight(const std::string& font, float size, bool bold, bool italic)
{
    if (!(size > 0))
        return 0;
    Face* face = FaceFor(font, bold, italic);
    return (face ? face->height : EstimateLine) * size;
}

// The reference holds only until the next call, which may clear the cache; Render finishes with
// each one before asking for another. When FreeType fails, the entry stays as constructed and is
// returned from then on without another try.
const FontSet::Coverage& FontSet::GlyphCoverage(Face& face, unsigned glyph, float size, int quarter)
{
    const int size64 = static_cast<int>(std::lround(size * 64));
    const auto key = std::make_tuple(static_cast<const Face*>(&face), glyph, size64, quarter);
    if (auto it = _coverage.find(key); it != _coverage.end())
        return it->second;
    if (_coverage.size() >= 8192)
        _coverage.clear(); // best-fit labels walk through many sizes
    Coverage& out = _coverage[key];
    // At 72 dpi a point is a pixel, so the size is given in pixels.
    const FT_Face ft = face.file->face();
    // The face is shared with the content tools, which set sizes of their own.
    if (FT_Set_Char_Size(ft, 0, static_cast<FT_F26Dot6>(size64), 72, 72) != 0)
        return out;
    // Bold, slant and the quarter shift below work on outlines, so embedded bitmaps are refused.
    if (FT_Load_Glyph(ft, glyph, FT_LOAD_TARGET_LIGHT | FT_LOAD_NO_BITMAP) != 0 || ft->glyph->format != FT_GLYPH_FORMAT_OUTLINE)
        return out;
    FT_Outline& outline = ft->glyph->outline;
    // Outline units are 64ths of a pixel, so the strength is size / 24 pixels: 1 pixel at size 24.
    if (face.syntheticBold)
        FT_Outline_Embolden(&outline, static_cast<FT_Pos>(std::lround(size * 64 / 24)));
    if (face.syntheticItalic) {
        // 0x3800 / 0x10000 is 0.21875: a point 16 pixels above the baseline moves 3.5 to the
        // right.
        const FT_Matrix shear{0x10000, 0x3800, 0, 0x10000};
        FT_Outline_Transform(&outline, &shear);
    }
    // 16 units are a quarter of a pixel. The shift has to precede rendering to show in the
    // antialiasing.
    FT_Outline_Translate(&outline, quarter * 16, 0);
    if (FT_Render_Glyph(ft->glyph, FT_RENDER_MODE_NORMAL) != 0)
        return out;
    const FT_Bitmap& bm = ft->glyph->bitmap;
    out.left = ft->glyph->bitmap_left;
    out.top = ft->glyph->bitmap_top;
    out.width = static_cast<int>(bm.width);
    out.height = static_cast<int>(bm.rows);
    out.alpha.resize(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height));
    // Copied row by row, because the pitch may be wider than the glyph.
    for (unsigned y = 0; y < bm.rows; ++y)
        std::copy_n(bm.buffer + static_cast<std::ptrdiff_t>(y) * bm.pitch, bm.width,
                    out.alpha.begin() + static_cast<std::ptrdiff_t>(y) * out.width);
    return out;
}

FontSet::LineImage FontSet::Render(std::string_view text, const std::string& font, float size, bool bold, bool italic,
                                   Color32 ink, bool tintEmoji)
{
    LineImage image;
    Face* face = text.empty() || !(size > 0) ? nullptr : FaceFor(font, bold, italic);
    if (!face)
        return image;
    // The small slack keeps float noise from adding a column: 20.0004 stays 20, while 20.2 becomes
    // 21.
    const int width = static_cast<int>(std::ceil(Width(text, font, size, bold, italic) - 1e-3f));
    const int height = static_cast<int>(std::ceil(LineHeight(font, size, bold, italic) - 1e-3f));
    if (width <= 0 || height <= 0 || width > 16384 || height > 16384)
        return image;
    Canvas canvas(width, height);
    const float baseline = std::round(face->ascender * size);
    // Only the ink's colour is used; its alpha has no effect on the image.
    const Color tint = Color32{ink.r, ink.g, ink.b, 255}.ToColor();

    const float emojiScale = size / static_cast<float>(FontLocator::EmojiStrike);
    float pen = 0;
    for (const Segment& s : Split(text, *face)) {
        unsigned previous = 0;
        for (unsigned g : s.glyphs) {
            if (s.emoji) {
                const FontFile::Bitmap& bm = EmojiBitmap(g).bitmap;
                if (!bm.empty()) {
                    // Area filter from the strike down to the size, at the pen's exact position.
                    const float x0 = pen + static_cast<float>(bm.left) * emojiScale;
                    const float y0 = baseline - static_cast<float>(bm.top) * emojiScale;
                    const float inv = 1 / emojiScale;
                    const int dx0 = static_cast<int>(std::floor(x0)), dy0 = static_cast<int>(std::floor(y0));
                    const int dx1 = static_cast<int>(std::ceil(x0 + static_cast<float>(bm.width) * emojiScale));
                    const int dy1 = static_cast<int>(std::ceil(y0 + static_cast<float>(bm.height) * emojiScale));
                    for (int dy = dy0; dy < dy1; ++dy)
                        for (int dx = dx0; dx < dx1; ++dx) {
                            // The output pixel's rectangle in strike pixels, clipped to the
                            // bitmap. At size 20 it spans 109 / 20 = 5.45 of them each way.
                            const float sx0 = std::max(0.0f, (static_cast<float>(dx) - x0) * inv);
                            const float sx1 = std::min(static_cast<float>(bm.width), (static_cast<float>(dx) + 1 - x0) * inv);
                            const float sy0 = std::max(0.0f, (static_cast<float>(dy) - y0) * inv);
                            const float sy1 = std::min(static_cast<float>(bm.height), (static_cast<float>(dy) + 1 - y0) * inv);
                            if (sx1 <= sx0 || sy1 <= sy0)
                                continue;
                            Color sum{0, 0, 0, 0};
                            for (int sy = static_cast<int>(sy0); sy < static_cast<int>(std::ceil(sy1)); ++sy) {
                                // Strike pixels cut by the rectangle's edge count by the part
                                // inside: from 5.45, pixel 5 weighs 0.55.
                                const float wy = std::min(sy1, sy + 1.0f) - std::max(sy0, static_cast<float>(sy));
                                for (int sx = static_cast<int>(sx0); sx < static_cast<int>(std::ceil(sx1)); ++sx) {
                                    const float w = wy * (std::min(sx1, sx + 1.0f) - std::max(sx0, static_cast<float>(sx)));
                                    const Color& p = bm.pixels[static_cast<std::size_t>(sy) * static_cast<std::size_t>(bm.width)
                                                               + static_cast<std::size_t>(sx)];
                                    sum = {sum.r + p.r * w, sum.g + p.g * w, sum.b + p.b * w, sum.a + p.a * w};
                                }
                            }
                            // Divides by the full area of the output pixel, not the clipped one,
                            // so pixels at the emoji's border fade out.
                            const float norm = emojiScale * emojiScale;
                            Color c{sum.r * norm, sum.g * norm, sum.b * norm, std::min(1.0f, sum.a * norm)};
                            // Alpha is left alone; scaling only the colours keeps the pixel
                            // premultiplied.
                            if (tintEmoji)
                                c = {c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a};
                            canvas.Over(dx, dy, c);
                        }
                }
                pen += EmojiAdvance(g) * emojiScale;
                continue;
            }
            pen += Kerning(*face, previous, g) * size;
            previous = g;
            // The pen's fraction of a pixel, to a quarter, moves the glyph: letters sit where they were measured.
            const float whole = std::floor(pen);
            // A pen at 12.6 gives 12 and quarter 2, so the glyph is drawn at 12.5. The limit
            // covers a tiny negative pen, whose fraction can round up to 1.
            const int quarter = std::min(3, static_cast<int>((pen - whole) * 4));
            const Coverage& glyph = GlyphCoverage(*face, g, size, quarter);
            const int left = static_cast<int>(whole) + glyph.left;
            // FreeType measures `top` upwards from the baseline, while image rows run down.
            const int top = static_cast<int>(baseline) - glyph.top;
            for (int y = 0; y < glyph.height; ++y)
                for (int x = 0; x < glyph.width; ++x) {
                    const float a = glyph.alpha[static_cast<std::size_t>(y * glyph.width + x)] / 255.0f;
                    canvas.Over(left + x, top + y, {tint.r * a, tint.g * a, tint.b * a, a});
                }
            pen += Advance(*face, g) * size;
        }
    }

    image.width = width;
    image.height = height;
    image.pixels.resize(canvas.pixels.size());
    const auto byte = [](float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    for (std::size_t i = 0; i < canvas.pixels.size(); ++i) {
        const Color& p = canvas.pixels[i];
        if (p.a <= 0)
            continue; // transparent black already
        // The canvas is premultiplied and the image is not: red 0.25 at alpha 0.5 is divided back
        // to 0.5 and stored as 128.
        const float un = 1 / p.a;
        image.pixels[i] = {byte(p.r * un), byte(p.g * un), byte(p.b * un), byte(p.a)};
    }
    return image;
}

} // namespace engine
