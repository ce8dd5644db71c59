#include "content/scenes/MachineScene.h"

#include "content/scenes/MachineBuilder.h"

#include <stdexcept>
#include <string>

namespace content {

void RegisterMachineScenes()
{
    machine::RegisterRubyCrown();
    machine::RegisterLuckyFarm();
    machine::RegisterZombieland();
}

void BuildMachineScene(std::string_view scene, const std::filesystem::path& table)
{
    if (scene == CrownSlotsScene)
        machine::BuildRubyCrown(table);
    else if (scene == LuckyFarmScene)
        machine::BuildLuckyFarm(table);
    else if (scene == ZombielandScene)
        machine::BuildZombieland(table);
    else
        throw std::invalid_argument("no machine scene named \"" + std::string(scene) + "\"");
}

} // namespace content
