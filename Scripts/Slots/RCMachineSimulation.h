#pragma once
// A machine played for many spins through the game's own parts: the columns' outcome draws
// (RCReelRandom), the grid evaluation (RCGridEvaluator), the theme's scatter table, the mill's
// scan and segment effects, the graves' hand and label draws, and the free games with their
// multiplier and the expanding wild. The player opens graves at random, never gambles and never
// doubles by video. Spins are shared out over threads, each with its own seeded generator, so a
// seed and a thread count always play the same spins.

#include "Slots/RCMachineTable.h"
#include "Slots/RCParSheet.h"

#include <array>
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

struct RCSimulationOptions {
    long long spins = 1000000;
    std::uint32_t seed = 1;
    // 0: every core.
    int threads = 0;
    // The bet step the histogram and the convergence path are taken at.
    int step = 1;
};

struct RCSimulationResult {
    // Bins of the win distribution: bin 0 holds spins that won nothing; then BinsPerDecade bins
    // per power of ten of the spin's return in bets, from 10^LowestDecade up (the last bin also
    // takes everything above).
    static constexpr int BinsPerDecade = 5;
    static constexpr int LowestDecade = -2;
    static constexpr int Decades = 7;

    long long spins = 0;
    int threads = 0;
    int step = 1;
    int lineCount = 0;
    int minBet = 0;
    // Spins with a paying line or a bonus.
    long long hits = 0;
    // By scatter count: 3, 4, 5 or more.
    std::array<long long, 3> bonuses{};
    long long freeSpins = 0;
    double bonusCoinsWon = 0;
    // Per spin: U = line wins and free-game wins in line bets, V = bonus coins.
    double sumLine = 0;
    double sumFree = 0;
    double sumV = 0;
    double sumUU = 0;
    double sumUV = 0;
    double sumVV = 0;
    double largestSpinWin = 0; // in bets at `step`
    std::vector<long long> histogram;
    // (spins played, return so far) at growing spin counts, at `step`.
    std::vector<std::pair<long long, double>> path;
    double seconds = 0;

    long long bonusCount() const { return bonuses[0] + bonuses[1] + bonuses[2]; }
    double LineReturn(int atStep) const;
    double FreeGameReturn(int atStep) const;
    double CoinReturn(int atStep) const;
    double Return(int atStep) const;
    double Deviation(int atStep) const;
    // Half the width of the 95% interval of Return(atStep).
    double Margin(int atStep) const;
    // The return in bets a histogram bin starts at.
    static double BinStart(int bin);
};

RCSimulationResult Simulate(const RCMachineTable& table, std::string_view fileName, const RCSimulationOptions& options);
