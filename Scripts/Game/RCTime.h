#pragma once
// The device clock and the game's own reading of time.
//
// `Now` is the device's local wall-clock time, which the player may set anywhere. Rewards are
// timed on `Seen`, the latest time the game has seen, which never goes back: while the machine
// stays up it advances with the system's up time (which no clock setting moves), across a
// reboot by how far the device clock moved forward since it was last read. A clock set back
// therefore unlocks nothing, and a clock that was set ahead and put right again locks nothing
// for longer than its own period: the reading just goes on from where it was.
//
// The reading is kept in the player prefs (written at least once a minute of game time and at
// every lock), and never lies before the dates of the loaded record (`NotBefore`).
//
// Tests replace the clock to walk through days; by default the up time then follows the
// highest clock reading given, so moving the test clock forward is time passing.

#include "Game/DateTime.h"

#include <functional>
#include <string>

class RCTime final {
public:
    RCTime() = delete;

    static DateTime Now();

    // Replaces the clock; an empty function brings back the device clock.
    static void SetClock(std::function<DateTime()> clock);

    // What the game reads of the system's up time: the boot it belongs to and the seconds
    // since that boot.
    struct Uptime {
        std::string boot;
        double seconds = 0;
    };
    // Replaces the up time (tests); an empty function brings back the system's, or the one that
    // follows a replaced clock.
    static void SetUptime(std::function<Uptime()> uptime);

    // The game's reading of time: never before an earlier reading.
    static DateTime Seen();
    // Moves the reading on to `date` when it lies behind it.
    static void NotBefore(DateTime date);
    // Writes the reading into the player prefs and saves them.
    static void Persist();
    // Forgets the reading in memory, as a new process would (the prefs keep it).
    static void Forget();
};
