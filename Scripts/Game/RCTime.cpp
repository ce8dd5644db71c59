#include "Game/RCTime.h"

namespace {
std::function<DateTime()>& Clock()
{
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
