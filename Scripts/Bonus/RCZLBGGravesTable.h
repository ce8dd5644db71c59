#pragma once
// The graves of the Zombieland bonus panel, read from the machine's table:
//   "graves": [ [ ["Coins_500", "FreeSpins_3", ...]   one hand's reward labels
//                 , ... ]                              the grave's hands
//               , ... ]                                the graves
// A reward's odds are its share among its hand's labels. Every list must hold at least one
// entry and every label must name a reward type; otherwise the table is refused with the file,
// the field and its indices ("Zombieland.json: graves[1][0][2]: unknown reward type ...").

#include "Bonus/RCZLBGRewardTypes.h"
#include "Slots/RCMachineTable.h"

#include <nlohmann/json.hpp>

#include <string_view>
#include <vector>

using RCZLBGHandRewards = std::vector<RCZLBGRewardTypes>;
using RCZLBGGraveHands = std::vector<RCZLBGHandRewards>;
using RCZLBGGravesTable = std::vector<RCZLBGGraveHands>;

// Reads "graves" from a machine table's document; throws RCMachineTableError.
RCZLBGGravesTable ParseGravesTable(const nlohmann::json& document, std::string_view fileName);
