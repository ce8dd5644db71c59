#pragma once
// A player that plays a machine screen headless, the way a person would: every action is a
// pointer click on the real scene objects through the event system, and only once the button
// is the topmost thing under the pointer. It collects every alert, plays every bonus with
// random picks, gambles as told, never doubles by video and buys nothing.
//
// Beside the game it keeps a ledger of every debit and credit in single precision, learnt
// from what the screen shows (never from the code that pays): line wins from the grid of
// symbols on screen and the machine's table, bonus coins from the bonus win alert's reward
// label, level rewards from the level the alert names, gamble pay-outs from the cards turned.
// After every spin the bank panel, the saved record (flushed and read back from the file) and
// the ledger must agree exactly; the first difference ends the run with the spin number.
//
//     Bot bot({.machine = "CrownSlots", .spins = 500, .seed = 7, .dataDir = dir});
//     if (!bot.Open()) ...bot.report().problem...
//     const BotReport& report = bot.Run();

#include "Slots/RCMachineTable.h"
#include "Slots/RCSymbolGrid.h"

#include "engine/core/Object.h"

#include <cstdint>
#include <map>
#include <random>
#include <string>
#include <vector>

class RCAlert;
class RCBankCoinPanel;
class RCReels;

enum class BotGamble { Never, Always, Random };

struct BotOptions {
    std::string machine;   // a machine scene: CrownSlots, LuckyFarm or Zombieland
    long spins = 100;      // paid base-game spins to play
    std::uint32_t seed = 1;
    int betStep = 0;       // 0 keeps the step the player record has
    BotGamble gamble = BotGamble::Never;
    std::string dataDir;   // the data folder (must exist)
    double frameTime = 0.05; // the fixed clock step while no reel turns, seconds
    Coins startCoins = -1; // >= 0: the bank the record starts with
    bool keepGrids = false; // keep every grid the reels stopped on in the report
    bool quickStop = false; // press Spin again a few frames into every spin, free spins too
    bool turbo = false;     // play with the turbo switch on
};

// Coins by where they came from, as the ledger saw them.
struct BotTotals {
    double stakes = 0;
    double lineWins = 0;   // base-game line wins, gambled ones included
    double bonusCoins = 0;
    double freeGames = 0;
    double gambleStaked = 0;
    double gamblePaid = 0;
    double levelRewards = 0;
    long bonuses = 0;
    long freeSpins = 0;
    long gambles = 0;
    long levelUps = 0;
    long quickStops = 0;   // spins the bot stopped early
};

struct BotReport {
    bool ok = false;
    long spins = 0;        // paid spins played and checked
    long failedSpin = 0;   // the spin whose check failed (0: none)
    Coins difference = 0;  // bank shown minus ledger at the failure
    std::string problem;   // empty when all went well
    bool outOfCoins = false;
    Coins ledger = 0;
    BotTotals totals;
    std::int64_t frames = 0;
    double gameSeconds = 0;
    double wallSeconds = 0;
    long peakKb = 0;       // peak resident memory of the process
    long rssKbAt1000 = 0;  // resident memory after spin 1000 (0 before)
    long rssKbAtEnd = 0;
    std::vector<RCSymbolGrid> grids; // with keepGrids, free spins included

    double observedReturn() const;
};

class Bot {
public:
    explicit Bot(BotOptions options);
    ~Bot();
    Bot(const Bot&) = delete;
    Bot& operator=(const Bot&) = delete;

    // Starts the game on the machine and sets the bet; false (with the report's problem) when
    // the machine did not open.
    bool Open();
    // Plays the spins asked for (after Open).
    const BotReport& Run();
    const BotReport& report() const { return _report; }

    // The machine's bank panel once open (tests hook faults into it).
    RCBankCoinPanel* bank() const;
    RCReels* reels() const;

private:
    struct Alert;
    void Step();
    bool Fail(std::string problem);
    bool Settle();
    bool HandleScreen(bool& busy);
    bool HandleAlerts(bool& busy);
    bool HandleGamble(bool& busy);
    bool ObserveReels();
    void QuickStop();
    bool PressSpin();
    bool StartGamble();
    bool SetBet();
    bool Check();
    Coins LineWin(bool freeGame, int& scatters) const;
    int FreeGameMultiplier() const;
    long ResidentKb() const;

    BotOptions _options;
    BotReport _report;
    RCMachineTable _table;
    std::mt19937 _random;
    engine::Ref<RCReels> _reels;
    engine::Ref<RCBankCoinPanel> _bank;
    std::vector<engine::Ref<RCAlert>> _alerts;
    engine::Ref<engine::Object> _gamble, _mill, _graves;

    // The ledger.
    Coins _ledger = 0;
    Coins _pending = 0;   // the base-game win shown and not yet credited
    Coins _freeTotal = 0; // the free-game total so far
    Coins _stake = 0;     // the stake in the gamble
    Coins _stakedAtStart = 0; // the meters' stakes when the run began
    Coins _bet = 0;

    // What the screen was doing.
    bool _spinning = false;
    int _turningFrames = 0; // frames the reels have turned since the last quick stop
    bool _spinIsFree = false;
    bool _freeGame = false;
    bool _expectBonus = false;
    bool _inBonus = false;
    bool _expectReward = false;
    double _now = 0;
    double _lastProgress = 0;
    std::map<const engine::Object*, double> _alertSeen;

    // The gamble.
    bool _gambling = false;
    engine::Ref<engine::Object> _deal;
    engine::Ref<engine::Object> _chosen;
    int _houseRank = -1;
    bool _revealed = false;
    bool _won = false;
    bool _collect = false;
};

const char* BotGambleName(BotGamble gamble);
