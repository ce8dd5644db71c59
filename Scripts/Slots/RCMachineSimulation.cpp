/*
 * Plays a machine many times over on several threads and estimates what it returns per bet.
 * Simulate builds one read-only Machine, gives each thread its own random stream and Tally, and
 * adds the tallies up after joining. Play draws a grid, evaluates it, and settles the bonus and
 * its free games within the same spin. Line and free-game wins are summed for a line bet of 1 and
 * bonus coins apart from them, so the result's methods can work out return and deviation for a bet
 * step other than the one played.
 */
#include "Slots/RCMachineSimulation.h"

#include "Bonus/RCLFBGMillScan.h"
#include "Bonus/RCLFBGMillTable.h"
#include "Bonus/RCLFBonusGame.h"
#include "Bonus/RCZLBGGravesTable.h"
#include "Bonus/RCZLBonusGame.h"
#include "Slots/RCGridEvaluator.h"
#include "Slots/RCLFReels.h"
#include "Slots/RCRCReels.h"
#include "Slots/RCZLReel.h"

#include "engine/core/Random.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>

namespace {

// What a bonus hands back to the spin that opened it. Coins are fixed amounts that do not grow
// with the bet, while the other fields set the terms of the free games.
struct BonusResult {
    double coins = 0;
    int freeSpins = 0;
    int multiplier = 1;
    bool expandWild = false;
};

// Everything a spin needs apart from its random stream and buffers. The threads share one instance
// through const methods, and it holds a reference to the table, which must outlive it.
struct Machine {
    const RCMachineTable& table;
    RCMachineTheme theme;
    RCGridEvaluator evaluator;
    std::vector<RCReelRandom> columns;
    RCLFBGMillTable mill;
    RCZLBGGravesTable graves;

    Machine(const RCMachineTable& t, std::string_view fileName)
        : table(t), theme(ThemeOf(t)), evaluator(t.lines, t.PayTable())
    {
        for (int c = 0; c < ReelColumns; ++c)
            columns.push_back(t.ReelRandom(c));
        // A bonus table is read only for the theme that plays it; for the others it stays empty.
        if (theme == RCMachineTheme::LuckyFarm)
            mill = ReadMillTable(t.document, fileName);
        if (theme == RCMachineTheme::Zombieland)
            graves = ParseGravesTable(t.document, fileName);
    }

    // Each visible cell's last wrap is one outcome draw of its column.
    void Draw(RCSymbolGrid& grid, engine::RandomStream& random) const
    {
        // The loop order fixes which random number lands in which cell, so swapping the loops
        // changes what a given seed plays.
        for (int c = 0; c < ReelColumns; ++c)
            for (int r = 0; r < ReelRows; ++r)
                grid[{c, r}] = columns[static_cast<std::size_t>(c)].Draw(random);
    }

    BonusResult PlayMill(int scatters, engine::RandomStream& random) const
    {
        const RCLFBonusGameSettings start = RCLFReels::SettingsForScatter(scatters);
        BonusResult out{0, start.freeSpins, 1, false};
        int spins = start.spins;
        int arrows = std::min(start.arrows, RCLFBonusGame::MaxMillArrows);
        while (spins > 0) {
            // The spin is paid for before its rewards come in, so mill spins won here extend the
            // loop.
            --spins;
            const int stop = random.Range(0, static_cast<int>(mill.segments.size()));
            // One arrow is there from the start and extra ones add to it, up to the table's
            // number: with 3 in the table, 0 extra shows 1 and 5 extra shows 3. Arrows won during
            // the scan count from the next spin, as shown is already fixed.
            const int shown = std::min(arrows, mill.arrows - 1) + 1;
            MillScan(mill, stop, shown, [&](RCLFBGRewardTypes type) {
                const RCMillEffect e = MillEffectOf(type);
                out.coins += e.coins;
                out.freeSpins += e.freeSpins;
                out.multiplier += e.multiplier;
                spins += e.millSpins;
                arrows = std::min(arrows + e.millArrows, RCLFBonusGame::MaxMillArrows);
                out.expandWild = out.expandWild || e.expandWild;
            });
        }
        return out;
    }

