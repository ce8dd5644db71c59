/*
 * Works out a machine's return and spread by probability instead of by playing spins.
 * ComputeParSheet turns column weights into cell odds, follows each payline through the run rules
 * for the mean and mean square of its win, counts scatters over the grid, and weighs the theme's
 * bonus outcomes by those counts. Wins in line bets (U) and bonus coins (V) are kept apart, with
 * their second moments, so the RCParSheet methods can combine them afterwards for any bet step.
 * Where a figure is only approximate, as with mill endings left out or lines in an unusual order,
 * a note is added to the sheet.
 */
#include "Slots/RCParSheet.h"

#include "Bonus/RCLFBGMillScan.h"
#include "Bonus/RCLFBGMillTable.h"
#include "Bonus/RCLFBonusGame.h"
#include "Bonus/RCZLBGGravesTable.h"
#include "Bonus/RCZLBonusGame.h"
#include "Bonus/RCZLGambleContent.h"
#include "Slots/RCLFReels.h"
#include "Slots/RCRCReels.h"
#include "Slots/RCRun.h"
#include "Slots/RCZLReel.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <stdexcept>
#include <tuple>
#include <unordered_map>

namespace {

// Sizes every array indexed by symbol type. The code goes from index to type by a plain cast and
// back by SymbolTypeIndex, so both must number the types alike, from 0 to T - 1.
constexpr int T = RCSymbolTypeCount;
using TypeOdds = std::array<double, T>;
using PairOdds = std::array<std::array<double, T>, T>;

constexpr int Scatter = SymbolTypeIndex(RCSymbolType::SymbolScatter);
constexpr int Wild = SymbolTypeIndex(RCSymbolType::SymbolWild);

// The outcome draw's odds on one column: an entry wins the share of its weight, and a
// SymbolNone entry hands its share on to the next entry, as the scan goes on past it.
TypeOdds ColumnOdds(const RCReelRandom& column)
{
    TypeOdds odds{};
    // A column with no weight gives odds of 0 throughout, which also avoids dividing by 0.
    const double total = column.totalChance();
    if (total <= 0)
        return odds;
    // Weight of SymbolNone entries waiting for the next real entry. With A 10, SymbolNone 5, B 5
    // and a total of 20, A gets 10 / 20 = 0.5 and B gets (5 + 5) / 20 = 0.5. Shares are added, not
    // set, since one type can have several entries.
    double carried = 0;
    for (const RCSymbolPercent& entry : column.symbols) {
        if (entry.type == RCSymbolType::SymbolNone) {
            carried += entry.percent;
            continue;
        }
        odds[static_cast<std::size_t>(SymbolTypeIndex(entry.type))] += (entry.percent + carried) / total;
        carried = 0;
    }
    // What is left at the end falls to the last entry that can end the scan.
    if (carried > 0)
        for (auto it = column.symbols.rbegin(); it != column.symbols.rend(); ++it)
            if (it->type != RCSymbolType::SymbolNone && it->percent > 0) {
                // With A 10 followed by a closing SymbolNone 10, A had 0.5 and takes the other 0.5
                // here, so the column's odds still add up to 1.
                odds[static_cast<std::size_t>(SymbolTypeIndex(it->type))] += carried / total;
                break;
            }
    return odds;
}

// The stopped grid's odds: independent cells, or after the expanding-wild swap, where the three
// cells of a column depend on each other (columns stay independent).
class GridOdds {
public:
    GridOdds(const RCMachineTable& table, bool expand) : _expand(expand)
    {
        // The single-cell odds are filled in both modes: the expanded mode builds its joint odds
        // from them.
        for (int c = 0; c < ReelColumns; ++c)
            _cell[static_cast<std::size_t>(c)] = ColumnOdds(table.ReelRandom(c));
        if (!expand)
            return;
        for (int c = 0; c < ReelColumns; ++c) {
            auto& joint = _joint[static_cast<std::size_t>(c)];
            joint.assign(static_cast<std::size_t>(T * T * T), 0.0);
            const TypeOdds& p = _cell[static_cast<std::size_t>(c)];
            for (int a = 0; a < T; ++a)
                for (int b = 0; b < T; ++b)
                    for (int d = 0; d < T; ++d) {
                        // Before the swap the three cells are independent draws from the same
                        // column, so the odds of a triple are a plain product.
                        const double q = p[static_cast<std::size_t>(a)] * p[static_cast<std::size_t>(b)] *
                                         p[static_cast<std::size_t>(d)];
                        if (q == 0)
                            continue;
                        // A scratch grid on which only column 0 is used, whichever column c is
                        // being worked out; the swap treats each column by itself, so the place
                        // makes no difference.
                        RCSymbolGrid column;
                        column[{0, 0}] = static_cast<RCSymbolType>(a);
                        column[{0, 1}] = static_cast<RCSymbolType>(b);
                        column[{0, 2}] = static_cast<RCSymbolType>(d);
                        ExpandWildsOnGrid(column);
                        // Many triples end as the same one after the swap, so their odds are
                        // added. With a wild at 0.1 in each cell, every triple holding a wild
                        // lands on three wilds, which gets 1 - 0.9^3 = 0.271.
                        joint[Index3(SymbolTypeIndex(column[{0, 0}]), SymbolTypeIndex(column[{0, 1}]),
                                     SymbolTypeIndex(column[{0, 2}]))] += q;
                    }
        }
    }

    bool expand() const { return _expand; }

