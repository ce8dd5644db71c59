#pragma once
// The Zombieland graves bonus on a machine screen: the start alert, the graves panel (a night
// graveyard of headstones that drops in from above, with a strip counting the picks left) and
// the win alert, wired to one another, to the coin bank and to the machine.
//
//     const RCZLBGGravesTable graves = ParseGravesTable(table.document, "Zombieland.json");
//     ZombielandGraves bonus = BuildZombielandGraves(canvas, graves, bank, reels);
//     reels->alert = bonus.startAlert;
//
// Each grave of the table becomes one headstone; each of its hands one zombie-hand template
// (the hands' looks take turns), holding one reward-label template per entry of its list.

#include "content/art/ArtCache.h"

#include "Bonus/RCZLBGGravesTable.h"

#include "engine/core/Prefab.h"
#include "engine/core/Transform.h"

class RCBankCoinPanel;
class RCReels;
class RCZLBGStartAlert;
class RCZLBGWinAlert;
class RCZLBonusGame;

namespace content {

struct ZombielandGraves {
    RCZLBGStartAlert* startAlert = nullptr;
    RCZLBonusGame* bonusGame = nullptr;
    RCZLBGWinAlert* winAlert = nullptr;
};

// Built under `canvas` (a full-screen box), in drawing order: the panel, then the alerts.
ZombielandGraves BuildZombielandGraves(engine::Transform* canvas, const RCZLBGGravesTable& graves,
                                       RCBankCoinPanel* bank, RCReels* reels);

// A zombie-hand template holding one reward label per entry of `rewards`, drawn as the hands'
// look number `look` (they take turns).
engine::Prefab ZombieHandTemplate(const RCZLBGHandRewards& rewards, int look);

// Jobs drawing the art the graves bonus of `graves` asks for (content/art/ArtCache.h).
void GravesArtAhead(art::ArtJobs& jobs, const RCZLBGGravesTable& graves);

} // namespace content