    // closed is the caller's scratch list of graves still to pick. It is refilled here because the
    // last bonus erased from it, and reusing it saves an allocation per bonus.
    BonusResult PlayGraves(int scatters, std::vector<int>& closed, engine::RandomStream& random) const
    {
        BonusResult out{0, RCZLBonusGame::StartFreeSpins, 0, false};
        closed.resize(graves.size());
        for (std::size_t g = 0; g < graves.size(); ++g)
            closed[g] = static_cast<int>(g);
        // Capped at the number of graves, so a pick does not draw from an empty list.
        const int picks = std::min(RCZLReel::SettingsForScatter(scatters), static_cast<int>(graves.size()));
        for (int p = 0; p < picks; ++p) {
            // The player touches any closed grave; the grave raises a random hand holding a
            // random label.
            const int at = random.Range(0, static_cast<int>(closed.size()));
            const RCZLBGGraveHands& hands = graves[static_cast<std::size_t>(closed[static_cast<std::size_t>(at)])];
            // Removing the index keeps a grave from being picked twice. hands refers into graves,
            // not into closed, so it stays valid.
            closed.erase(closed.begin() + at);
            const RCZLBGHandRewards& labels =
                hands[static_cast<std::size_t>(random.Range(0, static_cast<int>(hands.size())))];
            const RCZLBGRewardEffect e =
                EffectOf(labels[static_cast<std::size_t>(random.Range(0, static_cast<int>(labels.size())))]);
            out.coins += e.coins;
            out.freeSpins += e.freeSpins;
            out.multiplier += e.multiplier;
        }
        // The picks add up from 0 and the base of 1 joins once: picks worth 2 and 3 give 6.
        out.multiplier += 1;
        return out;
    }
};

// The histogram bin of a win in bets: bin 0 for no win, then bins of equal width on a log scale.
// If LowestDecade were -2 with 10 bins per decade, a win of 1 bet would give (0 + 2) * 10 = 20 and
// land in bin 21. Wins beyond either end go to the first or last log bin.
int BinOf(double x)
{
    if (x <= 0)
        return 0;
    const double d = std::floor((std::log10(x) - RCSimulationResult::LowestDecade) * RCSimulationResult::BinsPerDecade);
    const int last = RCSimulationResult::Decades * RCSimulationResult::BinsPerDecade;
    return 1 + std::clamp(static_cast<int>(d), 0, last - 1);
}

struct Tally {
    RCSimulationResult r;
    std::vector<double> partial; // the return in bets summed at each checkpoint
};

// Spin counts at which the running return is noted, in rising order because Play steps through
// them with one index. 1000 spins give 10, 20, 50, 100, 200, 500, 1000; 5 spins give just 5.
std::vector<long long> Checkpoints(long long spins)
{
    std::vector<long long> at;
    for (long long c = 10; c < spins; c = c * 10)
        for (long long f : {1, 2, 5})
            if (c * f < spins)
                at.push_back(c * f);
    at.push_back(spins);
    return at;
}

void Play(const Machine& m, long long spins, std::uint32_t seed, int step, const std::vector<long long>& checkpoints,
          Tally& tally)
{
    // The thread's own stream, seeded as the engine seeds its main one.
    engine::RandomStream random(seed);
    // Tallied locally and handed over at the end: neighbouring threads' tallies share cache lines.
    RCSimulationResult r;
    std::vector<double> partial;
    r.histogram.assign(1 + RCSimulationResult::Decades * RCSimulationResult::BinsPerDecade, 0);
    const int bet = m.table.minBet * step;
    // a turns a win at line bet 1 into bets, and b turns a coin into bets.
    const double a = static_cast<double>(RCGridEvaluator::LineBet(bet, static_cast<int>(m.table.lines.size()))) / bet, b = 1.0 / bet;
    RCSymbolGrid grid;
    RCGridResult result;
    std::vector<int> closed;
    double sumX = 0;
    std::size_t next = 0;
    for (long long s = 0; s < spins; ++s) {
        m.Draw(grid, random);
        m.evaluator.Evaluate(grid, false, result);
        // Taken out now, because the free games below overwrite result.
        const double line = RCGridEvaluator::WinAmount(result, 1);
        double free = 0, coins = 0;
        bool bonus = false;
        // Only the first win is checked, so this relies on the evaluator listing a scatter win
        // ahead of line wins.
        if (!result.wins().empty() && result.wins()[0].isScatter()) {
            bonus = true;
            const int n = result.wins()[0].count;
            // More than five scatters are counted with five.
            ++r.bonuses[static_cast<std::size_t>(std::min(n, 5) - RCGridEvaluator::MinScatters)];
            BonusResult won;
            switch (m.theme) {
            case RCMachineTheme::RubyCrown: {
                const RCRCBonusGameSettings settings = RCRCReels::SettingsForScatter(n);
                won = {static_cast<double>(settings.coins), settings.freeSpins, settings.multiplier, false};
                break;
            }
            case RCMachineTheme::LuckyFarm: won = m.PlayMill(n, random); break;
            case RCMachineTheme::Zombieland: won = m.PlayGraves(n, closed, random); break;
            }
            coins = won.coins;
            r.freeSpins += won.freeSpins;
            const int factor = FreeGameFactor(won.multiplier);
            // The number of free games is fixed before the loop: scatters drawn in them open no
            // further bonus and add no spins.
            for (int f = 0; f < won.freeSpins; ++f) {
                m.Draw(grid, random);
                if (won.expandWild)
                    ExpandWildsOnGrid(grid);
                m.evaluator.Evaluate(grid, true, result);
                free += factor * static_cast<double>(RCGridEvaluator::WinAmount(result, 1));
            }
        }
        // The spin's win in bets is a * u + b * coins. Summing u, coins, their squares and their
        // product lets Deviation rebuild the squared win for another a and b without replaying.
        const double u = line + free;
        // Opening a bonus makes the spin a hit even if the bonus pays nothing.
        r.hits += (line > 0 || bonus);
        r.sumLine += line;
        r.sumFree += free;
        r.sumV += coins;
        r.sumUU += u * u;
        r.sumUV += u * coins;
        r.sumVV += coins * coins;
        r.bonusCoinsWon += coins;
        // Unlike the sums above, x and what is built from it (largest win, histogram, path) hold
        // only for the step played.
        const double x = a * u + b * coins;
        r.largestSpinWin = std::max(r.largestSpinWin, x);
        ++r.histogram[static_cast<std::size_t>(BinOf(x))];
        sumX += x;
        if (next < checkpoints.size() && s + 1 == checkpoints[next]) {
            partial.push_back(sumX);
            ++next;
        }
    }
    r.spins = spins;
    tally.r = std::move(r);
    tally.partial = std::move(partial);
}

} // namespace

