/*
 * Runs the evaluator into a reused result and builds a payline object from each win in it. Line
 * wins get their cells from the evaluator, while a scatter win is built again from the grid by
 * CheckScatter. The amounts are summed separately, from the finished paylines.
 */
#include "Slots/RCFindMatchManager.h"

#include "Game/Singleton.h"

void RCFindMatchManager::Awake() { RegisterKeptInstance(instance, this); }

RCFindMatchManager::Paylines RCFindMatchManager::GetPayLines(const RCGridEvaluator& machine, const RCSymbolGrid& grid,
                                                             bool freeGame)
{
    machine.Evaluate(grid, freeGame, _result);
    Paylines paylines;
    paylines.reserve(_result.wins().size());
    for (const RCLineWin& win : _result.wins()) {
        if (win.isScatter()) {
            paylines.push_back(CheckScatter(grid));
            continue;
        }
        auto payline = std::make_shared<RCPayline>(&machine.lines()[static_cast<std::size_t>(win.line)]);
        // A run of 3 adds only cells 0, 1 and 2 of its line, the symbols that matched.
        for (int j = 0; j < win.count; ++j) {
            const RCCell cell = machine.CellOf(_result, win, j);
            payline->AddSymbol(cell, grid[cell]);
        }
        payline->isWin(machine.pays());
        paylines.push_back(std::move(payline));
    }
    return paylines;
}

std::shared_ptr<RCScatterPlayLine> RCFindMatchManager::CheckScatter(const RCSymbolGrid& grid) const
{
    auto scatter = std::make_shared<RCScatterPlayLine>();
    for (int row = 0; row < ReelRows; ++row)
        for (int column = 0; column < ReelColumns; ++column)
            scatter->AddSymbol({column, row}, grid[{column, row}]);
    // Uses the evaluator's own minimum, so both agree on when scatters count.
    if (scatter->count() < RCGridEvaluator::MinScatters)
        return nullptr;
    return scatter;
}

// An empty list gives 0.
Coins RCFindMatchManager::WinAmountForPaylines(const Paylines& paylines, Coins lineBet)
{
    Coins sum = 0;
    for (const auto& payline : paylines)
        sum = AddCoinsCapped(sum, PayCoins(payline->win, lineBet));
    return sum;
}
