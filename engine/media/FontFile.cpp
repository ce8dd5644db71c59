#include "engine/media/FontFile.h"

#include FT_TRUETYPE_TABLES_H

#include <cstdio>
#include <filesystem>
#include <system_error>
#include <map>
#include <mutex>
#include <stdexcept>

namespace engine {

// --- UTF-8 -----------------------------------------------------------------------------------

std::u32string DecodeUtf8(std::string_view text)
{
    // Each lead byte says how many continuation bytes follow, and each of those adds six bits: E2
    // 82 AC gives 0x2, then 0x82, then U+20AC. `i` moves on only after a whole character, so an
    // error names the byte where the bad sequence starts.
    std::u32string out;
    std::size_t i = 0;
    const auto fail = [&] {
        throw std::invalid_argument("malformed UTF-8 at byte " + std::to_string(i) + " of \"" + std::string(text) + "\"");
    };
    while (i < text.size()) {
        const auto b0 = static_cast<unsigned char>(text[i]);
        int extra = 0;
        char32_t c = 0;
        if (b0 < 0x80) { c = b0; extra = 0; }
        else if ((b0 & 0xE0) == 0xC0) { c = b0 & 0x1F; extra = 1; }
        else if ((b0 & 0xF0) == 0xE0) { c = b0 & 0x0F; extra = 2; }
        else if ((b0 & 0xF8) == 0xF0) { c = b0 & 0x07; extra = 3; }
        else fail();
        // Must come before the loop below, which reads the continuation bytes without checking the
        // length. With `extra` 0 it can not fail.
        if (i + static_cast<std::size_t>(extra) >= text.size())
            fail();
        for (int k = 1; k <= extra; ++k) {
            const auto b = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            if ((b & 0xC0) != 0x80)
                fail();
            c = (c << 6) | (b & 0x3F);
        }
        // Overlong forms, surrogates and values past the last plane are not characters.
        static constexpr char32_t minimum[] = {0, 0x80, 0x800, 0x10000};
        if (c < minimum[extra] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
            fail();
        out.push_back(c);
        i += static_cast<std::size_t>(extra) + 1;
    }
    return out;
}

std::string CodepointName(char32_t c)
{
    char buffer[16];
    // Pads to at least four digits, so 0x41 becomes U+0041; the longest 32-bit value still fits
    // the buffer.
    std::snprintf(buffer, sizeof buffer, "U+%04X", static_cast<unsigned>(c));
    return buffer;
}

// --- FreeType --------------------------------------------------------------------------------

void CheckFreeType(FT_Error error, const std::string& what, const std::string& path)
{
    if (error)
        throw std::runtime_error(what + " failed for font " + path + " (FreeType error " + std::to_string(error) + ")");
}

FT_Library FreeTypeLibrary()
{
    // Initialised once, on first use. If that throws, the static stays unset and the next call
    // tries again. The handle is a plain pointer, so nothing here shuts the library down before
    // cached fonts release their faces at exit.
    static FT_Library library = [] {
        FT_Library l = nullptr;
        CheckFreeType(FT_Init_FreeType(&l), "FT_Init_FreeType", "(none)");
        return l;
    }();
    return library;
}

namespace {

// Big-endian reads that answer 0 past the end, so a damaged table yields no ligatures
// rather than a crash.
struct TableReader {
    const std::vector<unsigned char>& bytes;

    unsigned U16(std::size_t at) const
    {
        return at + 2 <= bytes.size() ? (unsigned{bytes[at]} << 8) | bytes[at + 1] : 0;
    }
    std::size_t U32(std::size_t at) const { return (std::size_t{U16(at)} << 16) | U16(at + 2); }
    bool Has(std::size_t at, std::size_t size) const { return at + size <= bytes.size(); }
};

// Coverage index of the glyphs a coverage table lists, in order.
std::vector<unsigned> CoveredGlyphs(const TableReader& r, std::size_t at)
{
    // Entry n is the glyph whose ligature set is number n, so positions matter as much as values.
    // Any format but 1 and 2 gives an empty list.
    std::vector<unsigned> glyphs;
    const unsigned format = r.U16(at);
    const unsigned count = r.U16(at + 2);
    if (format == 1) {
        for (unsigned i = 0; i < count && r.Has(at + 4 + 2 * i, 2); ++i)
            glyphs.push_back(r.U16(at + 4 + 2 * i));
    } else if (format == 2) {
        for (unsigned i = 0; i < count && r.Has(at + 4 + 6 * i, 6); ++i) {
            // A range record holds first glyph, last glyph and the coverage index of the first: 10
            // to 12 at index 4 fills entries 4, 5 and 6. Entries that no range fills stay 0.
            const unsigned start = r.U16(at + 4 + 6 * i), end = r.U16(at + 6 + 6 * i);
            const unsigned index = r.U16(at + 8 + 6 * i);
            if (end < start || end - start > 0xFFFF)
                continue;
            if (glyphs.size() < index + (end - start) + 1)
                glyphs.resize(index + (end - start) + 1);
            for (unsigned g = start; g <= end; ++g)
                glyphs[index + (g - start)] = g;
        }
    }
    return glyphs;
}

} // namespace

FontFile::FontFile(std::string path, FT_Face face)
    : _path(std::move(path))
    , _face(face)
{
}

namespace {

// Every thread opens and closes its faces in the one FreeType library, which allows that only
// one at a time. Never destroyed: a thread's faces may close after static destructors ran.
std::mutex& LibraryMutex()
{
    static auto* mutex = new std::mutex;
    return *mutex;
}

} // namespace

FontFile::~FontFile()
{
    std::lock_guard lock(LibraryMutex());
    FT_Done_Face(_face);
}

std::shared_ptr<FontFile> FontFile::Open(const std::string& path)
{
    // A face keeps the glyph it loaded last and its size, so each thread has faces of its own.
    thread_local std::map<std::string, std::shared_ptr<FontFile>> cache;
    if (auto it = cache.find(path); it != cache.end())
        return it->second;
    // FreeType would block on a FIFO and read a folder as a broken font.
    std::error_code fileError;
    if (!std::filesystem::is_regular_file(path, fileError))
        throw std::runtime_error("cannot open font " + path + ": " + (fileError ? fileError.message() : "not a font file"));
    FT_Face face = nullptr;
    std::unique_lock lock(LibraryMutex());
    const FT_Error error = FT_New_Face(FreeTypeLibrary(), path.c_str(), 0, &face);
    lock.unlock();
    if (error)
        throw std::runtime_error("cannot open font " + path + " (FreeType error " + std::to_string(error) + ")");
    std::shared_ptr<FontFile> font(new FontFile(path, face));
    font->LoadLigatures();
    cache.emplace(path, font);
    return font;
}

unsigned FontFile::GlyphIndex(char32_t c) const { return FT_Get_Char_Index(_face, c); }

// Walks GSUB from the lookup list to lookups, subtables, ligature sets and ligatures; each offset
// counts from the start of the table that holds it. Scripts and features are not read, so ligature
// lookups are gathered whatever feature they serve. A font without the table simply has no
// ligatures.
void FontFile::LoadLigatures()
{
    FT_ULong length = 0;
    // With no buffer, FreeType only reports the table's length; the second call fills a buffer of
    // that size.
    if (FT_Load_Sfnt_Table(_face, FT_MAKE_TAG('G', 'S', 'U', 'B'), 0, nullptr, &length) || length == 0)
        return;
    std::vector<unsigned char> bytes(length);
    if (FT_Load_Sfnt_Table(_face, FT_MAKE_TAG('G', 'S', 'U', 'B'), 0, bytes.data(), &length))
        return;
    const TableReader r{bytes};
    const std::size_t lookupList = r.U16(8);
    const unsigned lookupCount = r.U16(lookupList);
    for (unsigned l = 0; l < lookupCount; ++l) {
        const std::size_t lookup = lookupList + r.U16(lookupList + 2 + 2 * l);
        const unsigned type = r.U16(lookup);
        const unsigned subtables = r.U16(lookup + 4);
        std::unordered_map<unsigned, std::vector<Ligature>> ligatures;
        for (unsigned s = 0; s < subtables; ++s) {
            std::size_t sub = lookup + r.U16(lookup + 6 + 2 * s);
            if (type == 7) { // extension: the real subtable sits further on
                if (r.U16(sub + 2) != 4)
                    continue;
                // The 32-bit offset counts from the extension subtable itself, hence the addition.
                sub += r.U32(sub + 4);
            } else if (type != 4) {
                continue;
            }
            if (r.U16(sub) != 1)
                continue;
            const auto firstGlyphs = CoveredGlyphs(r, sub + r.U16(sub + 2));
            const unsigned setCount = r.U16(sub + 4);
            // Set i belongs to covered glyph i, so sets beyond the coverage list have no first
            // glyph and are left out.
            for (unsigned i = 0; i < setCount && i < firstGlyphs.size(); ++i) {
                const std::size_t set = sub + r.U16(sub + 6 + 2 * i);
                const unsigned count = r.U16(set);
                auto& list = ligatures[firstGlyphs[i]];
                for (unsigned k = 0; k < count; ++k) {
                    const std::size_t lig = set + r.U16(set + 2 + 2 * k);
                    const unsigned components = r.U16(lig + 2);
                    // The count includes the first glyph, which is not stored: 3 components mean 2
                    // glyph ids, or 4 bytes. A count of 0 has to be caught first, because the
                    // unsigned subtraction would wrap.
                    if (components == 0 || !r.Has(lig + 4, 2 * (components - 1)))
                        continue;
                    Ligature entry{{}, r.U16(lig)};
                    for (unsigned c = 1; c < components; ++c)
                        entry.components.push_back(r.U16(lig + 4 + 2 * (c - 1)));
                    list.push_back(std::move(entry));
                }
            }
        }
        if (!ligatures.empty())
            _lookups.push_back(std::move(ligatures));
    }
}

// Each lookup runs over the whole output of the one before, so a later lookup can join glyphs that
// an earlier one made. Unmatched glyphs pass through unchanged.
std::vector<unsigned> FontFile::Ligate(std::vector<unsigned> glyphs) const
{
    for (const auto& lookup : _lookups) {
        std::vector<unsigned> out;
        for (std::size_t i = 0; i < glyphs.size();) {
            const Ligature* best = nullptr;
            if (auto it = lookup.find(glyphs[i]); it != lookup.end()) {
                for (const Ligature& lig : it->second) {
                    // Keeps std::equal from reading past the last glyph.
                    if (i + 1 + lig.components.size() > glyphs.size())
                        continue;
                    // Only a strictly longer match replaces the best, so among equal lengths the
                    // one the font lists first wins.
                    if (std::equal(lig.components.begin(), lig.components.end(), glyphs.begin() + static_cast<long>(i) + 1)
                        && (!best || lig.components.size() > best->components.size()))
                        best = &lig;
                }
            }
            if (best) {
                out.push_back(best->glyph);
                // Skips the first glyph and its components: a ligature with 2 further components
                // uses up 3 glyphs.
                i += best->components.size() + 1;
            } else {
                out.push_back(glyphs[i]);
                ++i;
            }
        }
        glyphs = std::move(out);
    }
    return glyphs;
}

// Changes the size of the shared face, which later glyph loads use. y_ppem is in 64ths of a pixel,
// so 6976 comes back as 109.
int FontFile::SelectLargestStrike()
{
    if (_face->num_fixed_sizes <= 0)
        throw std::runtime_error("font " + _path + " has no bitmap strike");
    int best = 0;
    for (int i = 1; i < _face->num_fixed_sizes; ++i)
        if (_face->available_sizes[i].y_ppem > _face->available_sizes[best].y_ppem)
            best = i;
    CheckFreeType(FT_Select_Size(_face, best), "FT_Select_Size", _path);
    return static_cast<int>(_face->available_sizes[best].y_ppem >> 6);
}

FontFile::Bitmap FontFile::RenderColorGlyph(unsigned glyph) const
{
    CheckFreeType(FT_Load_Glyph(_face, glyph, FT_LOAD_COLOR | FT_LOAD_RENDER), "FT_Load_Glyph", _path);
    // The slot is overwritten by the next glyph load on this face, so its pixels are copied out.
    const FT_GlyphSlot slot = _face->glyph;
    const FT_Bitmap& bm = slot->bitmap;
    Bitmap out;
    out.left = slot->bitmap_left;
    out.top = slot->bitmap_top;
    out.advance = static_cast<float>(slot->advance.x) / 64.0f;
    // A blank glyph such as a space still carries its advance.
    if (bm.width == 0 || bm.rows == 0)
        return out;
    if (bm.pixel_mode != FT_PIXEL_MODE_BGRA && bm.pixel_mode != FT_PIXEL_MODE_GRAY && bm.pixel_mode != FT_PIXEL_MODE_MONO)
        throw std::runtime_error("unsupported glyph pixel mode in font " + _path);
    out.width = static_cast<int>(bm.width);
    out.height = static_cast<int>(bm.rows);
    out.pixels.resize(static_cast<std::size_t>(bm.width) * bm.rows);
    for (unsigned y = 0; y < bm.rows; ++y) {
        // Rows are stepped by pitch rather than width, as they may be padded.
        const unsigned char* row = bm.buffer + static_cast<std::ptrdiff_t>(y) * bm.pitch;
        for (unsigned x = 0; x < bm.width; ++x) {
            Color c;
            if (bm.pixel_mode == FT_PIXEL_MODE_BGRA) { // premultiplied already
                const unsigned char* p = row + 4 * x;
                // Bytes are stored blue, green, red, alpha, so red is read from p[2].
                c = {p[2] / 255.0f, p[1] / 255.0f, p[0] / 255.0f, p[3] / 255.0f};
            } else if (bm.pixel_mode == FT_PIXEL_MODE_GRAY) {
                const float a = row[x] / 255.0f;
                c = {a, a, a, a};
            } else {
                // One bit per pixel, leftmost in the high bit: x = 10 tests 0x20 in byte 1.
                const float a = (row[x / 8] & (0x80 >> (x % 8))) ? 1.0f : 0.0f;
                c = {a, a, a, a};
            }
            out.pixels[static_cast<std::size_t>(y) * bm.width + x] = c;
        }
    }
    return out;
}

} // namespace engine