// The line bet is worked out afresh for atStep, which must be above 0 because the bet is a
// divisor. A sum of 500 over 1000 spins, at line bet 1 and bet 20, returns 500 / 20 / 1000 =
// 0.025.
double RCSimulationResult::LineReturn(int atStep) const
{
    const int bet = minBet * atStep;
    return spins ? sumLine * static_cast<double>(RCGridEvaluator::LineBet(bet, lineCount)) / bet / static_cast<double>(spins) : 0;
}

double RCSimulationResult::FreeGameReturn(int atStep) const
{
    const int bet = minBet * atStep;
    return spins ? sumFree * static_cast<double>(RCGridEvaluator::LineBet(bet, lineCount)) / bet / static_cast<double>(spins) : 0;
}

// Coins do not scale with the bet, so their share shrinks as the step rises: 5000 coins over 1000
// spins at a minimum bet of 20 return 0.25 at step 1 and 0.05 at step 5.
double RCSimulationResult::CoinReturn(int atStep) const
{
    return spins ? sumV / (minBet * atStep) / static_cast<double>(spins) : 0;
}

double RCSimulationResult::Return(int atStep) const
{
    return LineReturn(atStep) + FreeGameReturn(atStep) + CoinReturn(atStep);
}

// Standard deviation of one spin's win in bets, from the mean square less the squared mean. The n
// / (n - 1) factor makes it a sample estimate and needs two spins or more.
double RCSimulationResult::Deviation(int atStep) const
{
    if (spins < 2)
        return 0;
    const int bet = minBet * atStep;
    const double a = static_cast<double>(RCGridEvaluator::LineBet(bet, lineCount)) / bet, b = 1.0 / bet;
    const double n = static_cast<double>(spins);
    const double mean = Return(atStep);
    const double square = (a * a * sumUU + 2 * a * b * sumUV + b * b * sumVV) / n;
    // Rounding can push the difference slightly below 0, where the root would be NaN.
    return std::sqrt(std::max(0.0, (square - mean * mean) * n / (n - 1)));
}