    // The odds of one cell by itself. After expansion this is the joint table summed over the
    // other two rows, so in the example of 0.1 per cell each row shows a wild with 0.271.
    TypeOdds Cell(RCCell cell) const
    {
        if (!_expand)
            return _cell[static_cast<std::size_t>(cell.column)];
        TypeOdds odds{};
        const auto& joint = _joint[static_cast<std::size_t>(cell.column)];
        for (int a = 0; a < T; ++a)
            for (int b = 0; b < T; ++b)
                for (int d = 0; d < T; ++d) {
                    const int rows[3] = {a, b, d};
                    odds[static_cast<std::size_t>(rows[cell.row])] += joint[Index3(a, b, d)];
                }
        return odds;
    }

    // Two cells at once: the same cell, two columns, or two rows of one column.
    PairOdds Pair(RCCell x, RCCell y) const
    {
        // The first index is the type at x, the second the type at y.
        PairOdds odds{};
        // One cell shows one symbol, so only equal pairs are possible; multiplying the odds would
        // give weight to two different symbols in the same place.
        if (x == y) {
            const TypeOdds p = Cell(x);
            for (int t = 0; t < T; ++t)
                odds[static_cast<std::size_t>(t)][static_cast<std::size_t>(t)] = p[static_cast<std::size_t>(t)];
            return odds;
        }
        // Different columns are always independent, and so are rows of one column as long as wilds
        // do not expand.
        if (x.column != y.column || !_expand) {
            const TypeOdds p = Cell(x), q = Cell(y);
            for (int a = 0; a < T; ++a)
                for (int b = 0; b < T; ++b)
                    odds[static_cast<std::size_t>(a)][static_cast<std::size_t>(b)] =
                        p[static_cast<std::size_t>(a)] * q[static_cast<std::size_t>(b)];
            return odds;
        }
        // Two rows of one expanded column must be read from the joint table: with the 0.271 above,
        // both are wild with 0.271, where a product would give about 0.073.
        const auto& joint = _joint[static_cast<std::size_t>(x.column)];
        for (int a = 0; a < T; ++a)
            for (int b = 0; b < T; ++b)
                for (int d = 0; d < T; ++d) {
                    const int rows[3] = {a, b, d};
                    odds[static_cast<std::size_t>(rows[x.row])][static_cast<std::size_t>(rows[y.row])] +=
                        joint[Index3(a, b, d)];
                }
        return odds;
    }

private:
    // Row 0 is the most significant digit in base T. The constructor, Cell and Pair must all use
    // this order.
    static std::size_t Index3(int a, int b, int d) { return static_cast<std::size_t>((a * T + b) * T + d); }

    bool _expand;
    std::array<TypeOdds, ReelColumns> _cell{};
    // Left empty unless wilds expand, so Cell and Pair test _expand before they read it.
    std::array<std::vector<double>, ReelColumns> _joint;
};

// A line's cells as the evaluator walks them: a cell listed twice counts where it first comes.
std::vector<RCCell> DistinctCells(const RCLine& line)
{
    std::vector<RCCell> cells;
    // The order of first appearance is kept, and the size of the result is the longest run the
    // line can hold.
    for (const RCCell& cell : line.line)
        if (std::find(cells.begin(), cells.end(), cell) == cells.end())
            cells.push_back(cell);
    return cells;
}

// One step of the run builder from a live run of `type` and `count` symbols.
RCRun Grow(int type, int count, int next, bool& alive)
{
    // The game's own RCRun::Add decides whether the run goes on. It may leave the run with another
    // type, as when an empty run takes its first symbol, so callers file a live run under run.type
    // and not under the type they passed in.
    RCRun run{static_cast<RCSymbolType>(type), count};
    alive = run.Add(static_cast<RCSymbolType>(next));
    return run;
}

// Follows lines cell by cell, holding a probability for each type a live run can have. The length
// needs no place in that state: a run still alive before cell j holds exactly j symbols. Both
// members are references, so the pay table and the grid must outlive the model.
struct LineModel {
    const RCPayTable& pays;
    const GridOdds& grid;

    double Pay(int type, int count) const
    {
        // A type without a rule never comes up: the table gives every type the reels draw one.
        if (count < 1 || type == SymbolTypeIndex(RCSymbolType::SymbolNone) || !pays.Has(static_cast<RCSymbolType>(type)))
            return 0;
        return pays.Win(static_cast<RCSymbolType>(type), count);
    }

    // Mean and mean square of one line's win; `largest` takes the largest pay that can happen.
    std::pair<double, double> Moments(const std::vector<RCCell>& cells, double& largest) const
    {
        // A run adds to these sums once, when it ends, with its probability times its pay and
        // times its pay squared.
        double mean = 0, square = 0;
        auto end = [&](int type, int count, double p) {
            const double v = Pay(type, count);
            mean += p * v;
            square += p * v * v;
            // A pay with no chance of happening must not count as the largest. `largest` is only
            // ever raised here, so the caller sets it to 0 first and can share it between lines.
            if (p > 0)
                largest = std::max(largest, v);
        };
        TypeOdds alive{};
        for (std::size_t j = 0; j < cells.size(); ++j) {
            const TypeOdds p = grid.Cell(cells[j]);
            TypeOdds next{};
            // The first cell starts from an empty run. A symbol that cannot start one drops out of
            // the tally, which loses nothing because such a line pays 0.
            if (j == 0) {
                for (int t = 0; t < T; ++t) {
                    bool live = false;
                    const RCRun run = Grow(SymbolTypeIndex(RCSymbolType::SymbolNone), 0, t, live);
                    if (live)
                        next[static_cast<std::size_t>(SymbolTypeIndex(run.type))] += p[static_cast<std::size_t>(t)];
                }
            } else {
                for (int a = 0; a < T; ++a) {
                    const double m = alive[static_cast<std::size_t>(a)];
                    if (m == 0)
                        continue;
                    for (int t = 0; t < T; ++t) {
                        const double q = p[static_cast<std::size_t>(t)];
                        if (q == 0)
                            continue;
                        bool live = false;
                        // When symbol t does not continue the run, the run is paid for the j
                        // symbols before it: one broken at cell 3 pays as three of a kind of type
                        // a.
                        const RCRun run = Grow(a, static_cast<int>(j), t, live);
                        if (live)
                            next[static_cast<std::size_t>(SymbolTypeIndex(run.type))] += m * q;
                        else
                            end(a, static_cast<int>(j), m * q);
                    }
                }
            }
            alive = next;
        }
        // Runs that lived through the last cell are paid for the full length.
        for (int a = 0; a < T; ++a)
            end(a, static_cast<int>(cells.size()), alive[static_cast<std::size_t>(a)]);
        return {mean, square};
    }

