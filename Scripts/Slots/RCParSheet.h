#pragma once
// A machine's figures, computed exactly from its table: what a spin returns on average, split
// into line wins, bonus coins and free games, how the bonus comes and what it pays, and how far
// a spin's result strays from the mean.
//
// How. Every visible cell is an independent weighted draw of its column. A line's result is the
// run builder applied cell by cell, so its distribution over (type, length) follows from the
// per-cell odds alone. Two lines together follow the same way, column by column, which gives
// the square of the line wins and so the deviation. The scatter count is a sum of 15 independent
// yes-or-no draws; a line's win is tallied by the scatter count too, since scatters end runs and
// start bonuses. A bonus (the Ruby Crown award, the mill's spins, the graves' picks) is laid out
// as every way it can end with its probability, and its free games are free spins of known mean
// and spread times the bonus's multiplier. Lucky Farm's expanding wild changes only its free
// spins: the highest wild of each column trades places with the column's top cell.
//
// Nothing here draws a random number, so the game may compute a sheet while it runs.

#include "Slots/RCMachineTable.h"
#include "Slots/RCSymbolGrid.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

enum class RCMachineTheme { RubyCrown, LuckyFarm, Zombieland };

// Lucky Farm's table has a "mill", Zombieland's "graves"; any other is played as Ruby Crown.
RCMachineTheme ThemeOf(const RCMachineTable& table);
std::string_view ThemeName(RCMachineTheme theme);

// One way a bonus can end.
struct RCBonusOutcome {
    double probability = 0;
    double coins = 0;
    int freeSpins = 0;
    // The free-game panel's multiplier; wins are multiplied from 2 on.
    int multiplier = 1;
    bool expandWild = false;
};

struct RCBonusDistribution {
    std::vector<RCBonusOutcome> outcomes;
    // Probability of endings too long to follow (a mill that keeps winning spins); 0 for
    // bonuses that always end within reach.
    double leftOut = 0;
};

// Every ending of the bonus that `scatters` scatters start, for the table's theme. Throws
// RCMachineTableError for a broken mill or graves section (named with `fileName`).
RCBonusDistribution BonusDistribution(const RCMachineTable& table, int scatters, std::string_view fileName);

// What the free-game panel multiplies a free spin's win by.
constexpr int FreeGameFactor(int multiplier) { return multiplier < 2 ? 1 : multiplier; }

// The expanding-wild step as evaluation sees it: a column holding a wild is wild in every cell,
// as the grown wild covers it.
void ExpandWildsOnGrid(RCSymbolGrid& grid);

struct RCParSheet {
    // Bonuses by scatter count: 3, 4 and 5 or more.
    struct Bonus {
        int scatters = 0;
        double probability = 0;
        // Means per bonus of this count.
        double coins = 0;
        double freeSpins = 0;
        // Free-game line wins, in line bets, multiplier included.
        double freeGameWin = 0;
        RCBonusDistribution distribution;
    };

    RCMachineTheme theme = RCMachineTheme::RubyCrown;
    int lineCount = 0;
    int minBet = 0;
    int maxStep = 0;

    // Per base spin, in line bets: the line wins and their square.
    double lineWin = 0;
    double lineWinSquare = 0;
    // One free spin's line wins and their square, plain and with the expanding wild.
    double freeSpinWin = 0;
    double freeSpinWinSquare = 0;
    double expandFreeSpinWin = 0;
    double expandFreeSpinWinSquare = 0;
    // P(n scatters on the visible grid).
    std::array<double, GridCells + 1> scatterCount{};
    std::array<Bonus, 3> bonuses{};
    // Per base spin: free-game line wins (line bets) and bonus coins.
    double freeGameWin = 0;
    double bonusCoins = 0;
    // Second moments per spin of U = line wins + free-game wins (line bets) and V = bonus coins.
    double uu = 0;
    double uv = 0;
    double vv = 0;
    // The largest a single line pays, in line bets.
    double largestLineWin = 0;
    // Chance that the turned card beats the house card; a deal pays twice the stake on a win.
    double gambleWinChance = 0;
    bool hasGamble = false;
    // What is estimated rather than exact, said plainly; empty when everything is exact.
    std::vector<std::string> notes;

    int Bet(int step) const { return minBet * step; }
    double LineBet(int step) const;
    double bonusProbability() const;
    double LineReturn(int step) const;
    double FreeGameReturn(int step) const;
    double CoinReturn(int step) const;
    double Return(int step) const;
    // Standard deviation of one spin's return, in bets.
    double Deviation(int step) const;
    double GambleReturnPerDeal() const { return 2 * gambleWinChance; }
};

// Throws RCMachineTableError for a broken bonus section.
RCParSheet ComputeParSheet(const RCMachineTable& table, std::string_view fileName);
