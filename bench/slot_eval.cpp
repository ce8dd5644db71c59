// Evaluating one stopped grid of each machine against its lines and the scatters, on grids drawn
// the way the reels draw them. The baseline builds one result object per line through the run
// builder, the way a result list of views would be made. Whole simulated spins, bonuses included,
// are measured by slots-math sim and bench/slots_math.

#include "Slots/RCGridEvaluator.h"
#include "Slots/RCMachineTable.h"
#include "Slots/RCPayline.h"
#include "Slots/RCReelRandom.h"

#include "engine/core/Random.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

std::filesystem::path TablePath(const std::string& name)
{
    std::string file = "content/machines/";
    file += name;
    file += ".json";
    if (const char* source = std::getenv("SLOTS_SOURCE_DIR"))
        return std::filesystem::path(source) / file;
    return std::filesystem::path(__FILE__).parent_path().parent_path() / file;
}

struct Machine {
    RCMachineTable table;
    RCGridEvaluator evaluator{table.lines, table.PayTable()};
    std::vector<RCReelRandom> columns;

    explicit Machine(const std::string& name) : table(LoadMachineTable(TablePath(name)))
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

constexpr const char* Machines[] = {"CrownSlots", "LuckyFarm", "Zombieland"};

const Machine& MachineNamed(int index)
{
    static const Machine machines[] = {Machine(Machines[0]), Machine(Machines[1]), Machine(Machines[2])};
    return machines[index];
}

std::vector<RCSymbolGrid> Grids(const Machine& machine, std::size_t count)
{
    engine::Random::InitState(2024);
    std::vector<RCSymbolGrid> grids;
    for (std::size_t i = 0; i < count; ++i)
        grids.push_back(machine.Draw());
    return grids;
}

const char* const Paths[] = {"plain", "ssse3", "avx2"};

// Arguments: the machine's index in Machines, the search path (plain, SSSE3, AVX2). The plain
// path is the baseline each vector path is measured against in the same run.
void EvaluateGrid(benchmark::State& state)
{
    const Machine& machine = MachineNamed(static_cast<int>(state.range(0)));
    const auto path = static_cast<RCLineSearchPath>(state.range(1));
    if (!CanRun(path)) {
        state.SkipWithError("this processor lacks the path");
        return;
    }
    state.SetLabel(std::string(Machines[state.range(0)]) + " " + Paths[state.range(1)]);
    const RCGridEvaluator evaluator(machine.table.lines, machine.table.PayTable(), path);
    const std::vector<RCSymbolGrid> grids = Grids(machine, 4096);
    RCGridResult result;
    std::size_t i = 0;
    for (auto _ : state) {
        evaluator.Evaluate(grids[i++ & 4095], false, result);
        benchmark::DoNotOptimize(result.wins().data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
}

void EvaluateGridObjectPerLine(benchmark::State& state)
{
    const Machine& machine = MachineNamed(0);
    const RCPayTable pays = machine.table.PayTable();
    const std::vector<RCSymbolGrid> grids = Grids(machine, 4096);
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

} // namespace

BENCHMARK(EvaluateGrid)->ArgsProduct({{0, 1, 2}, {0, 1, 2}});
BENCHMARK(EvaluateGridObjectPerLine);
