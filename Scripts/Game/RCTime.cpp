/*
 * Reads the time through one replaceable function and falls back to the device clock while that
 * function is empty.
 */
#include "Game/RCTime.h"

#include "engine/core/Engine.h"

namespace {
std::function<DateTime()>& Clock()
{
    // Built on first use, so it is ready even for static initialisers.
    static std::function<DateTime()> clock;
    return clock;
}
} // namespace

DateTime RCTime::Now()
{
    auto& clock = Clock();
    return clock ? clock() : DateTime::Now();
}

void RCTime::SetClock(std::function<DateTime()> clock) { Clock() = std::move(clock); }

// A reset engine reads the system clock again.
[[maybe_unused]] const bool clockResets = engine::Engine::JoinReset([] { RCTime::SetClock({}); });
