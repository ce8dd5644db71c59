#pragma once
// The run search of many paylines at once. Lines are laid out in blocks of 32, one byte per line
// for each place along them naming the cell there, so a block's symbols at one place are a single
// byte shuffle of the grid, and its runs grow side by side in one sweep along the places, without
// a branch on the symbols. Three paths give the same results: AVX2 takes a whole block (every
// line of our machines) in one register, SSSE3 half a block at a time, and the plain one walks
// each line with the run builder. The widest the processor has is chosen at run time.

#include "Slots/RCSymbolGrid.h"

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// The grid as one byte per cell, column-major, and a 16th byte that is always blank.
using RCGridBytes = std::array<std::uint8_t, GridCells + 1>;
// A byte for each symbol type, looked up by type in one shuffle.
using RCTypeBytes = std::array<std::uint8_t, 16>;

class RCLineBlocks {
public:
    static constexpr int Lanes = 32;
    // What a line reads past its end: the blank 16th byte, which ends a run like a blank view.
    static constexpr std::uint8_t NoCell = GridCells;

    using Lane = std::array<std::uint8_t, Lanes>;

    RCLineBlocks() = default;
    // Each line as cell indices, in line order, no cell twice.
    explicit RCLineBlocks(std::span<const std::vector<std::uint8_t>> lines);

    int lineCount() const { return _lineCount; }
    int blockCount() const { return (_lineCount + Lanes - 1) / Lanes; }
    // The longest line.
    int places() const { return _places; }
    // The cells of a block's lines at one place along them.
    const Lane& At(int block, int place) const
    {
        return _cells[static_cast<std::size_t>(block * _places + place)];
    }

private:
    int _lineCount = 0;
    int _places = 0;
    std::vector<Lane> _cells;
};

// The run of each line of a block, by lane: the paying type and the length. A line whose run is
// wilds alone, or that has no run, holds SymbolWild; lanes past the last line hold runs of 0.
struct RCBlockRuns {
    alignas(32) RCLineBlocks::Lane type{};
    alignas(32) RCLineBlocks::Lane count{};
};

enum class RCLineSearchPath { Plain, Ssse3, Avx2 };


// The widest path this processor runs.
RCLineSearchPath BestLineSearchPath();
bool CanRun(RCLineSearchPath path);

// A search fills `out` with the runs of a block's lines and returns the lanes, as bits, whose run
// is at least `shortest[type]` long; `shortest` is indexed by type, each entry 1 to 16.
using RCBlockSearch = std::uint32_t (*)(const RCLineBlocks& lines, int block, const RCGridBytes& grid,
                                        const RCTypeBytes& shortest, RCBlockRuns& out);
// The search of a path; a path the processor cannot run throws.
RCBlockSearch BlockSearchOf(RCLineSearchPath path);

// The searches themselves. The vector ones are defined here, each compiled for its instruction
// set, so that an evaluation compiled for the same set takes them in line.
std::uint32_t SearchBlockPlain(const RCLineBlocks& lines, int block, const RCGridBytes& grid,
                               const RCTypeBytes& shortest, RCBlockRuns& out);

#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
#define SLOTS_SHUFFLE_SEARCH 1
#include <immintrin.h>

static_assert(RCSymbolTypeCount <= 16, "a type lookup is one 16-byte shuffle");

// The run builder for 16 lines at once, in one sweep along the places: while a line has read
// only wilds its type is open; the first other symbol names it, and the run goes on over the
// cells holding a wild or that type. A scatter, a blank or the line's end closes the run, and a
// run closed before its type was named (or named by a scatter or blank) is wilds alone.
__attribute__((target("ssse3"))) inline std::uint32_t SearchBlockHalfSsse3(const RCLineBlocks& lines, int block,
                                                                           int half, __m128i cells, __m128i shortest,
                                                                           RCBlockRuns& out)
{
    const __m128i wild = _mm_set1_epi8(static_cast<char>(RCSymbolType::SymbolWild));
    const __m128i scatter = _mm_set1_epi8(static_cast<char>(RCSymbolType::SymbolScatter));
    __m128i open = _mm_set1_epi8(-1);
    __m128i alive = open;
    __m128i type = _mm_setzero_si128();
    __m128i count = _mm_setzero_si128();
    for (int place = 0; place < lines.places(); ++place) {
        const __m128i at = _mm_loadu_si128(reinterpret_cast<const __m128i*>(lines.At(block, place).data() + 16 * half));
        const __m128i t = _mm_shuffle_epi8(cells, at);
        const __m128i isWild = _mm_cmpeq_epi8(t, wild);
        type = _mm_or_si128(type, _mm_andnot_si128(isWild, _mm_and_si128(open, t)));
        open = _mm_and_si128(open, isWild);
        const __m128i same = _mm_and_si128(_mm_cmpeq_epi8(t, type), _mm_cmpgt_epi8(t, scatter));
        alive = _mm_and_si128(alive, _mm_or_si128(isWild, same));
        count = _mm_sub_epi8(count, alive);
    }
    const __m128i ordinary = _mm_cmpgt_epi8(type, scatter);
    type = _mm_or_si128(_mm_and_si128(ordinary, type), _mm_andnot_si128(ordinary, wild));
    _mm_store_si128(reinterpret_cast<__m128i*>(out.type.data() + 16 * half), type);
    _mm_store_si128(reinterpret_cast<__m128i*>(out.count.data() + 16 * half), count);
    // Runs and lengths stay below 17, so a signed compare is exact.
    const __m128i least = _mm_shuffle_epi8(shortest, type);
    return static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpgt_epi8(count, _mm_sub_epi8(least, _mm_set1_epi8(1)))));
}

