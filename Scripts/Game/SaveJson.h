#pragma once
// The player record as JSON text, for inspecting and writing save files by hand.
//
// Members by name in file order; date-times as {"ticks": N, "kind": K}; durations as ticks;
// floats as the shortest text that reads back to the same value, with "NaN", "Infinity" and
// "-Infinity" as strings; `timers` as an object keyed by timer key.

#include "Game/RCGameData.h"

#include <stdexcept>
#include <string>
#include <string_view>

// Bad JSON or a bad member; `field` names the member ("timers[\"wheel\"].time"), empty when
// the text is not JSON at all.
class SaveJsonError : public std::runtime_error {
public:
    SaveJsonError(std::string field, const std::string& reason);
    const std::string& field() const { return _field; }

private:
    std::string _field;
};

std::string GameDataToJson(const RCGameData& data);
// Every member is required and unknown ones are refused, so that a typo cannot pass for a
// default. The timers are added in the order given (their bookkeeping is that of a new map).
RCGameData GameDataFromJson(std::string_view text);
