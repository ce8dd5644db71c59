#pragma once
// What the bot and the monkey share about a screen: where a thing is and whether a player can
// press it.

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/ui/Selectable.h"

#include <string>

namespace bot {

// The centre of an object's rectangle, in screen points.
engine::Vector2 Centre(engine::GameObject* object);
// A player can press it: shown, interactable, and the topmost thing under its centre.
bool Reachable(engine::Selectable* button);
// A float amount with every digit it holds, for reports.
std::string Amount(double value);

} // namespace bot
