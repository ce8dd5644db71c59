#pragma once
// The Lucky Farm mill bonus on a machine screen: the start alert, the mill panel (a wheel of
// reward segments drawn in code, with a hub of arrows that turns over it) and the win alert,
// wired to one another, to the coin bank and to the machine.
//
//     const RCLFBGMillTable mill = ReadMillTable(table.document, "LuckyFarm.json");
//     LuckyFarmBonus bonus = BuildLuckyFarmBonus(canvas, mill, bank, reels);
//     reels->alert = bonus.startAlert;
//
// Layout. Segment k points at SegmentAngle(k) from the wheel's centre, counter-clockwise in
// list order; arrow i stands on the hub at ArrowAngle(i). The spin turns the hub to the chosen
// segment's direction + 1808 degrees, so arrow 0, 8 degrees short of the hub's zero direction,
// comes to rest over that segment, and arrow i three segments further on.

#include "content/art/ArtCache.h"

#include "Bonus/RCLFBGMillTable.h"

#include "engine/core/Transform.h"

class RCBankCoinPanel;
class RCLFBGStartAlert;
class RCLFBonusGame;
class RCLFBSWinAlert;
class RCReels;

namespace content {

struct LuckyFarmBonus {
    RCLFBGStartAlert* startAlert = nullptr;
    RCLFBonusGame* bonusGame = nullptr;
    RCLFBSWinAlert* winAlert = nullptr;
};

// Degrees, counter-clockwise from the wheel's +x direction.
float SegmentAngle(int segment, int segments);
float ArrowAngle(int arrow, int segments);

// Built under `canvas` (a full-screen box), in drawing order: the panel, then the alerts.
LuckyFarmBonus BuildLuckyFarmBonus(engine::Transform* canvas, const RCLFBGMillTable& mill, RCBankCoinPanel* bank,
                                   RCReels* reels);

// Jobs drawing the art the mill of `mill` asks for (content/art/ArtCache.h).
void MillArtAhead(art::ArtJobs& jobs, const RCLFBGMillTable& mill);

} // namespace content
