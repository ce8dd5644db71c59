/*
 * Grows a payline cell by cell from a run builder and then prices it, so isWin belongs after the
 * last AddSymbol.
 */
#include "Slots/RCPayline.h"

#include <algorithm>

bool RCPayline::AddSymbol(RCCell cell, RCSymbolType t)
{
    if (t == RCSymbolType::SymbolScatter)
        return false;
    // A repeated cell lets the run go on without being counted twice, which would lengthen the run
    // that isWin pays for.
    if (std::find(symbols.begin(), symbols.end(), cell) != symbols.end())
        return true;
    if (!_run.Add(t))
        return false;
    type = _run.type;
    symbols.push_back(cell);
    return true;
}

bool RCPayline::isWin(const RCPayTable& pays)
{
    if (type == RCSymbolType::SymbolNone)
        return false;
    win = pays.Win(type, count());
    return win > 0;
}

bool RCScatterPlayLine::AddSymbol(RCCell cell, RCSymbolType t)
{
    if (t != RCSymbolType::SymbolScatter || std::find(symbols.begin(), symbols.end(), cell) != symbols.end())
        return false;
    symbols.push_back(cell);
    return true;
}