__attribute__((target("ssse3"))) inline std::uint32_t SearchBlockSsse3(const RCLineBlocks& lines, int block,
                                                                       const RCGridBytes& grid,
                                                                       const RCTypeBytes& shortest, RCBlockRuns& out)
{
    static_assert(sizeof(RCGridBytes) == 16);
    const __m128i cells = _mm_loadu_si128(reinterpret_cast<const __m128i*>(grid.data()));
    const __m128i least = _mm_loadu_si128(reinterpret_cast<const __m128i*>(shortest.data()));
    return SearchBlockHalfSsse3(lines, block, 0, cells, least, out) |
           SearchBlockHalfSsse3(lines, block, 1, cells, least, out) << 16;
}

// The same sweep for all 32 lines of a block in one register: the byte shuffle works within
// each 16-byte half, so both halves hold the grid.
__attribute__((target("avx2"))) inline std::uint32_t SearchBlockAvx2(const RCLineBlocks& lines, int block,
                                                                     const RCGridBytes& grid,
                                                                     const RCTypeBytes& shortest, RCBlockRuns& out)
{
    const __m256i cells = _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(grid.data())));
    const __m256i wild = _mm256_set1_epi8(static_cast<char>(RCSymbolType::SymbolWild));
    const __m256i scatter = _mm256_set1_epi8(static_cast<char>(RCSymbolType::SymbolScatter));
    __m256i open = _mm256_set1_epi8(-1);
    __m256i alive = open;
    __m256i type = _mm256_setzero_si256();
    __m256i count = _mm256_setzero_si256();
    for (int place = 0; place < lines.places(); ++place) {
        const __m256i at = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(lines.At(block, place).data()));
        const __m256i t = _mm256_shuffle_epi8(cells, at);
        const __m256i isWild = _mm256_cmpeq_epi8(t, wild);
        type = _mm256_or_si256(type, _mm256_andnot_si256(isWild, _mm256_and_si256(open, t)));
        open = _mm256_and_si256(open, isWild);
        const __m256i same = _mm256_and_si256(_mm256_cmpeq_epi8(t, type), _mm256_cmpgt_epi8(t, scatter));
        alive = _mm256_and_si256(alive, _mm256_or_si256(isWild, same));
        count = _mm256_sub_epi8(count, alive);
    }
    const __m256i ordinary = _mm256_cmpgt_epi8(type, scatter);
    type = _mm256_blendv_epi8(wild, type, ordinary);
    _mm256_store_si256(reinterpret_cast<__m256i*>(out.type.data()), type);
    _mm256_store_si256(reinterpret_cast<__m256i*>(out.count.data()), count);
    const __m256i least = _mm256_shuffle_epi8(
        _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(shortest.data()))), type);
    return static_cast<std::uint32_t>(
        _mm256_movemask_epi8(_mm256_cmpgt_epi8(count, _mm256_sub_epi8(least, _mm256_set1_epi8(1)))));
}

#endif

// Defined here so that an evaluation takes them in line:
// ReadGrid: the grid's bytes; false when a cell holds a type outside the enumeration.
// CellsOf: the cells holding `type`, as bits by cell index.
#if defined(__SSE2__)
inline bool ReadGrid(const RCSymbolGrid& grid, RCGridBytes& out)
{
    // Four words of four types; the last starts one cell early and drops it, so nothing past
    // the grid is read, and its fourth word reads as the blank 16th byte.
    const RCSymbolType* types = grid.types.data();
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(types));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(types + 4));
    const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(types + 8));
    const __m128i d = _mm_srli_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(types + 11)), 4);
    const __m128i last = _mm_set1_epi32(RCSymbolTypeCount - 1);
    const __m128i ab = _mm_packs_epi32(a, b), cd = _mm_packs_epi32(c, d);
    __m128i outside = _mm_or_si128(_mm_cmpgt_epi32(a, last), _mm_cmplt_epi32(a, _mm_setzero_si128()));
    outside = _mm_or_si128(outside, _mm_or_si128(_mm_cmpgt_epi32(b, last), _mm_cmplt_epi32(b, _mm_setzero_si128())));
    outside = _mm_or_si128(outside, _mm_or_si128(_mm_cmpgt_epi32(c, last), _mm_cmplt_epi32(c, _mm_setzero_si128())));
    outside = _mm_or_si128(outside, _mm_or_si128(_mm_cmpgt_epi32(d, last), _mm_cmplt_epi32(d, _mm_setzero_si128())));
    // One store, so the searches' loads of the whole grid are forwarded from it.
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out.data()), _mm_packus_epi16(ab, cd));
    return _mm_movemask_epi8(outside) == 0;
}

inline std::uint32_t CellsOf(const RCGridBytes& grid, RCSymbolType type)
{
    const __m128i cells = _mm_loadu_si128(reinterpret_cast<const __m128i*>(grid.data()));
    const __m128i t = _mm_set1_epi8(static_cast<char>(type));
    return static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(cells, t))) & ((1u << GridCells) - 1);
}
#else
inline bool ReadGrid(const RCSymbolGrid& grid, RCGridBytes& out)
{
    bool declared = true;
    for (std::size_t c = 0; c < GridCells; ++c) {
        declared &= IsDeclaredSymbolType(grid.types[c]);
        out[c] = static_cast<std::uint8_t>(grid.types[c]);
    }
    out[GridCells] = 0;
    return declared;
}

inline std::uint32_t CellsOf(const RCGridBytes& grid, RCSymbolType type)
{
    std::uint32_t cells = 0;
    for (std::size_t c = 0; c < GridCells; ++c)
        cells |= std::uint32_t{grid[c] == static_cast<std::uint8_t>(type)} << c;
    return cells;
}
#endif
