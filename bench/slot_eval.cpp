// Evaluating one stopped grid of Ruby Crown against its 25 lines and the scatters, on grids drawn
// the way the reels draw them. The baseline builds one result object per line through the run
// builder, the way a result list of views would be made.
//
// CrownSlotsSimulation plays the machine's table for many spins (each visible cell one weighted
// draw of its column, the bonus table of the theme, free spins with their multiplier, no
// retrigger) and reports hit frequency, spins per bonus and the return at the lowest and highest
// bet. Run it alone: --benchmark_filter=Simulation.

#include "Slots/RCGridEvaluator.h"
#include "Slots/RCMachineTable.h"
#include "Slots/RCPayline.h"
#include "Slots/RCReelRandom.h"

#include "engine/core/Random.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <vector>

namespace {

std::filesystem::path TablePath()
{
    if (const char* source = std::getenv("SLOTS_SOURCE_DIR"))
        return std::filesystem::path(source) / "content/machines/CrownSlots.json";
    return std::filesystem::path(__FILE__).parent_path().parent_path() / "content/machines/CrownSlots.json";
}

struct Machine {
    RCMachineTable table = LoadMachineTable(TablePath());
    RCGridEvaluator evaluator{table.lines, table.PayTable()};
    std::vector<RCReelRandom> columns;

    Machine()
    {
        for (int c = 0; c < ReelColumns; ++c)
            columns.push_back(table.ReelRandom(c));
    }

    RCSymbolGrid Draw() const
    {
        RCSymbolGrid grid;
        for (int c = 0; c < ReelColumns; ++c)
            for (int r = 0; r < ReelRows; ++r)
                grid[{c, r}] = columns[static_cast<std::size_t>(c)].SmartRandomSymbol();
        return grid;
    }
};

const Machine& CrownSlots()
{
    static const Machine machine;
    return machine;
}

std::vector<RCSymbolGrid> Grids(std::size_t count)
{
    engine::Random::InitState(2024);
    std::vector<RCSymbolGrid> grids;
    for (std::size_t i = 0; i < count; ++i)
        grids.push_back(CrownSlots().Draw());
    return grids;
}

void EvaluateGrid(benchmark::State& state)
{
    const Machine& machine = CrownSlots();
    const std::vector<RCSymbolGrid> grids = Grids(4096);
    RCGridResult result;
    std::size_t i = 0;
    for (auto _ : state) {
        machine.evaluator.Evaluate(grids[i++ & 4095], false, result);
        benchmark::DoNotOptimize(result.wins().data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
}

void EvaluateGridObjectPerLine(benchmark::State& state)
{
    const Machine& machine = CrownSlots();
    const RCPayTable pays = machine.table.PayTable();
    const std::vector<RCSymbolGrid> grids = Grids(4096);
    std::size_t i = 0;
    for (auto _ : state) {
        const RCSymbolGrid& grid = grids[i++ & 4095];
        std::vector<RCPayline> paying;
        for (const RCLine& line : machine.table.lines) {
            RCPayline p(&line);
            for (const RCCell& cell : line.line)
                if (!p.AddSymbol(cell, grid[cell]))
                    break;
            if (p.isWin(pays))
                paying.push_back(std::move(p));
        }
        benchmark::DoNotOptimize(paying.data());
    }
    state.SetItemsProcessed(state.iterations());
}

struct Bonus {
    int freeSpins;
    float coins;
    int multiplier;
};

// Ruby Crown's award by scatter count, more than 5 taken as 5.
Bonus BonusFor(int scatters)
{
    switch (std::min(scatters, 5)) {
    case 3: return {8, 1000, 2};
    case 4: return {12, 2500, 3};
    case 5: return {15, 5000, 3};
    }
    return {0, 0, 0};
}

void CrownSlotsSimulation(benchmark::State& state)
{
    const Machine& machine = CrownSlots();
    const auto spins = static_cast<long long>(state.range(0));
    const auto lines = static_cast<int>(machine.table.lines.size());
    double baseMultiples = 0, freeMultiples = 0, bonusCoins = 0;
    long long hits = 0, bonuses = 0;
    RCGridResult result;
    for (auto _ : state) {
        engine::Random::InitState(7);
        for (long long s = 0; s < spins; ++s) {
            machine.evaluator.Evaluate(machine.Draw(), false, result);
            const float win = RCGridEvaluator::WinAmount(result, 1);
            baseMultiples += win;
            hits += win > 0;
            if (result.wins().empty() || !result.wins()[0].isScatter())
                continue;
            ++bonuses;
            const Bonus bonus = BonusFor(result.wins()[0].count);
            bonusCoins += bonus.coins;
            for (int f = 0; f < bonus.freeSpins; ++f) {
                machine.evaluator.Evaluate(machine.Draw(), true, result);
                freeMultiples += RCGridEvaluator::WinAmount(result, 1) * (bonus.multiplier < 2 ? 1 : bonus.multiplier);
            }
        }
    }
    const auto n = static_cast<double>(spins);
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
BENCHMARK(EvaluateGridObjectPerLine);
BENCHMARK(CrownSlotsSimulation)->Arg(2000000)->Iterations(1)->Unit(benchmark::kMillisecond);
