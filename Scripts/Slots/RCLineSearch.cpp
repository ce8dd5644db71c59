#include "Slots/RCLineSearch.h"

#include "Slots/RCRun.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
#define SLOTS_SHUFFLE_SEARCH 1
#include <immintrin.h>
#endif

static_assert(RCSymbolTypeCount <= 16, "a type lookup is one 16-byte shuffle");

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

std::uint32_t SearchPlain(const RCLineBlocks& lines, int block, const RCGridBytes& grid, const RCTypeBytes& shortest,
                          RCBlockRuns& out)
{
    std::uint32_t lanes = 0;
    for (std::size_t lane = 0; lane < RCLineBlocks::Lanes; ++lane) {
        RCRun run;
        for (int place = 0; place < lines.places(); ++place)
            if (!run.Add(static_cast<RCSymbolType>(grid[lines.At(block, place)[lane]])))
                break;
        const auto type = static_cast<std::uint8_t>(run.count > 0 ? run.type : RCSymbolType::SymbolWild);
        out.type[lane] = type;
        out.count[lane] = static_cast<std::uint8_t>(run.count);
        lanes |= std::uint32_t{run.count >= shortest[type]} << lane;
    }
    return lanes;
}

} // namespace

#ifdef SLOTS_SHUFFLE_SEARCH

bool CanRun(RCLineSearchPath path)
{
    static const bool ssse3 = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("ssse3") != 0;
    }();
    static const bool avx2 = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2") != 0;
    }();
    switch (path) {
    case RCLineSearchPath::Plain: return true;
    case RCLineSearchPath::Ssse3: return ssse3;
    case RCLineSearchPath::Avx2: return avx2;
    }
    return false;
}

namespace {

// The run builder for 16 lines at once, in one sweep along the places: while a line has read
// only wilds its type is open; the first other symbol names it, and the run goes on over the
// cells holding a wild or that type. A scatter, a blank or the line's end closes the run, and a
// run closed before its type was named (or named by a scatter or blank) is wilds alone.
__attribute__((target("ssse3"))) std::uint32_t SearchHalf(const RCLineBlocks& lines, int block, int half,
                                                          __m128i cells, __m128i shortest, RCBlockRuns& out)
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

__attribute__((target("ssse3"))) std::uint32_t SearchSsse3(const RCLineBlocks& lines, int block,
                                                           const RCGridBytes& grid, const RCTypeBytes& shortest,
                                                           RCBlockRuns& out)
{
    static_assert(sizeof(RCGridBytes) == 16);
    const __m128i cells = _mm_loadu_si128(reinterpret_cast<const __m128i*>(grid.data()));
    const __m128i least = _mm_loadu_si128(reinterpret_cast<const __m128i*>(shortest.data()));
    return SearchHalf(lines, block, 0, cells, least, out) | SearchHalf(lines, block, 1, cells, least, out) << 16;
}

// The same sweep for all 32 lines of a block in one register: the byte shuffle works within
// each 16-byte half, so both halves hold the grid.
__attribute__((target("avx2"))) std::uint32_t SearchAvx2(const RCLineBlocks& lines, int block,
                                                         const RCGridBytes& grid, const RCTypeBytes& shortest,
                                                         RCBlockRuns& out)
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

} // namespace

#else

bool CanRun(RCLineSearchPath path) { return path == RCLineSearchPath::Plain; }

#endif

RCLineSearchPath BestLineSearchPath()
{
    for (RCLineSearchPath path : {RCLineSearchPath::Avx2, RCLineSearchPath::Ssse3})
        if (CanRun(path))
            return path;
    return RCLineSearchPath::Plain;
}

RCBlockSearch BlockSearchOf(RCLineSearchPath path)
{
    if (!CanRun(path))
        throw std::logic_error("this processor cannot run the chosen line search");
    switch (path) {
#ifdef SLOTS_SHUFFLE_SEARCH
    case RCLineSearchPath::Avx2: return SearchAvx2;
    case RCLineSearchPath::Ssse3: return SearchSsse3;
#endif
    default: return SearchPlain;
    }
}