    // E[W_x W_y] for two lines that walk the columns in the same order, one cell per column.
    double Product(const std::vector<RCCell>& x, const std::vector<RCCell>& y) const
    {
        // Needs lists of equal length with x[j] and y[j] in the same column. The columns are then
        // independent steps, and all dependence between the two lines sits inside one column,
        // where Pair covers it.
        const std::size_t n = x.size();
        // Probability that both runs are alive, by the type of each. Weight starts here, passes to
        // xAlive or yAlive when one line ends, and reaches `total` when both have.
        std::array<std::array<double, T>, T> both{};
        // If y ends with probability 0.1 and a pay of 5, xAlive takes 0.1 * 5 = 0.5; if x then
        // surely pays 10, total gains 0.5 * 10 = 5, which is 0.1 * 5 * 10.
        TypeOdds xAlive{}, yAlive{}; // the other line has ended; weighted by its pay
        double total = 0;
        for (std::size_t j = 0; j < n; ++j) {
            const PairOdds q = grid.Pair(x[j], y[j]);
            // Each line's own odds in this column, for the cases where the other line has ended
            // and its cell no longer matters.
            TypeOdds px{}, py{};
            for (int a = 0; a < T; ++a)
                for (int b = 0; b < T; ++b) {
                    px[static_cast<std::size_t>(a)] += q[static_cast<std::size_t>(a)][static_cast<std::size_t>(b)];
                    py[static_cast<std::size_t>(b)] += q[static_cast<std::size_t>(a)][static_cast<std::size_t>(b)];
                }
            std::array<std::array<double, T>, T> nextBoth{};
            TypeOdds nextX{}, nextY{};
            const int count = static_cast<int>(j);
            if (j == 0) {
                const int none = SymbolTypeIndex(RCSymbolType::SymbolNone);
                for (int s = 0; s < T; ++s)
                    for (int t = 0; t < T; ++t) {
                        const double w = q[static_cast<std::size_t>(s)][static_cast<std::size_t>(t)];
                        if (w == 0)
                            continue;
                        bool lx = false, ly = false;
                        const RCRun rx = Grow(none, 0, s, lx), ry = Grow(none, 0, t, ly);
                        // A line that ends here pays nothing, and so neither does the product.
                        if (lx && ly)
                            nextBoth[static_cast<std::size_t>(SymbolTypeIndex(rx.type))]
                                    [static_cast<std::size_t>(SymbolTypeIndex(ry.type))] += w;
                    }
            } else {
                for (int a = 0; a < T; ++a)
                    for (int b = 0; b < T; ++b) {
                        const double m = both[static_cast<std::size_t>(a)][static_cast<std::size_t>(b)];
                        if (m == 0)
                            continue;
                        // What each line is paid if it ends at this cell; `count` leaves out the
                        // symbol now being looked at.
                        const double va = Pay(a, count), vb = Pay(b, count);
                        for (int s = 0; s < T; ++s)
                            for (int t = 0; t < T; ++t) {
                                const double w = q[static_cast<std::size_t>(s)][static_cast<std::size_t>(t)];
                                if (w == 0)
                                    continue;
                                bool lx = false, ly = false;
                                const RCRun rx = Grow(a, count, s, lx), ry = Grow(b, count, t, ly);
                                const auto ix = static_cast<std::size_t>(SymbolTypeIndex(rx.type));
                                const auto iy = static_cast<std::size_t>(SymbolTypeIndex(ry.type));
                                if (lx && ly)
                                    nextBoth[ix][iy] += m * w;
                                else if (lx)
                                    nextX[ix] += m * w * vb;
                                else if (ly)
                                    nextY[iy] += m * w * va;
                                else
                                    total += m * w * va * vb;
                            }
                    }
                // Lines that go on alone. The weight already holds the other line's pay, so only
                // the surviving line's own pay is multiplied in when it ends.
                for (int a = 0; a < T; ++a) {
                    if (const double m = xAlive[static_cast<std::size_t>(a)]; m != 0)
                        for (int s = 0; s < T; ++s) {
                            const double w = px[static_cast<std::size_t>(s)];
                            if (w == 0)
                                continue;
                            bool live = false;
                            const RCRun run = Grow(a, count, s, live);
                            if (live)
                                nextX[static_cast<std::size_t>(SymbolTypeIndex(run.type))] += m * w;
                            else
                                total += m * w * Pay(a, count);
                        }
                    if (const double m = yAlive[static_cast<std::size_t>(a)]; m != 0)
                        for (int t = 0; t < T; ++t) {
                            const double w = py[static_cast<std::size_t>(t)];
                            if (w == 0)
                                continue;
                            bool live = false;
                            const RCRun run = Grow(a, count, t, live);
                            if (live)
                                nextY[static_cast<std::size_t>(SymbolTypeIndex(run.type))] += m * w;
                            else
                                total += m * w * Pay(a, count);
                        }
                }
            }
            // The old state is replaced, not added to: whatever ended in this column has already
            // moved into the single-line tallies or `total`.
            both = nextBoth;
            xAlive = nextX;
            yAlive = nextY;
        }
        const int count = static_cast<int>(n);
        // Whatever is still alive after the last column is paid for n symbols; a line that ended
        // earlier is already in the weight.
        for (int a = 0; a < T; ++a) {
            for (int b = 0; b < T; ++b)
                total += both[static_cast<std::size_t>(a)][static_cast<std::size_t>(b)] * Pay(a, count) * Pay(b, count);
            total += xAlive[static_cast<std::size_t>(a)] * Pay(a, count) + yAlive[static_cast<std::size_t>(a)] * Pay(a, count);
        }
        return total;
    }

