#pragma once
// The device clock: local wall-clock time. Tests replace the clock to walk through days.

#include "Game/DateTime.h"

#include <functional>

class RCTime final {
public:
    RCTime() = delete;

    static DateTime Now();

    // Replaces the clock; an empty function brings back the device clock.
    static void SetClock(std::function<DateTime()> clock);
};
