// Every symbol of every machine reads on its tile: the emoji's luminance against the ground right
// around it is at least 3:1, dark spiders on dark ground and pale eggs on pale ground included.

#include "content/ContentFolder.h"
#include "content/art/CrownArt.h"
#include "content/scenes/MachineScene.h"

#include "Slots/RCMachineTable.h"

#include <gtest/gtest.h>

namespace {

TEST(SymbolContrast, EverySymbolStandsAtLeastThreeToOneFromItsTile)
{
    const struct {
        const char* scene;
        const content::art::MachineArt& look;
    } machines[] = {{content::CrownSlotsScene, content::art::RubyCrownArt()},
                    {content::LuckyFarmScene, content::art::LuckyFarmArt()},
                    {content::ZombielandScene, content::art::ZombielandArt()}};
    for (const auto& machine : machines) {
        const RCMachineTable table = LoadMachineTable(content::MachineTablePath(machine.scene));
        ASSERT_FALSE(table.symbols.empty()) << machine.scene;
        for (const RCMachineSymbol& symbol : table.symbols)
            EXPECT_GE(content::art::SymbolContrast(symbol, 180, machine.look), content::art::MinSymbolContrast)
                << machine.scene << ": " << symbol.name << " " << symbol.emoji;
    }
}

} // namespace