    // E[W 1{k scatters among the line's own cells}] for k = 0..cells, base game only.
    std::vector<double> ByLineScatters(const std::vector<RCCell>& cells) const
    {
        // Follows the line as Moments does, but sorts the pay by how many of its own cells show a
        // scatter. It steps through the cells as independent draws, which holds for the plain grid
        // and not within an expanded column.
        const std::size_t n = cells.size();
        // alive[k][type]: live runs with k scatters seen (always 0: a scatter ends the run).
        TypeOdds alive{};
        std::vector<double> ended(n + 1, 0.0); // weighted by the pay
        for (std::size_t j = 0; j < n; ++j) {
            const TypeOdds p = grid.Cell(cells[j]);
            const double ps = p[Scatter];
            std::vector<double> nextEnded(n + 1, 0.0);
            // A win that has ended still passes the remaining cells, and each may add a scatter.
            // Before cell j at most j scatters have been seen, so ended[n] is still 0 and stopping
            // at k < n drops nothing.
            for (std::size_t k = 0; k < n; ++k) {
                nextEnded[k] += ended[k] * (1 - ps);
                nextEnded[k + 1] += ended[k] * ps;
            }
            TypeOdds next{};
            for (int a = 0; a < T; ++a) {
                // For the first cell a single pass, a == 0, carries the whole probability of 1 for
                // the empty run; index 0 serves only as a marker there, as `from` is set to
                // SymbolNone.
                const double m = j == 0 ? (a == 0 ? 1.0 : 0.0) : alive[static_cast<std::size_t>(a)];
                if (m == 0)
                    continue;
                const int from = j == 0 ? SymbolTypeIndex(RCSymbolType::SymbolNone) : a;
                const double v = Pay(from, static_cast<int>(j));
                for (int t = 0; t < T; ++t) {
                    const double q = p[static_cast<std::size_t>(t)];
                    if (q == 0)
                        continue;
                    // A run that ends goes to bucket 1 if a scatter broke it and to bucket 0
                    // otherwise. A run paying 10, broken by a scatter with probability 0.01, adds
                    // 0.1 to nextEnded[1].
                    bool live = false;
                    const RCRun run = Grow(from, static_cast<int>(j), t, live);
                    if (live)
                        next[static_cast<std::size_t>(SymbolTypeIndex(run.type))] += m * q;
                    else
                        nextEnded[t == Scatter ? 1 : 0] += m * q * v;
                }
            }
            alive = next;
            ended = nextEnded;
        }
        // Runs alive to the end met no scatter, so all their pay belongs to k = 0.
        for (int a = 0; a < T; ++a)
            ended[0] += alive[static_cast<std::size_t>(a)] * Pay(a, static_cast<int>(n));
        return ended;
    }
};

// The distribution of how many of `cells` hold a scatter.
std::vector<double> ScatterCounts(const GridOdds& grid, const std::vector<RCCell>& cells)
{
    // Starts from a certain count of 0 and adds one cell at a time. Two cells at 0.1 each give
    // 0.81, 0.18 and 0.01 for none, one and two. The cells must be independent, so the grid passed
    // in has to be the plain one.
    std::vector<double> counts{1.0};
    for (const RCCell& cell : cells) {
        const double p = grid.Cell(cell)[Scatter];
        std::vector<double> next(counts.size() + 1, 0.0);
        for (std::size_t k = 0; k < counts.size(); ++k) {
            next[k] += counts[k] * (1 - p);
            next[k + 1] += counts[k] * p;
        }
        counts = std::move(next);
    }
    return counts;
}

std::vector<RCCell> AllCells()
{
    std::vector<RCCell> cells;
    for (int c = 0; c < ReelColumns; ++c)
        for (int r = 0; r < ReelRows; ++r)
            cells.push_back({c, r});
    return cells;
}

// With MinScatters at 3, counts of 3 and 4 give 0 and 1, and 5 or more give 2. A count below
// MinScatters would give a negative index, so callers leave those out first.
int Bucket(int scatters) { return std::min(scatters, 5) - RCGridEvaluator::MinScatters; }

// ---- Bonuses ----------------------------------------------------------------------------------

RCBonusDistribution RubyCrownBonus(int scatters)
{
    // Nothing is drawn in this bonus: the scatter count fixes it, so the distribution is a single
    // outcome of probability 1.
    const RCRCBonusGameSettings s = RCRCReels::SettingsForScatter(scatters);
    return {{{1.0, static_cast<double>(s.coins), s.freeSpins, s.multiplier, false}}, 0};
}

// The mill played out: every state it can reach, spin by spin, until no spins are left. States
// are packed into one number so that the many endings merge quickly.
RCBonusDistribution MillBonus(const RCLFBGMillTable& mill, int scatters)
{
    const RCLFBonusGameSettings start = RCLFReels::SettingsForScatter(scatters);
    // Where a mill game stands: spins and arrows drive the play, and the other four are winnings
    // carried along. Games that reach the same six values by different ways are one state from
    // then on.
    struct State {
        std::int64_t spins, arrows, coins, freeSpins, multiplier, expandWild;
    };
    // Bits: spins 12, arrows 2, expand wild 1, multiplier 13, free spins 16, coins / 500 20.
    auto pack = [](const State& s) {
        // The fields fill all 64 bits without overlap, coins on top from bit 44. Coins are stored
        // in units of 500, so a remainder would be lost; `fits` must be checked before a changed
        // state is packed.
        return static_cast<std::uint64_t>(s.spins) | static_cast<std::uint64_t>(s.arrows) << 12 |
               static_cast<std::uint64_t>(s.expandWild) << 14 | static_cast<std::uint64_t>(s.multiplier) << 15 |
               static_cast<std::uint64_t>(s.freeSpins) << 28 | static_cast<std::uint64_t>(s.coins / 500) << 44;
    };
    auto unpack = [](std::uint64_t k) {
        return State{static_cast<std::int64_t>(k & 0xfff), static_cast<std::int64_t>(k >> 12 & 3),
                     static_cast<std::int64_t>(k >> 44) * 500, static_cast<std::int64_t>(k >> 28 & 0xffff),
                     static_cast<std::int64_t>(k >> 15 & 0x1fff), static_cast<std::int64_t>(k >> 14 & 1)};
    };
    // Refuses states whose fields would spill into their neighbours or whose coins are no multiple
    // of 500. Arrows are not tested: they rely on the cap at MaxMillArrows, which has to fit two
    // bits.
    auto fits = [](const State& s) {
        return s.spins >= 0 && s.spins < 0x1000 && s.multiplier < 0x2000 && s.freeSpins < 0x10000 && s.coins % 500 == 0 &&
               s.coins / 500 < (1 << 20);
    };
    // Each spin's pay-out by stop and number of arrows shown.
    const int count = static_cast<int>(mill.segments.size());
    // Worked out once per stop and number of arrows, at index stop * 4 + shown - 1, because the
    // loop below looks the same pay-outs up for a great many states.
    std::vector<std::vector<RCMillEffect>> payouts(static_cast<std::size_t>(count) * 4);
    for (int stop = 0; stop < count; ++stop)
        for (int shown = 1; shown <= 4; ++shown) {
            RCMillEffect sum;
            // Adds up every segment the scan reports for this stop. Limiting `shown` to the mill's
            // arrows makes the slots beyond them repeat the full pay-out, so no slot is left
            // empty.
            MillScan(mill, stop, std::min(shown, mill.arrows), [&sum](RCLFBGRewardTypes type) {
                const RCMillEffect e = MillEffectOf(type);
                sum.coins += e.coins;
                sum.freeSpins += e.freeSpins;
                sum.multiplier += e.multiplier;
                sum.millSpins += e.millSpins;
                sum.millArrows += e.millArrows;
                sum.expandWild = sum.expandWild || e.expandWild;
            });
            payouts[static_cast<std::size_t>(stop * 4 + shown - 1)] = {sum};
        }

    // `active` holds the states before the current mill spin, `next` those after it, and `done`
    // the endings. Equal keys add their probabilities.
    std::unordered_map<std::uint64_t, double> active, done, next;
    // Appear sets the multiplier to 1 and keeps coins and the expanding wild as Reset left them.
    active[pack({start.spins, std::min(start.arrows, RCLFBonusGame::MaxMillArrows), 0, start.freeSpins, 1, 0})] = 1.0;
    RCBonusDistribution out;
    const double share = 1.0 / count;
    constexpr double Negligible = 1e-15;
    // Each round plays one mill spin for every active state. Extra spins can keep a game going
    // without limit, so past round 4000 whatever has not ended goes to leftOut; `next` then stays
    // empty and the loop stops.
    for (int round = 0; !active.empty(); ++round) {
        next.clear();
        for (const auto& [key, p] : active) {
            const State state = unpack(key);
            if (state.spins < 1) {
                done[key] += p;
                continue;
            }
            // Paths below 1e-15 are dropped to keep the maps small, but their probability is
            // counted in leftOut, so the gap can be reported.
            if (round > 4000 || p < Negligible) {
                out.leftOut += p;
                continue;
            }
            // A state with 0 arrows shows 1, and the total stops at the mill's own number: with
            // mill.arrows at 2, a state holding 3 shows min(3, 1) + 1 = 2.
            const int shown = static_cast<int>(std::min<std::int64_t>(state.arrows, mill.arrows - 1)) + 1;
            for (int stop = 0; stop < count; ++stop) {
                const RCMillEffect& e = payouts[static_cast<std::size_t>(stop * 4 + shown - 1)][0];
                State s = state;
                // The spin being played is used up and any won are added: 3 spins left and 1 won
                // leaves 3.
                s.spins += e.millSpins - 1;
                s.arrows = std::min<std::int64_t>(s.arrows + e.millArrows, RCLFBonusGame::MaxMillArrows);
                s.coins += e.coins;
                s.freeSpins += e.freeSpins;
                s.multiplier += e.multiplier;
                s.expandWild = s.expandWild || e.expandWild;
                // A state too large to pack is booked as left out, since packing it would corrupt
                // the other fields of the key.
                if (!fits(s)) {
                    out.leftOut += p * share;
                    continue;
                }
                next[pack(s)] += p * share;
            }
        }
        std::swap(active, next);
    }
    out.outcomes.reserve(done.size());
    // These probabilities and leftOut together make up 1, apart from rounding, so the outcomes
    // alone can add up to slightly less.
    for (const auto& [key, p] : done) {
        const State s = unpack(key);
        out.outcomes.push_back({p, static_cast<double>(s.coins), static_cast<int>(s.freeSpins),
                                static_cast<int>(s.multiplier), s.expandWild != 0});
    }
    return out;
}

// The graves: a player who opens graves at random opens a uniformly random set of them; each
// opened grave shows one of its hands at random and the hand one of its labels at random.
RCBonusDistribution GravesBonus(const RCZLBGGravesTable& graves, int scatters, std::vector<std::string>& notes)
{
    const int graveCount = static_cast<int>(graves.size());
    int picks = RCZLReel::SettingsForScatter(scatters);
    // Without this limit ways[picks] would stay empty, as no set can hold more graves than there
    // are, and the division by `sets` below would have nothing to work with.
    if (picks > graveCount) {
        notes.push_back("the graves bonus gives " + std::to_string(picks) + " picks but has only " +
                        std::to_string(graveCount) + " graves; taken as all graves opened");
        picks = graveCount;
    }
    using Effect = std::tuple<int, int, int>; // coins, free spins, multiplier steps
    // ways[j]: effects over the graves seen so far with j of them opened, weighted by the number
    // of such sets.
    std::vector<std::map<Effect, double>> ways(static_cast<std::size_t>(picks) + 1);
    ways[0][{0, 0, 0}] = 1.0;
    for (const RCZLBGGraveHands& hands : graves) {
        // What opening this one grave gives: with 2 hands of 4 labels each, every label has 1 / 2
        // / 4 = 0.125. Labels with the same effect are merged.
        std::map<Effect, double> grave;
        for (const RCZLBGHandRewards& labels : hands)
            for (RCZLBGRewardTypes type : labels) {
                const RCZLBGRewardEffect e = EffectOf(type);
                grave[{e.coins, e.freeSpins, e.multiplier}] +=
                    1.0 / static_cast<double>(hands.size()) / static_cast<double>(labels.size());
            }
        // j runs downwards so that ways[j - 1] does not include this grave yet; running upwards
        // would let one grave be opened twice in the same set.
        for (int j = picks; j >= 1; --j)
            for (const auto& [sum, w] : ways[static_cast<std::size_t>(j) - 1])
                for (const auto& [e, p] : grave)
                    ways[static_cast<std::size_t>(j)][{std::get<0>(sum) + std::get<0>(e), std::get<1>(sum) + std::get<1>(e),
                                                       std::get<2>(sum) + std::get<2>(e)}] += w * p;
    }
    // When each grave's odds add up to 1 this is the number of possible sets, such as 10 for 2
    // picks out of 5 graves. Dividing by it turns the weights into probabilities, as every set is
    // equally likely.
    double sets = 0;
    for (const auto& [e, w] : ways[static_cast<std::size_t>(picks)])
        sets += w;
    RCBonusDistribution out;
    // The labels give additions only, so the starting free spins and the starting multiplier of 1
    // are put in here.
    for (const auto& [e, w] : ways[static_cast<std::size_t>(picks)])
        out.outcomes.push_back({w / sets, static_cast<double>(std::get<0>(e)),
                                RCZLBonusGame::StartFreeSpins + std::get<1>(e), std::get<2>(e) + 1, false});
    return out;
}

double GambleWinChance()
{
    // The house card is a uniformly random rank from Three up to (not including) King; the card
    // the player turns is, whichever of the four he takes, a uniformly random card of the deck.
    const std::vector<RCCardValue> deck = RCZLGambleContent::CreateCardDeck();
    // Every house rank meets every card of the deck once, and all these pairs are equally likely,
    // so wins over deals is the exact chance. Ten house ranks against a deck of 52 would make 520
    // deals.
    int wins = 0, deals = 0;
    for (int r = static_cast<int>(RCRank::Three); r < static_cast<int>(RCRank::King); ++r)
        for (const RCCardValue& card : deck) {
            wins += RCZLGambleContent::IsWin(RCCardValue(RCSuit::Club, static_cast<RCRank>(r)), card);
            ++deals;
        }
    return static_cast<double>(wins) / deals;
}

} // namespace

