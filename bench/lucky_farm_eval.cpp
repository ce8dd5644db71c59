// Lucky Farm's table: evaluating one stopped grid against its lines and the scatters, and a
// play-through that reports hit frequency, spins per bonus and the return at the lowest and
// highest bet. The play-through draws each visible cell from its column's weights, plays the
// mill on three or more scatters as the panel does (each spin stops on a uniformly drawn
// segment; the shown arrows pay three segments apart, an arrow segment pays the next position
// too and shows one more arrow), then plays the free spins at the mill's multiplier, with the
// expanding wild covering every column that holds a wild when the mill won it; no retrigger.
// Run it alone: --benchmark_filter=Simulation.

#include "Bonus/RCLFBGMillTable.h"
#include "Slots/RCGridEvaluator.h"
#include "Slots/RCLFReels.h"
#include "Slots/RCMachineTable.h"
#include "Slots/RCReelRandom.h"

#include "engine/core/Random.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <vector>

namespace {

// Loads one machine table, then either times the evaluator on grids drawn beforehand or plays a
// long seeded session and reports its averages. The table, mill, evaluator and column randomisers
// sit in one shared constant object, so what changes between spins is the engine's random state
// and the caller's result. TablePath feeds that object: SLOTS_SOURCE_DIR, when set, names the
// source root, otherwise the root is two levels above this source file's compile-time path.
std::filesystem::path TablePath()
{
    if (const char* source = std::getenv("SLOTS_SOURCE_DIR"))
        return std::filesystem::path(source) / "content/machines/LuckyFarm.json";
    return std::filesystem::path(__FILE__).parent_path().parent_path() / "content/machines/LuckyFarm.json";
}

// What one visit to the mill adds up to. The multiplier starts at 1 and segments add to it, so a
// single Multiplier_1 doubles the free-spin wins and a Multiplier_2 triples them.
struct MillResult {
    int coins = 0;
    int freeSpins = 0;
    int multiplier = 1;
    bool expandWild = false;
};

// Members initialise in declaration order, and mill and evaluator both read table, so table has to
// stay first.
struct Machine {
    RCMachineTable table = LoadMachineTable(TablePath());
    RCLFBGMillTable mill = ReadMillTable(table.document, "LuckyFarm.json");
    RCGridEvaluator evaluator{table.lines, table.PayTable()};
    std::vector<RCReelRandom> columns;

    Machine()
    {
        for (int c = 0; c < ReelColumns; ++c)
            columns.push_back(table.ReelRandom(c));
    }

    // Cells are drawn independently, column by column, rather than read off a continuous strip.
    // For a given seed this order decides which grids come out, so changing it changes the
    // reported figures.
    RCSymbolGrid Draw() const
    {
        RCSymbolGrid grid;
        for (int c = 0; c < ReelColumns; ++c)
            for (int r = 0; r < ReelRows; ++r)
                grid[{c, r}] = columns[static_cast<std::size_t>(c)].SmartRandomSymbol();
        return grid;
    }

    // The column is scanned completely before it is filled; the fill replaces whatever else stood
    // there, scatters included.
    static void ExpandWilds(RCSymbolGrid& grid)
    {
        for (int c = 0; c < ReelColumns; ++c) {
            bool wild = false;
            for (int r = 0; r < ReelRows; ++r)
                wild = wild || grid[{c, r}] == RCSymbolType::SymbolWild;
            if (wild)
                for (int r = 0; r < ReelRows; ++r)
                    grid[{c, r}] = RCSymbolType::SymbolWild;
        }
    }

