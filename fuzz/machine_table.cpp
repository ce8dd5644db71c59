// A machine table from arbitrary text: it must load or be refused with RCMachineTableError,
// never crash or hang; a table that loads keeps every spin's largest win within exact coins,
// and its mill or graves section loads or is refused the same way.

#include "Bonus/RCLFBGMillTable.h"
#include "Bonus/RCZLBGGravesTable.h"
#include "Slots/RCMachineTable.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    engine::Log::SetEcho(false);
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    RCMachineTable table;
    try {
        table = ParseMachineTable(text, "fuzz.json");
    } catch (const RCMachineTableError&) {
        return 0;
    }
    double largest = 0;
    for (const RCMachineSymbol& symbol : table.symbols)
        for (float reward : symbol.rule.reward)
            largest = std::max(largest, static_cast<double>(reward));
    const double lines = static_cast<double>(table.lines.size());
    const double topLineBet = static_cast<double>(static_cast<long long>(table.minBet) * table.maxStep) / lines;
    if (!(largest * topLineBet * (lines + 1) <= RCMachineTable::MaxSpinWin))
        std::abort();
    for (int column = 0; column < 5; ++column)
        if (!(table.ReelRandom(column).totalChance() > 0))
            std::abort();
    try {
        ReadMillTable(table.document, "fuzz.json");
    } catch (const RCMachineTableError&) {
    }
    try {
        ParseGravesTable(table.document, "fuzz.json");
    } catch (const RCMachineTableError&) {
    }
    return 0;
}