// The theme follows from which bonus table the document holds. "mill" is looked for first, so it
// decides if both are present, and a document with neither, or one that is no object, counts as
// Ruby Crown.
RCMachineTheme ThemeOf(const RCMachineTable& table)
{
    if (table.document.is_object() && table.document.contains("mill"))
        return RCMachineTheme::LuckyFarm;
    if (table.document.is_object() && table.document.contains("graves"))
        return RCMachineTheme::Zombieland;
    return RCMachineTheme::RubyCrown;
}

std::string_view ThemeName(RCMachineTheme theme)
{
    switch (theme) {
    case RCMachineTheme::RubyCrown: return "Ruby Crown";
    case RCMachineTheme::LuckyFarm: return "Lucky Farm";
    case RCMachineTheme::Zombieland: return "Zombieland";
    }
    return "?";
}

namespace {

RCBonusDistribution Distribution(const RCMachineTable& table, int scatters, std::string_view fileName,
                                 std::vector<std::string>& notes)
{
    // The mill or graves table is read from the document again on each call, so a caller working
    // through several scatter counts repeats that work. Only the graves branch can add a note.
    switch (ThemeOf(table)) {
    case RCMachineTheme::LuckyFarm: return MillBonus(ReadMillTable(table.document, fileName), scatters);
    case RCMachineTheme::Zombieland: return GravesBonus(ParseGravesTable(table.document, fileName), scatters, notes);
    case RCMachineTheme::RubyCrown: break;
    }
    return RubyCrownBonus(scatters);
}

} // namespace

