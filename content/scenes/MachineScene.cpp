/*
 * Turns a scene name into the theme that owns it and passes the call on, both for building a
 * screen and for listing its art jobs. The two lookups repeat the same three names in separate
 * chains, so a new machine has to be added to both and to the registration; a name matching none
 * ends in std::invalid_argument.
 */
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

art::ArtJobs MachineArtJobs(std::string_view scene)
{
    // A string_view need not end in a zero, so a std::string is made for c_str(); it lives until
    // the path is returned.
    const std::filesystem::path table = MachineTablePath(std::string(scene).c_str());
    if (scene == CrownSlotsScene)
        return machine::RubyCrownArt(table);
    if (scene == LuckyFarmScene)
        return machine::LuckyFarmArt(table);
    if (scene == ZombielandScene)
        return machine::ZombielandArt(table);
    throw std::invalid_argument("no machine scene named \"" + std::string(scene) + "\"");
}

std::shared_ptr<const engine::JobBatch> DrawMachineArt(std::string_view scene)
{
    // An unknown name throws while the argument is made, before Run is reached, so no batch starts
    // for it.
    return art::Painters().Run(MachineArtJobs(scene));
}

} // namespace content
