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

// The run of each line of a block, by lane, as one byte: the paying type times 16 plus the
// length, which is also the run's place in a table by type and length. A line whose run is wilds
// alone, or that has no run, holds SymbolWild; lanes past the last line hold runs of 0.
struct RCBlockRuns {
    static constexpr std::uint8_t Of(std::uint8_t type, int count) { return static_cast<std::uint8_t>(type << 4 | count); }

    alignas(32) RCLineBlocks::Lane run{};

    std::uint8_t type(std::size_t lane) const { return run[lane] >> 4; }
    std::uint8_t count(std::size_t lane) const { return run[lane] & 15; }
};

// The run lengths of each type a search hands on, as bits: bit n of a type's entry stands for a
// run of n. Lengths 0 to 7 and 8 to 15 take a byte each per type, so either is looked up by
// type in one shuffle.
struct RCHandedRuns {
    static constexpr int MaxLength = 15;

    alignas(16) RCTypeBytes low{};
    alignas(16) RCTypeBytes high{};

    // A length outside 0 to 15 throws.
    void Add(std::size_t type, int length);
    bool Has(std::size_t type, int length) const
    {
        return (((length < 8 ? low : high)[type] >> (length & 7)) & 1) != 0;
    }
};

enum class RCLineSearchPath { Plain, Ssse3, Avx2 };


// The widest path this processor runs.
RCLineSearchPath BestLineSearchPath();
bool CanRun(RCLineSearchPath path);

// A search fills `out` with the runs of a block's lines and returns the lanes, as bits, whose run
// `handed` holds.
using RCBlockSearch = std::uint32_t (*)(const RCLineBlocks& lines, int block, const RCGridBytes& grid,
                                        const RCHandedRuns& handed, RCBlockRuns& out);
// The search of a path; a path the processor cannot run throws.
RCBlockSearch BlockSearchOf(RCLineSearchPath path);

// The searches themselves. The vector ones are defined here, each compiled for its instruction
// set, so that an evaluation compiled for the same set takes them in line.
std::uint32_t SearchBlockPlain(const RCLineBlocks& lines, int block, const RCGridBytes& grid,
                               const RCHandedRuns& handed, RCBlockRuns& out);

#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
#define SLOTS_SHUFFLE_SEARCH 1
#include <immintrin.h>

static_assert(RCSymbolTypeCount <= 16, "a type lookup is one 16-byte shuffle");

// The cells' codes for a sweep, by type. Going along a line, the rising code keeps the highest
// and the falling one the lowest so far; a wild rises as 0 and falls as 0xFF, and a scatter or a
// blank rises above every type and falls to 0. The run goes on while the lowest falling code is
// still at least the highest rising one: all its symbols are wilds or one type. The run's type
// is then the lowest of the two at its end, 0 for wilds alone; past the end, that lowest code is
// a scatter's or blank's 0 or a type that is not above the run's, so the highest of them along
// the line is the run's type.
inline constexpr RCTypeBytes RisingCodes = [] {
    RCTypeBytes codes{};
    for (std::size_t t = 0; t < codes.size(); ++t)
        codes[t] = static_cast<std::uint8_t>(t);
    codes[static_cast<std::size_t>(RCSymbolType::SymbolWild)] = 0;
    for (std::size_t t : {std::size_t{0}, static_cast<std::size_t>(RCSymbolType::SymbolScatter)})
        codes[t] = 0x7F;
    return codes;
}();
inline constexpr RCTypeBytes FallingCodes = [] {
    RCTypeBytes codes{};
    for (std::size_t t = 0; t < codes.size(); ++t)
        codes[t] = static_cast<std::uint8_t>(t);
    codes[static_cast<std::size_t>(RCSymbolType::SymbolWild)] = 0xFF;
    codes[static_cast<std::size_t>(RCSymbolType::SymbolScatter)] = 0;
    return codes;
}();
static_assert(static_cast<int>(RCSymbolType::SymbolNone) == 0 && static_cast<int>(RCSymbolType::SymbolWild) == 1,
              "a run of wilds alone takes the wild's type by raising the type code 0 to 1");

