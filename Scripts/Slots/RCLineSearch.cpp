#include "Slots/RCLineSearch.h"

#include "Slots/RCRun.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
#define SLOTS_SHUFFLE_SEARCH 1
#include <immintrin.h>
#endif

RCLineBlocks::RCLineBlocks(std::span<const std::vector<std::uint8_t>> lines)
    : _lineCount(static_cast<int>(lines.size()))
{
    for (const auto& line : lines) {
        if (line.size() > GridCells)
            throw std::invalid_argument("a line of " + std::to_string(line.size()) + " cells repeats a cell");
        _places = std::max(_places, static_cast<int>(line.size()));
    }
    Lane empty;
    empty.fill(NoCell);
    _cells.assign(static_cast<std::size_t>(blockCount() * _places), empty);
    for (int i = 0; i < _lineCount; ++i) {
        const auto& line = lines[static_cast<std::size_t>(i)];
        for (std::size_t j = 0; j < line.size(); ++j)
            _cells[static_cast<std::size_t>(i / Lanes * _places) + j][static_cast<std::size_t>(i % Lanes)] = line[j];
    }
}

namespace {

std::uint32_t Reaching(const RCBlockRuns& runs, const RCLineBlocks::Lane& shortest)
{
    std::uint32_t lanes = 0;
    for (std::size_t lane = 0; lane < RCLineBlocks::Lanes; ++lane)
        lanes |= std::uint32_t{runs.count[lane] >= shortest[runs.type[lane]]} << lane;
    return lanes;
}

} // namespace

std::uint32_t SearchBlockPlain(const RCLineBlocks& lines, int block, const RCGridBytes& grid,
                               const RCLineBlocks::Lane& shortest, RCBlockRuns& out)
{
    for (std::size_t lane = 0; lane < RCLineBlocks::Lanes; ++lane) {
        RCRun run;
        for (int place = 0; place < lines.places(); ++place)
            if (!run.Add(static_cast<RCSymbolType>(grid[lines.At(block, place)[lane]])))
                break;
        out.type[lane] = static_cast<std::uint8_t>(run.count > 0 ? run.type : RCSymbolType::SymbolWild);
        out.count[lane] = static_cast<std::uint8_t>(run.count);
    }
    return Reaching(out, shortest);
}

#ifdef SLOTS_SHUFFLE_SEARCH

bool ReadGrid(const RCSymbolGrid& grid, RCGridBytes& out)
{
    // Four words of four types; the last starts one cell early and drops it, so nothing past
    // the grid is read, and its fourth word reads as the blank 16th byte.
    const RCSymbolType* types = grid.types.data();
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(types));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(types + 4));
    const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(types + 8));
    const __m128i d = _mm_srli_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(types + 11)), 4);
    const __m128i last = _mm_set1_epi32(RCSymbolTypeCount - 1);
    const __m128i zero = _mm_setzero_si128();
    __m128i outside = _mm_or_si128(_mm_cmpgt_epi32(a, last), _mm_cmplt_epi32(a, zero));
    outside = _mm_or_si128(outside, _mm_or_si128(_mm_cmpgt_epi32(b, last), _mm_cmplt_epi32(b, zero)));
    outside = _mm_or_si128(outside, _mm_or_si128(_mm_cmpgt_epi32(c, last), _mm_cmplt_epi32(c, zero)));
    outside = _mm_or_si128(outside, _mm_or_si128(_mm_cmpgt_epi32(d, last), _mm_cmplt_epi32(d, zero)));
    // One store, so the searches' loads of the whole grid are forwarded from it.
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out.data()),
                     _mm_packus_epi16(_mm_packs_epi32(a, b), _mm_packs_epi32(c, d)));
    return _mm_movemask_epi8(outside) == 0;
}

bool HasVectorLineSearch()
{
    static const bool has = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("ssse3") != 0;
    }();
    return has;
}

namespace {

// The symbols of a block's lines at one place along them.
__attribute__((target("ssse3"))) __m128i SymbolsAt(__m128i cells, const RCLineBlocks::Lane& at)
{
    return _mm_shuffle_epi8(cells, _mm_loadu_si128(reinterpret_cast<const __m128i*>(at.data())));
}

} // namespace

__attribute__((target("ssse3"))) std::uint32_t SearchBlockVector(const RCLineBlocks& lines, int block,
                                                                  const RCGridBytes& grid,
                                                                  const RCLineBlocks::Lane& shortest, RCBlockRuns& out)
{
    static_assert(sizeof(RCGridBytes) == 16);
    const __m128i cells = _mm_loadu_si128(reinterpret_cast<const __m128i*>(grid.data()));
    const __m128i wild = _mm_set1_epi8(static_cast<char>(RCSymbolType::SymbolWild));
    const __m128i scatter = _mm_set1_epi8(static_cast<char>(RCSymbolType::SymbolScatter));

    // The run builder for 16 lines at once, in two sweeps that carry little from place to place.
    // First the type: the first symbol after the leading wilds names it when it is an ordinary
    // symbol; a scatter, a blank or the line's end there leaves a run of wilds alone.
    __m128i leading = _mm_set1_epi8(-1);
    __m128i first = _mm_setzero_si128();
    for (int place = 0; place < lines.places(); ++place) {
        const __m128i t = SymbolsAt(cells, lines.At(block, place));
        const __m128i isWild = _mm_cmpeq_epi8(t, wild);
        first = _mm_or_si128(first, _mm_and_si128(leading, _mm_andnot_si128(isWild, t)));
        leading = _mm_and_si128(leading, isWild);
    }
    const __m128i ordinary = _mm_cmpgt_epi8(first, scatter);
    const __m128i type = _mm_or_si128(_mm_and_si128(ordinary, first), _mm_andnot_si128(ordinary, wild));
    // Then the run: the leading cells holding a wild or that type.
    __m128i alive = _mm_set1_epi8(-1);
    __m128i count = _mm_setzero_si128();
    for (int place = 0; place < lines.places(); ++place) {
        const __m128i t = SymbolsAt(cells, lines.At(block, place));
        alive = _mm_and_si128(alive, _mm_or_si128(_mm_cmpeq_epi8(t, wild), _mm_cmpeq_epi8(t, type)));
        count = _mm_sub_epi8(count, alive);
    }
    _mm_store_si128(reinterpret_cast<__m128i*>(out.type.data()), type);
    _mm_store_si128(reinterpret_cast<__m128i*>(out.count.data()), count);
    // Runs and lengths stay below 17, so a signed compare is exact.
    const __m128i least = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(shortest.data())), type);
    const __m128i reached = _mm_cmpgt_epi8(count, _mm_sub_epi8(least, _mm_set1_epi8(1)));
    return static_cast<std::uint32_t>(_mm_movemask_epi8(reached));
}

#else

bool ReadGrid(const RCSymbolGrid& grid, RCGridBytes& out)
{
    bool declared = true;
    for (std::size_t c = 0; c < GridCells; ++c) {
        declared &= IsDeclaredSymbolType(grid.types[c]);
        out[c] = static_cast<std::uint8_t>(grid.types[c]);
    }
    out[GridCells] = 0;
    return declared;
}

bool HasVectorLineSearch() { return false; }

std::uint32_t SearchBlockVector(const RCLineBlocks& lines, int block, const RCGridBytes& grid,
                                const RCLineBlocks::Lane& shortest, RCBlockRuns& out)
{
    return SearchBlockPlain(lines, block, grid, shortest, out);
}

#endif