RCBonusDistribution BonusDistribution(const RCMachineTable& table, int scatters, std::string_view fileName)
{
    // The notes are dropped here, so a caller of this function is not told when picks were limited
    // to the number of graves; ComputeParSheet passes its own list instead.
    std::vector<std::string> notes;
    return Distribution(table, scatters, fileName, notes);
}

void ExpandWildsOnGrid(RCSymbolGrid& grid)
{
    for (int c = 0; c < ReelColumns; ++c) {
        // The whole column is searched before anything is written, since a wild in the bottom row
        // must also change the rows above it. Every other symbol in the column is overwritten,
        // scatters included.
        bool wild = false;
        for (int r = 0; r < ReelRows; ++r)
            wild = wild || grid[{c, r}] == RCSymbolType::SymbolWild;
        if (wild)
            for (int r = 0; r < ReelRows; ++r)
                grid[{c, r}] = RCSymbolType::SymbolWild;
    }
}

double RCParSheet::LineBet(int step) const { return RCGridEvaluator::LineBet(Bet(step), lineCount); }

double RCParSheet::bonusProbability() const
{
    // The buckets stand for different scatter counts of the same spin, so they exclude each other
    // and their probabilities simply add.
    double p = 0;
    for (const Bonus& b : bonuses)
        p += b.probability;
    return p;
}

