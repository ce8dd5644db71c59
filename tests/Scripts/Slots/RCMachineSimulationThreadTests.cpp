#include "Slots/RCMachineSimulation.h"
#include "Slots/RCParSheet.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>

namespace {

std::filesystem::path Machine(const char* name)
{
    const char* source = std::getenv("SLOTS_SOURCE_DIR");
    return std::filesystem::path(source ? source : ".") / "content" / "machines" / (std::string(name) + ".json");
}

// Each real machine played through the game's draws, evaluation and bonus rules agrees with its
// exact sheet: the return lies in the simulation's 95% interval, and the bonus comes as often.
TEST(RCMachineSimulationTest, EveryMachinePlaysWhatItsSheetSays)
{
    for (const char* name : {"CrownSlots", "LuckyFarm", "Zombieland"}) {
        SCOPED_TRACE(name);
        const RCMachineTable table = LoadMachineTable(Machine(name));
        const RCParSheet sheet = ComputeParSheet(table, name);
        const RCSimulationResult sim = Simulate(table, name, {.spins = 400000, .seed = 5, .threads = 2, .step = 1});
        ASSERT_EQ(sim.spins, 400000);
        EXPECT_NEAR(sim.Return(1), sheet.Return(1), sim.Margin(1));
        EXPECT_NEAR(sim.Deviation(1), sheet.Deviation(1), 0.15 * sheet.Deviation(1));
        const double p = sheet.bonusProbability();
        EXPECT_NEAR(static_cast<double>(sim.bonusCount()) / sim.spins, p, 4 * std::sqrt(p * (1 - p) / sim.spins));
        // The step changes only the weight of the fixed bonus coins.
        EXPECT_NEAR(sim.Return(table.maxStep), sheet.Return(table.maxStep), sim.Margin(table.maxStep));
    }
}

TEST(RCMachineSimulationTest, ASeedAndAThreadCountPlayTheSameSpins)
{
    const RCMachineTable table = LoadMachineTable(Machine("Zombieland"));
    const RCSimulationResult a = Simulate(table, "Zombieland", {.spins = 20000, .seed = 9, .threads = 3});
    const RCSimulationResult b = Simulate(table, "Zombieland", {.spins = 20000, .seed = 9, .threads = 3});
    EXPECT_EQ(a.sumLine, b.sumLine);
    EXPECT_EQ(a.sumV, b.sumV);
    EXPECT_EQ(a.histogram, b.histogram);
    EXPECT_EQ(a.path.back().first, 20000 - 20000 % 3);
}

} // namespace