// Half-width of the interval around Return; it falls with the root of the spins, so four times as
// many halve it.
double RCSimulationResult::Margin(int atStep) const
{
    return spins ? 1.959964 * Deviation(atStep) / std::sqrt(static_cast<double>(spins)) : 0;
}

// The lower edge of a bin, undoing BinOf. Bin 1 also holds the smaller wins clamped into it.
double RCSimulationResult::BinStart(int bin)
{
    if (bin <= 0)
        return 0;
    return std::pow(10.0, LowestDecade + static_cast<double>(bin - 1) / BinsPerDecade);
}

RCSimulationResult Simulate(const RCMachineTable& table, std::string_view fileName, const RCSimulationOptions& options)
{
    const Machine machine(table, fileName);
    int threads = options.threads > 0 ? options.threads : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    // No more threads than spins, so none sits idle, but at least one even for 0 spins.
    threads = static_cast<int>(std::min<long long>(threads, std::max(1LL, options.spins)));
    const int step = std::clamp(options.step, 1, std::max(1, table.maxStep));
    // The first threads take one spin more until the remainder is used up: 10 spins on 4 threads
    // are 3, 3, 2 and 2.
    const long long perThread = options.spins / threads;
    const long long extra = options.spins % threads;
    // Based on the smaller share, so that each thread reaches each checkpoint.
    const std::vector<long long> checkpoints = Checkpoints(std::max(1LL, perThread));

    // Sized before the threads start: each writes its own element, and the elements must not move
    // meanwhile.
    std::vector<Tally> tallies(static_cast<std::size_t>(threads));
    const auto started = std::chrono::steady_clock::now();
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t) {
        const long long spins = perThread + (t < extra ? 1 : 0);
        // Seeds spread apart so neighbouring seeds and threads share no stream.
        const std::uint32_t seed = options.seed * 2654435761u + static_cast<std::uint32_t>(t) * 40503u + 1u;
        // The loop's own values are copied because they change or end before the thread does; the
        // rest is shared by reference and lives past the join.
        workers.emplace_back([&, t, spins, seed] {
            Play(machine, spins, seed, step, checkpoints, tallies[static_cast<std::size_t>(t)]);
        });
    }
    // The tallies may be read only after this.
    for (std::thread& w : workers)
        w.join();

    RCSimulationResult out;
    out.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    out.threads = threads;
    out.step = step;
    out.lineCount = static_cast<int>(table.lines.size());
    out.minBet = table.minBet;
    out.histogram.assign(1 + RCSimulationResult::Decades * RCSimulationResult::BinsPerDecade, 0);
    for (const Tally& tally : tallies) {
        const RCSimulationResult& r = tally.r;
        out.spins += r.spins;
        out.hits += r.hits;
        for (std::size_t i = 0; i < out.bonuses.size(); ++i)
            out.bonuses[i] += r.bonuses[i];
        out.freeSpins += r.freeSpins;
        out.bonusCoinsWon += r.bonusCoinsWon;
        out.sumLine += r.sumLine;
        out.sumFree += r.sumFree;
        out.sumV += r.sumV;
        out.sumUU += r.sumUU;
        out.sumUV += r.sumUV;
        out.sumVV += r.sumVV;
        out.largestSpinWin = std::max(out.largestSpinWin, r.largestSpinWin);
        for (std::size_t i = 0; i < out.histogram.size() && i < r.histogram.size(); ++i)
            out.histogram[i] += r.histogram[i];
    }
    // The threads' spins taken side by side: after c spins each, c x threads spins in all.
    for (std::size_t k = 0; k < checkpoints.size(); ++k) {
        double sum = 0;
        bool all = true;
        for (const Tally& tally : tallies) {
            // With 0 spins the list still holds checkpoint 1, which no thread reaches, so the path
            // stays empty.
            if (k >= tally.partial.size()) {
                all = false;
                break;
            }
            sum += tally.partial[k];
        }
        if (!all)
            break;
        // Checkpoint 50 on 4 threads stands for 200 spins. Remainder spins are left out: 10 spins
        // on 4 threads end the path at 8.
        const long long played = checkpoints[k] * threads;
        out.path.emplace_back(played, sum / static_cast<double>(played));
    }
    return out;
}