// The win is kept in line bets, so it is turned into coins and then divided by the bet: 12 line
// bets at a line bet of 1 and a bet of 20 return 0.6.
double RCParSheet::LineReturn(int step) const { return lineWin * LineBet(step) / Bet(step); }
double RCParSheet::FreeGameReturn(int step) const { return freeGameWin * LineBet(step) / Bet(step); }
// Bonus coins do not grow with the bet, so their share shrinks as the bet rises: a mean of 10
// coins returns 0.5 at a bet of 20 and 0.25 at 40.
double RCParSheet::CoinReturn(int step) const { return bonusCoins / Bet(step); }
double RCParSheet::Return(int step) const { return LineReturn(step) + FreeGameReturn(step) + CoinReturn(step); }

double RCParSheet::Deviation(int step) const
{
    // A spin returns a * U + b * V in bets, so its mean square is a²E[UU] + 2abE[UV] + b²E[VV].
    // That is why the sheet keeps the three moments without any bet in them.
    const double a = LineBet(step) / Bet(step), b = 1.0 / Bet(step);
    const double mean = Return(step);
    const double square = a * a * uu + 2 * a * b * uv + b * b * vv;
    // Rounding can push a variance near 0 slightly below it, and the square root would then be
    // NaN.
    return std::sqrt(std::max(0.0, square - mean * mean));
}

