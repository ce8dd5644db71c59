// Zombieland's table: evaluating one stopped grid against its lines and the scatters, and a
// play-through that reports hit frequency, spins per bonus and the return at the lowest and
// highest bet. The play-through draws each visible cell from its column's weights, opens the
// graves bonus on three or more scatters (one pick per scatter, up to five, each on a grave not
// yet opened, its hand and label drawn uniformly as the panel draws them) and plays the free
// spins at the bonus multiplier + 1, without retrigger. Run it alone: --benchmark_filter=Simulation.

#include "Bonus/RCZLBGGravesTable.h"
#include "Slots/RCGridEvaluator.h"
#include "Slots/RCMachineTable.h"
#include "Slots/RCReelRandom.h"
#include "Slots/RCZLReel.h"

#include "engine/core/Random.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <numeric>
#include <vector>

namespace {

std::filesystem::path TablePath()
{
    if (const char* source = std::getenv("SLOTS_SOURCE_DIR"))
        return std::filesystem::path(source) / "content/machines/Zombieland.json";
    return std::filesystem::path(__FILE__).parent_path().parent_path() / "content/machines/Zombieland.json";
}

struct Machine {
    RCMachineTable table = LoadMachineTable(TablePath());
    RCZLBGGravesTable graves = ParseGravesTable(table.document, "Zombieland.json");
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

    // Picks on distinct graves, as a player opens them.
    RCZLBGRewardEffect PlayGraves(int picks) const
    {
        RCZLBGRewardEffect total{0, 5, 0};
        std::vector<int> closed(graves.size());
        std::iota(closed.begin(), closed.end(), 0);
        for (int p = 0; p < picks && !closed.empty(); ++p) {
            const int at = engine::Random::Range(0, static_cast<int>(closed.size()));
            const auto& hands = graves[static_cast<std::size_t>(closed[static_cast<std::size_t>(at)])];
            closed.erase(closed.begin() + at);
            const auto& labels = hands[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(hands.size())))];
            const RCZLBGRewardEffect e = EffectOf(labels[static_cast<std::size_t>(
                engine::Random::Range(0, static_cast<int>(labels.size())))]);
            total.coins += e.coins;
            total.freeSpins += e.freeSpins;
            total.multiplier += e.multiplier;
        }
        return total;
    }
};

const Machine& Zombieland()
{
    static const Machine machine;
    return machine;
}

void EvaluateGrid(benchmark::State& state)
{
    const Machine& machine = Zombieland();
    engine::Random::InitState(2024);
    std::vector<RCSymbolGrid> grids;
    for (int i = 0; i < 4096; ++i)
        grids.push_back(machine.Draw());
    RCGridResult result;
    std::size_t i = 0;
    for (auto _ : state) {
        machine.evaluator.Evaluate(grids[i++ & 4095], false, result);
        benchmark::DoNotOptimize(result.wins().data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
}

void ZombielandSimulation(benchmark::State& state)
{
    const Machine& machine = Zombieland();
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
            const RCZLBGRewardEffect bonus = machine.PlayGraves(RCZLReel::SettingsForScatter(result.wins()[0].count));
            bonusCoins += bonus.coins;
            const int multiplier = bonus.multiplier + 1;
            for (int f = 0; f < bonus.freeSpins; ++f) {
                machine.evaluator.Evaluate(machine.Draw(), true, result);
                freeMultiples += RCGridEvaluator::WinAmount(result, 1) * (multiplier < 2 ? 1 : multiplier);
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
BENCHMARK(ZombielandSimulation)->Arg(2000000)->Iterations(1)->Unit(benchmark::kMillisecond);