    MillResult PlayMill(RCLFBonusGameSettings settings) const
    {
        MillResult total;
        total.freeSpins = settings.freeSpins;
        const int n = static_cast<int>(mill.segments.size());
        int spins = settings.spins;
        // Counts arrows beyond the first, which is always shown: 0 here means one paying position
        // per spin.
        int extraArrows = std::min(settings.arrows, 3);
        while (spins > 0) {
            --spins;
            const int stop = engine::Random::Range(0, n);
            // Read afresh on each spin, so arrows won earlier carry over; with extraArrows 2 and
            // mill.arrows 4, three positions pay.
            int shown = std::min(extraArrows, mill.arrows - 1) + 1;
            for (int i = 0; i < shown; ++i) {
                int k = stop + 3 * i;
                // One subtraction wraps the index as long as the last arrow's offset does not
                // exceed n. With 12 segments, stop 11 and i 1, k is 14 and becomes 2.
                if (k > n - 1)
                    k -= n;
                switch (mill.segments[static_cast<std::size_t>(k)]) {
                case RCLFBGRewardTypes::Coins_500: total.coins += 500; break;
                case RCLFBGRewardTypes::Coins_1000: total.coins += 1000; break;
                case RCLFBGRewardTypes::Coins_2000: total.coins += 2000; break;
                case RCLFBGRewardTypes::Coins_3000: total.coins += 3000; break;
                case RCLFBGRewardTypes::FreeSpins_2: total.freeSpins += 2; break;
                case RCLFBGRewardTypes::FreeSpins_5: total.freeSpins += 5; break;
                case RCLFBGRewardTypes::FreeSpins_10: total.freeSpins += 10; break;
                case RCLFBGRewardTypes::Multiplier_1: total.multiplier += 1; break;
                case RCLFBGRewardTypes::Multiplier_2: total.multiplier += 2; break;
                // Hands back the spin just used, so the outer loop runs once more.
                case RCLFBGRewardTypes::MillSpins_1: ++spins; break;
                case RCLFBGRewardTypes::MillArrow_1:
                    // Raising the loop's own bound makes the new arrow pay within this spin, while
                    // extraArrows keeps it for the following ones.
                    shown = std::min(shown + 1, mill.arrows);
                    extraArrows = std::min(extraArrows + 1, 3);
                    break;
                case RCLFBGRewardTypes::ExpandWild: total.expandWild = true; break;
                }
            }
        }
        return total;
    }
};

const Machine& LuckyFarm()
{
    // Built on the first call and kept, and both benchmarks call this before their timed loops, so
    // reading the table is not measured.
    static const Machine machine;
    return machine;
}

void EvaluateGrid(benchmark::State& state)
{
    const Machine& machine = LuckyFarm();
    engine::Random::InitState(2024);
    std::vector<RCSymbolGrid> grids;
    for (int i = 0; i < 4096; ++i)
        grids.push_back(machine.Draw());
    RCGridResult result;
    std::size_t i = 0;
    for (auto _ : state) {
        // The mask works because 4096 is a power of two: index 4096 wraps to 0. Drawing beforehand
        // keeps random number generation out of the timing.
        machine.evaluator.Evaluate(grids[i++ & 4095], false, result);
        benchmark::DoNotOptimize(result.wins().data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
}

void LuckyFarmSimulation(benchmark::State& state)
{
    const Machine& machine = LuckyFarm();
    const auto spins = static_cast<long long>(state.range(0));
    const auto lines = static_cast<int>(machine.table.lines.size());
    double baseMultiples = 0, freeMultiples = 0, bonusCoins = 0;
    long long hits = 0, bonuses = 0;
    RCGridResult result;
    for (auto _ : state) {
        // Reseeding inside the loop makes a pass repeat the same session.
        engine::Random::InitState(7);
        for (long long s = 0; s < spins; ++s) {
            machine.evaluator.Evaluate(machine.Draw(), false, result);
            // A line bet of 1 yields wins as multiples of the line bet, so one session can be
            // priced at several bets afterwards.
            const float win = RCGridEvaluator::WinAmount(result, 1);
            baseMultiples += win;
            hits += win > 0;
            // Only the first win is checked, so this relies on the evaluator putting a scatter win
            // at the front.
            if (result.wins().empty() || !result.wins()[0].isScatter())
                continue;
            ++bonuses;
            // The scatter count must be taken now, because the free spins below overwrite result.
            const MillResult bonus = machine.PlayMill(RCLFReels::SettingsForScatter(result.wins()[0].count));
            bonusCoins += bonus.coins;
            for (int f = 0; f < bonus.freeSpins; ++f) {
                RCSymbolGrid grid = machine.Draw();
                if (bonus.expandWild)
                    Machine::ExpandWilds(grid);
                machine.evaluator.Evaluate(grid, true, result);
                freeMultiples += RCGridEvaluator::WinAmount(result, 1) * (bonus.multiplier < 2 ? 1 : bonus.multiplier);
            }
        }
    }
    const auto n = static_cast<double>(spins);
    // Line wins scale with the bet but mill coins are fixed amounts, so their share shrinks as the
    // bet grows: 500 coins over 1000 spins add 0.05 at bet 10 and 0.005 at bet 100. Free spins
    // stake nothing, so n counts paid spins only.
    auto returnAt = [&](int bet) {
        const double lineBet = RCGridEvaluator::LineBet(bet, lines);
        return ((baseMultiples + freeMultiples) * lineBet + bonusCoins) / (n * bet);
    };
    const int minBet = machine.table.minBet;
    const int maxBet = minBet * machine.table.maxStep;
    state.counters["hit_frequency"] = static_cast<double>(hits) / n;
    state.counters["spins_per_bonus"] = bonuses ? n / static_cast<double>(bonuses) : 0;
    state.counters["base_return"] = baseMultiples * RCGridEvaluator::LineBet(minBet, lines) / (n * minBet);
    state.counters["return_min_bet"] = returnAt(minBet);
    state.counters["return_max_bet"] = returnAt(maxBet);
}

} // namespace

BENCHMARK(EvaluateGrid);
// The totals run on across iterations while n covers a single pass, so the figures hold only with
// exactly one iteration.
BENCHMARK(LuckyFarmSimulation)->Arg(2000000)->Iterations(1)->Unit(benchmark::kMillisecond);