RCParSheet ComputeParSheet(const RCMachineTable& table, std::string_view fileName)
{
    RCParSheet sheet;
    sheet.theme = ThemeOf(table);
    sheet.lineCount = static_cast<int>(table.lines.size());
    sheet.minBet = table.minBet;
    sheet.maxStep = table.maxStep;
    sheet.hasGamble = sheet.theme != RCMachineTheme::LuckyFarm;
    sheet.gambleWinChance = GambleWinChance();

    // `pays` and `plain` are named locals because `base` only refers to them.
    const RCPayTable pays = table.PayTable();
    const GridOdds plain(table, false);
    const LineModel base{pays, plain};

    std::vector<std::vector<RCCell>> lines;
    for (const RCLine& line : table.lines)
        lines.push_back(DistinctCells(line));
    // Two lines are tallied together column by column when each walks the columns left to right.
    auto columnOrdered = [](const std::vector<RCCell>& cells) {
        // This also demands exactly one cell per column, starting at column 0, which is what
        // Product needs to take two lines in step.
        for (std::size_t j = 0; j < cells.size(); ++j)
            if (cells[j].column != static_cast<int>(j))
                return false;
        return true;
    };
    bool allOrdered = true;
    for (const auto& cells : lines)
        allOrdered = allOrdered && columnOrdered(cells);

    // A spin's line wins and their square, plain or with the expanding wild.
    auto lineMoments = [&](const LineModel& model, double& mean, double& square, double& largest) {
        std::vector<double> means(lines.size());
        // `mean` and `square` start afresh on each call, while `largest` carries on from the value
        // the caller gave it.
        mean = square = 0;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const auto [m, s] = model.Moments(lines[i], largest);
            means[i] = m;
            mean += m;
            square += s;
        }
        // The square of a sum is the sum of the squares plus twice every pair's product. Lines
        // share cells and columns, so a pair's mean product is in general not the product of the
        // means, which serves only as the fallback.
        for (std::size_t i = 0; i < lines.size(); ++i)
            for (std::size_t j = i + 1; j < lines.size(); ++j) {
                double product = 0;
                if (allOrdered && lines[i].size() == lines[j].size())
                    product = model.Product(lines[i], lines[j]);
                else
                    product = means[i] * means[j];
                square += 2 * product;
            }
    };
    if (!allOrdered)
        sheet.notes.push_back("some lines do not walk the columns left to right: the deviation treats such lines "
                              "as unrelated (estimated)");

    double largest = 0;
    lineMoments(base, sheet.lineWin, sheet.lineWinSquare, largest);
    sheet.largestLineWin = largest;
    // Free spins start from the same figures as a paid spin before any multiplier, because they
    // are drawn from the same column odds.
    sheet.freeSpinWin = sheet.lineWin;
    sheet.freeSpinWinSquare = sheet.lineWinSquare;

    const std::vector<RCCell> cells = AllCells();
    const std::vector<double> scatters = ScatterCounts(plain, cells);
    for (std::size_t n = 0; n < scatters.size() && n < sheet.scatterCount.size(); ++n)
        sheet.scatterCount[n] = scatters[n];

    // E[L 1{N = n}]: each line's win by its own scatters, spread over the other cells' scatters.
    std::vector<double> lineByScatters(GridCells + 1, 0.0);
    // Line wins and the scatter count come from the same cells, so they are not independent. The
    // par sheet needs the win split by scatter count for the mixed terms of the second moments.
    for (const auto& lineCells : lines) {
        const std::vector<double> own = base.ByLineScatters(lineCells);
        std::vector<RCCell> others;
        for (const RCCell& cell : cells)
            if (std::find(lineCells.begin(), lineCells.end(), cell) == lineCells.end())
                others.push_back(cell);
        const std::vector<double> rest = ScatterCounts(plain, others);
        // The line's own cells and the others are independent in the plain grid, so the two
        // tallies multiply: a win with 1 scatter on the line and 2 elsewhere counts towards 3.
        for (std::size_t k = 0; k < own.size(); ++k)
            for (std::size_t r = 0; r < rest.size(); ++r)
                if (k + r < lineByScatters.size())
                    lineByScatters[k + r] += own[k] * rest[r];
    }

    // The bonuses.
    std::array<RCBonusDistribution, 3> distributions;
    bool anyExpand = false;
    // One distribution per bucket. The call for 5 also stands for every higher count, as Bucket
    // sends them all to the same place.
    for (int n = RCGridEvaluator::MinScatters; n <= 5; ++n) {
        auto& d = distributions[static_cast<std::size_t>(Bucket(n))];
        d = Distribution(table, n, fileName, sheet.notes);
        for (const RCBonusOutcome& o : d.outcomes)
            anyExpand = anyExpand || o.expandWild;
        if (d.leftOut > 0)
            sheet.notes.push_back("the mill from " + std::to_string(n) + " scatters: endings of probability " +
                                  std::to_string(d.leftOut) + " in all (too long to follow) are left out");
    }
    // Without an expanding wild in any outcome these copies stand, and the costly joint odds of
    // the expanded grid are never built.
    sheet.expandFreeSpinWin = sheet.freeSpinWin;
    sheet.expandFreeSpinWinSquare = sheet.freeSpinWinSquare;
    if (anyExpand) {
        const GridOdds expanded(table, true);
        const LineModel model{pays, expanded};
        // The largest win of expanded spins is thrown away, so largestLineWin speaks of the plain
        // grid only.
        double ignored = 0;
        lineMoments(model, sheet.expandFreeSpinWin, sheet.expandFreeSpinWinSquare, ignored);
    }

    // Starts with the square of the line wins over all spins; the loop adds the parts that come
    // from spins with a bonus.
    sheet.uu = sheet.lineWinSquare;
    for (int n = 0; n <= GridCells; ++n) {
        if (n < RCGridEvaluator::MinScatters)
            continue;
        const std::size_t b = static_cast<std::size_t>(Bucket(n));
        const double pn = sheet.scatterCount[static_cast<std::size_t>(n)];
        // Means given n scatters, with F the free-game win in line bets and V the coins: f is F,
        // ff is F squared, fv is F times V, v is V, vv is V squared, and spins is the number of
        // free spins.
        double f = 0, ff = 0, fv = 0, v = 0, vv = 0, spins = 0;
        for (const RCBonusOutcome& o : distributions[b].outcomes) {
            const double mu = o.expandWild ? sheet.expandFreeSpinWin : sheet.freeSpinWin;
            const double square = o.expandWild ? sheet.expandFreeSpinWinSquare : sheet.freeSpinWinSquare;
            const double k = FreeGameFactor(o.multiplier);
            const double fs = o.freeSpins;
            // Two free spins of mean 1 and mean square 3 at a factor of 1 give a mean of 2 and,
            // below, a mean square of 2 * (3 - 1) + 4 = 8.
            const double mean = k * fs * mu;
            // A sum of fs independent spins: fs times the spread of one, plus the square of the mean.
            const double meanSquare = k * k * (fs * (square - mu * mu) + fs * fs * mu * mu);
            f += o.probability * mean;
            ff += o.probability * meanSquare;
            // Coins are fixed within one outcome, so the mean of the product is simply the mean
            // win times the coins.
            fv += o.probability * mean * o.coins;
            v += o.probability * o.coins;
            vv += o.probability * o.coins * o.coins;
            spins += o.probability * fs;
        }
        RCParSheet::Bonus& bonus = sheet.bonuses[b];
        bonus.scatters = std::min(n, 5);
        // The last bucket collects every count from 5 up, so these fields gather sums weighted by
        // probability and become averages only after the loop.
        bonus.probability += pn;
        bonus.coins += pn * v;
        bonus.freeSpins += pn * spins;
        bonus.freeGameWin += pn * f;
        sheet.freeGameWin += pn * f;
        sheet.bonusCoins += pn * v;
        // U is the line win L plus F, so its square adds 2LF and F squared to the L squared
        // already counted. Once n is known the bonus no longer depends on L, so the mean of LF for
        // this n is lineByScatters[n] * f.
        sheet.uu += 2 * lineByScatters[static_cast<std::size_t>(n)] * f + pn * ff;
        // In the same way U times V splits into L times V and F times V.
        sheet.uv += lineByScatters[static_cast<std::size_t>(n)] * v + pn * fv;
        sheet.vv += pn * vv;
    }
    for (std::size_t b = 0; b < sheet.bonuses.size(); ++b) {
        RCParSheet::Bonus& bonus = sheet.bonuses[b];
        bonus.scatters = static_cast<int>(b) + RCGridEvaluator::MinScatters;
        // Turns the sums into averages per bonus: a probability of 0.01 with 500 coins gathered 5,
        // and 5 / 0.01 gives 500 back. A bonus that cannot happen keeps its zeros instead of
        // dividing by 0.
        if (bonus.probability > 0) {
            bonus.coins /= bonus.probability;
            bonus.freeSpins /= bonus.probability;
            bonus.freeGameWin /= bonus.probability;
        }
        // Moved only now, because the loop above still reads the outcomes, and the last bucket's
        // more than once.
        bonus.distribution = std::move(distributions[b]);
    }
    return sheet;
}
