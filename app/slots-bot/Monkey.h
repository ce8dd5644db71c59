#pragma once
// A monkey player: from the lobby it presses whatever is on screen, in every scene, at random
// moments: buttons that can be reached (bet buttons mid-spin, the lobby button mid-bonus,
// Double, Share, the store's Buy and Cancel, the consent and ad sandboxes' own buttons), random
// places, long presses, Space pressed, held and let go, Escape. It never reads the game's code
// paths to decide; it only sees the screen.
//
// After every frame the coins must hold: the cabinet meters balance (bank = start + paid -
// staked), the bank each bank panel keeps is the bank in the player record, and whenever no
// count-up runs the bank's label shows exactly that amount. Every so often (and at the end) the
// record is flushed and read back: the save file's bank, the money file's exact bank and its
// meters must agree with the game's. The first violation stops the run with the action number that leads to it;
// the same seed replays the same run. Links it presses are counted and never opened.
//
//     Monkey monkey({.actions = 5000, .seed = 3, .dataDir = dir});
//     const MonkeyReport& report = monkey.Run();

#include "engine/core/Object.h"

#include <cstdint>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

class RCBankCoinPanel;

namespace engine {
class Selectable;
struct Vector2;
} // namespace engine

struct MonkeyOptions {
    long actions = 1000;
    std::uint32_t seed = 1;
    std::string dataDir;    // the data folder (must exist)
    long flushEvery = 250;  // actions between checks of the saved record
    // Runs after each action, before its checks (tests plant faults with it).
    std::function<void(long action)> afterAction;
};

struct MonkeyReport {
    bool ok = false;
    long actions = 0;       // actions done
    long failedAction = 0;  // the action after which a check failed (0: none)
    std::string problem;    // empty when every check held
    std::int64_t frames = 0;
    double gameSeconds = 0;
    double wallSeconds = 0;
    long presses = 0;       // reachable buttons pressed
    long taps = 0;          // random places
    long keys = 0;
    long flushChecks = 0;
    long linksOpened = 0;   // links handed to the system (counted, never opened)
    std::map<std::string, long> framesByScene;
    std::map<std::string, long> pressesByButton; // by the button object's name
};

class Monkey {
public:
    explicit Monkey(MonkeyOptions options);
    ~Monkey();
    Monkey(const Monkey&) = delete;
    Monkey& operator=(const Monkey&) = delete;

    // Starts the game (it opens in the lobby) and does the actions; stops at the first violation.
    const MonkeyReport& Run();
    const MonkeyReport& report() const { return _report; }

private:
    void Act();
    void PressSomething(bool hold);
    void TapSomewhere();
    void Key();
    // One frame of a random length, then the per-frame checks.
    bool Frame();
    bool Frames(int count);
    bool CheckFrame();
    bool CheckSaved();
    bool Fail(std::string problem);
    void FindBanks();
    void PointerTo(engine::Vector2 at);
    int Uniform(int lo, int hi);
    bool Chance(double p);

    MonkeyOptions _options;
    MonkeyReport _report;
    std::mt19937 _random;
    std::vector<engine::Ref<RCBankCoinPanel>> _banks;
    bool _spaceHeld = false;
    long _action = 0;
};