// The run builder for 16 lines at once, in one sweep along the places, without a branch on the
// symbols (the codes above).
__attribute__((target("ssse3"))) inline std::uint32_t SearchBlockHalfSsse3(const RCLineBlocks& lines, int block,
                                                                           int half, __m128i rising, __m128i falling,
                                                                           const RCHandedRuns& handed, RCBlockRuns& out)
{
    __m128i highest = _mm_setzero_si128();
    __m128i lowest = _mm_set1_epi8(-1);
    __m128i type = _mm_setzero_si128();
    __m128i count = _mm_setzero_si128();
    for (int place = 0; place < lines.places(); ++place) {
        const __m128i at = _mm_loadu_si128(reinterpret_cast<const __m128i*>(lines.At(block, place).data() + 16 * half));
        highest = _mm_max_epu8(highest, _mm_shuffle_epi8(rising, at));
        lowest = _mm_min_epu8(lowest, _mm_shuffle_epi8(falling, at));
        const __m128i least = _mm_min_epu8(lowest, highest);
        count = _mm_sub_epi8(count, _mm_cmpeq_epi8(least, highest));
        type = _mm_max_epu8(type, least);
    }
    type = _mm_max_epu8(type, _mm_set1_epi8(static_cast<char>(RCSymbolType::SymbolWild)));
    // Types and lengths stay below 16, so the type's shift does not cross into the next byte.
    _mm_store_si128(reinterpret_cast<__m128i*>(out.run.data() + 16 * half), _mm_or_si128(_mm_slli_epi16(type, 4), count));
    // The type's byte for the run's length, and the length's bit in that byte.
    const __m128i low = _mm_shuffle_epi8(_mm_load_si128(reinterpret_cast<const __m128i*>(handed.low.data())), type);
    const __m128i high = _mm_shuffle_epi8(_mm_load_si128(reinterpret_cast<const __m128i*>(handed.high.data())), type);
    const __m128i isHigh = _mm_cmpgt_epi8(count, _mm_set1_epi8(7));
    const __m128i lengths = _mm_or_si128(_mm_and_si128(isHigh, high), _mm_andnot_si128(isHigh, low));
    const __m128i bit = _mm_shuffle_epi8(_mm_set1_epi64x(0x8040201008040201), count);
    return static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_and_si128(lengths, bit), bit)));
}

__attribute__((target("ssse3"))) inline std::uint32_t SearchBlockSsse3(const RCLineBlocks& lines, int block,
                                                                       const RCGridBytes& grid,
                                                                       const RCHandedRuns& handed, RCBlockRuns& out)
{
    static_assert(sizeof(RCGridBytes) == 16);
    const __m128i cells = _mm_loadu_si128(reinterpret_cast<const __m128i*>(grid.data()));
    const __m128i rising = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(RisingCodes.data())), cells);
    const __m128i falling = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(FallingCodes.data())), cells);
    return SearchBlockHalfSsse3(lines, block, 0, rising, falling, handed, out) |
           SearchBlockHalfSsse3(lines, block, 1, rising, falling, handed, out) << 16;
}

// The same sweep for all 32 lines of a block in one register: the byte shuffle works within
// each 16-byte half, so both halves hold the grid's codes.
__attribute__((target("avx2"))) inline std::uint32_t SearchBlockAvx2(const RCLineBlocks& lines, int block,
                                                                     const RCGridBytes& grid,
                                                                     const RCHandedRuns& handed, RCBlockRuns& out)
{
    const __m128i cells = _mm_loadu_si128(reinterpret_cast<const __m128i*>(grid.data()));
    const __m256i rising = _mm256_broadcastsi128_si256(
        _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(RisingCodes.data())), cells));
    const __m256i falling = _mm256_broadcastsi128_si256(
        _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(FallingCodes.data())), cells));
    __m256i highest = _mm256_setzero_si256();
    __m256i lowest = _mm256_set1_epi8(-1);
    __m256i type = _mm256_setzero_si256();
    __m256i count = _mm256_setzero_si256();
    for (int place = 0; place < lines.places(); ++place) {
        const __m256i at = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(lines.At(block, place).data()));
        highest = _mm256_max_epu8(highest, _mm256_shuffle_epi8(rising, at));
        lowest = _mm256_min_epu8(lowest, _mm256_shuffle_epi8(falling, at));
        const __m256i least = _mm256_min_epu8(lowest, highest);
        count = _mm256_sub_epi8(count, _mm256_cmpeq_epi8(least, highest));
        type = _mm256_max_epu8(type, least);
    }
    type = _mm256_max_epu8(type, _mm256_set1_epi8(static_cast<char>(RCSymbolType::SymbolWild)));
    _mm256_store_si256(reinterpret_cast<__m256i*>(out.run.data()), _mm256_or_si256(_mm256_slli_epi16(type, 4), count));
    const __m256i low = _mm256_shuffle_epi8(
        _mm256_broadcastsi128_si256(_mm_load_si128(reinterpret_cast<const __m128i*>(handed.low.data()))), type);
    const __m256i high = _mm256_shuffle_epi8(
        _mm256_broadcastsi128_si256(_mm_load_si128(reinterpret_cast<const __m128i*>(handed.high.data()))), type);
    const __m256i lengths = _mm256_blendv_epi8(low, high, _mm256_cmpgt_epi8(count, _mm256_set1_epi8(7)));
    const __m256i bit = _mm256_shuffle_epi8(_mm256_set1_epi64x(0x8040201008040201), count);
    return static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(_mm256_and_si256(lengths, bit), bit)));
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
