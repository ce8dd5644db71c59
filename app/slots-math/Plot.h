#pragma once
// The picture slots-math draws: a machine's win distribution on a log scale beside the observed
// return converging on the exact one, drawn with the game's own raster and font code.

#include <string>
#include <utility>
#include <vector>

struct MathPlot {
    std::string title;
    // Fractions of spins per bin; bin 0 is the spins that won nothing, bin i >= 1 starts at
    // binStarts[i] bets.
    std::vector<double> fractions;
    std::vector<double> binStarts;
    // (spins played, observed return).
    std::vector<std::pair<long long, double>> path;
    double exactReturn = 0;
    // One spin's standard deviation in bets, for the 95% band around the exact return.
    double deviation = 0;
};

// Writes a PNG; empty on success, else what went wrong.
std::string WritePlot(const MathPlot& plot, const std::string& path);
