// slots-math: a machine's par sheet, exact from its table, and the same figures by simulation
// through the game's own draw, evaluation and bonus code.

#include "Plot.h"

#include "Slots/RCMachineSimulation.h"
#include "Slots/RCParSheet.h"
#include "content/ContentFolder.h"

#include <nlohmann/json.hpp>

#include "engine/core/Random.h"

#include <chrono>
#include <csignal>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr const char* Usage =
    "usage: slots-math par FILE [--step N] [--json] [--plot FILE.png]\n"
    "       slots-math sim FILE --spins N --seed S [--threads T] [--step N] [--json] [--plot FILE.png]\n"
    "       slots-math random --seed S [--bytes N]\n"
    "\n"
    "FILE is a machine table (content/machines/*.json) or a machine's name (CrownSlots, LuckyFarm,\n"
    "Zombieland).\n"
    "\n"
    "par   The exact figures: the return to player at every bet step, split into line wins, bonus\n"
    "      coins and free games; the bonus odds by scatter count; free spins and bonus coins per\n"
    "      bonus; the standard deviation of a spin; the largest line win; the 95% interval of the\n"
    "      observed return after 10^3 to 10^6 spins; the card gamble's return per deal. The hit\n"
    "      frequency is estimated from a short simulation, and says so.\n"
    "sim   Plays N spins on every core (or T threads), each thread with its own generator seeded\n"
    "      from S, and prints the observed figures with the 95% interval of the return. Exits 1\n"
    "      when the exact return lies outside that interval.\n"
    "random  Writes the game's generator seeded with S to standard output as raw 32-bit draws\n"
    "      (little-endian), N bytes or until the reader stops; for test batteries such as\n"
    "      dieharder -a -g 200.\n"
    "\n"
    "--step N      the bet step the interval, deviation and plot are given for (default 1)\n"
    "--json        print JSON instead of text\n"
    "--plot F.png  draw the win distribution and the observed return converging on the exact one\n"
    "Exit status: 0 fine, 1 the exact return outside the simulated interval, 2 bad arguments or table.\n";

// The defaults also tell the commands what was left out: no spins or seed makes sim refuse, and an
// empty plot name means no picture.
struct Arguments {
    std::string command;
    std::string file;
    int step = 1;
    bool json = false;
    std::string plot;
    long long spins = 0;
    // Optional, so that a given seed of 0 differs from no seed at all.
    std::optional<std::uint32_t> seed;
    // Zero means the option was absent, since --threads itself accepts only 1 or more; it is
    // handed to Simulate as it is.
    int threads = 0;
    // Negative means no limit, while 0 writes nothing.
    long long bytes = -1;
};

// A path that exists wins over a machine's name, so a file called CrownSlots in the working
// directory is used before the game's own table.
std::filesystem::path TableFile(const std::string& file)
{
    std::filesystem::path path(file);
    if (std::filesystem::exists(path))
        return path;
    return content::MachineTablePath(file.c_str());
}

// Takes a fraction, not a percentage: 0.9534 gives 95.34%.
std::string Percent(double x, int digits = 2)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.*f%%", digits, x * 100);
    return buffer;
}

// The format must take exactly one double, as it goes straight to snprintf.
std::string Number(double x, const char* format = "%.4g")
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, format, x);
    return buffer;
}

// A chance of 0.004 gives "1 in 250.0"; zero is caught before the division.
std::string OneIn(double p) { return p > 0 ? "1 in " + Number(1 / p, "%.1f") : "never"; }

// Joins two sources: the bars and the observed curve come from the simulation, while both callers
// pass the exact return and the deviation from the par sheet.
MathPlot PlotOf(const std::string& title, const RCSimulationResult& sim, double exact, double deviation)
{
    MathPlot plot;
    plot.title = title;
    for (std::size_t i = 0; i < sim.histogram.size(); ++i) {
        // Counts become shares of all spins, or zeros when no spin was played. The two lists grow
        // together, so binStarts[i] belongs to fractions[i].
        plot.fractions.push_back(sim.spins ? static_cast<double>(sim.histogram[i]) / static_cast<double>(sim.spins) : 0);
        plot.binStarts.push_back(RCSimulationResult::BinStart(static_cast<int>(i)));
    }
    plot.path = sim.path;
    plot.exactReturn = exact;
    plot.deviation = deviation;
    return plot;
}

// Returns an exit status, not a flag: 0 when the picture was written, 2 when it was not. Both
// commands pass a failure on to main.
int WritePlotOrFail(const MathPlot& plot, const std::string& path)
{
    const std::string error = WritePlot(plot, path);
    if (!error.empty()) {
        std::cerr << "slots-math: " << path << ": " << error << "\n";
        return 2;
    }
    return 0;
}

// Builds the same report that Par prints as text. The estimate supplies only the hit frequency;
// the other figures come from the sheet. The steps list covers every bet step, while the argument
// step picks the one used for the largest win in coins and for the interval.
nlohmann::json SheetJson(const RCParSheet& sheet, const RCSimulationResult& estimate, int step, double seconds)
{
    nlohmann::json j;
    j["machine"] = ThemeName(sheet.theme);
    j["lines"] = sheet.lineCount;
    j["seconds"] = seconds;
    nlohmann::json steps = nlohmann::json::array();
    for (int s = 1; s <= sheet.maxStep; ++s)
        steps.push_back({{"step", s},
                         {"bet", sheet.Bet(s)},
                         {"lineWins", sheet.LineReturn(s)},
                         {"bonusCoins", sheet.CoinReturn(s)},
                         {"freeGames", sheet.FreeGameReturn(s)},
                         {"return", sheet.Return(s)},
                         {"deviation", sheet.Deviation(s)}});
    j["steps"] = steps;
    // Marked as estimated, with its number of spins, so a reader of the JSON can tell it from the
    // exact figures around it.
    j["hitFrequency"] = {{"estimate", estimate.spins ? static_cast<double>(estimate.hits) / estimate.spins : 0},
                         {"spins", estimate.spins},
                         {"estimated", true}};
    j["bonusProbability"] = sheet.bonusProbability();
    nlohmann::json bonuses = nlohmann::json::array();
    for (const RCParSheet::Bonus& b : sheet.bonuses)
        bonuses.push_back({{"scatters", b.scatters},
                           {"probability", b.probability},
                           {"coins", b.coins},
                           {"freeSpins", b.freeSpins},
                           {"freeGameLineBets", b.freeGameWin},
                           {"endings", b.distribution.outcomes.size()},
                           {"leftOut", b.distribution.leftOut}});
    j["bonuses"] = bonuses;
    const double p = sheet.bonusProbability();
    // An average over bonuses, not over spins: each kind's free spins are weighted by its chance
    // and divided by the chance of any bonus. With chances 0.009, 0.0009 and 0.0001 and 10, 15 and
    // 20 free spins, the sum 0.1055 over 0.01 gives 10.55. When p is above zero this reads the
    // first three entries, so the sheet must hold that many.
    j["perBonus"] = {{"freeSpins", p > 0 ? (sheet.bonuses[0].freeSpins * sheet.bonuses[0].probability +
                                            sheet.bonuses[1].freeSpins * sheet.bonuses[1].probability +
                                            sheet.bonuses[2].freeSpins * sheet.bonuses[2].probability) / p
                                         : 0},
                     {"coins", p > 0 ? sheet.bonusCoins / p : 0}};
    // The win is kept in line bets, which do not depend on the step, and turned into coins with
    // the line bet at this step.
    j["largestLineWin"] = {{"lineBets", sheet.largestLineWin}, {"coins", sheet.largestLineWin * sheet.LineBet(step)}};
    nlohmann::json interval = nlohmann::json::object();
    // The half width is 1.959964 standard deviations of the mean, the normal distribution's
    // two-sided 95% point. A deviation of 10 bets gives 0.196 after 10,000 spins, or 19.6
    // percentage points, and a tenth of that after a million. The keys are the spin counts as
    // strings, "1000" to "1000000".
    for (int e = 3; e <= 6; ++e)
        interval[std::to_string(static_cast<long long>(std::pow(10, e)))] =
            1.959964 * sheet.Deviation(step) / std::sqrt(std::pow(10.0, e));
    j["interval"] = {{"step", step}, {"return", sheet.Return(step)}, {"halfWidth", interval}};
    // The key is left out for a machine without the gamble, so readers must test for it.
    if (sheet.hasGamble)
        j["gamble"] = {{"winChance", sheet.gambleWinChance}, {"returnPerDeal", sheet.GambleReturnPerDeal()}};
    j["notes"] = sheet.notes;
    return j;
}

int Par(const Arguments& args)
{
    const std::filesystem::path file = TableFile(args.file);
    // The time covers loading the table and computing the sheet; it is taken before the simulation
    // below, which would otherwise swamp it.
    const auto started = std::chrono::steady_clock::now();
    const RCMachineTable table = LoadMachineTable(file);
    const RCParSheet sheet = ComputeParSheet(table, file.filename().string());
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    // The highest step is known only once the sheet exists, so a larger request is lowered here:
    // step 50 on a machine with 10 steps becomes 10.
    const int step = std::clamp(args.step, 1, sheet.maxStep);
    // The one figure that needs the whole grid at once: estimated from drawn spins.
    const RCSimulationResult estimate =
        Simulate(table, file.filename().string(), {.spins = 400000, .seed = 1, .threads = 0, .step = step});
    // The maximum keeps the division defined if no spin was counted.
    const double hit = static_cast<double>(estimate.hits) / static_cast<double>(std::max(1LL, estimate.spins));
    // The 95% margin of a proportion. A hit frequency of 0.3 over 400,000 spins gives 1.96 *
    // sqrt(0.21 / 400000), about 0.0014 or 0.14 percentage points.
    const double hitMargin = 1.959964 * std::sqrt(hit * (1 - hit) / static_cast<double>(std::max(1LL, estimate.spins)));

    // With --json nothing but the JSON goes to standard output, so it can be piped into a parser;
    // errors go to standard error.
    if (args.json) {
        std::cout << SheetJson(sheet, estimate, step, seconds).dump(2) << "\n";
    } else {
        std::cout << ThemeName(sheet.theme) << " (" << file.filename().string() << "): " << sheet.lineCount
                  << " lines, bets " << sheet.Bet(1) << " to " << sheet.Bet(sheet.maxStep) << " in " << sheet.maxStep
                  << " steps; computed in " << Number(seconds * 1000, "%.0f") << " ms\n\n";
        std::cout << "Return to player (exact)\n  step    bet   line wins  bonus coins  free games     total  deviation\n";
        for (int s = 1; s <= sheet.maxStep; ++s) {
            char row[160];
            // The column widths match the header printed above, so change both together. The
            // strings behind c_str() are temporaries that live until the end of this statement,
            // long enough for snprintf to copy them.
            std::snprintf(row, sizeof row, "  %4d %6d %10s %12s %11s %9s %10s\n", s, sheet.Bet(s),
                          Percent(sheet.LineReturn(s)).c_str(), Percent(sheet.CoinReturn(s)).c_str(),
                          Percent(sheet.FreeGameReturn(s)).c_str(), Percent(sheet.Return(s)).c_str(),
                          Number(sheet.Deviation(s), "%.2f").c_str());
            std::cout << row;
        }
        std::cout << "  (deviation: one spin's standard deviation, in bets)\n\n";
        std::cout << "Hit frequency (a paying line or a bonus): " << Percent(hit, 1) << " +- " << Percent(hitMargin, 1)
                  << "  (estimated from " << estimate.spins << " drawn spins)\n";
        std::cout << "Bonus: " << OneIn(sheet.bonusProbability()) << " spins";
        // The entry with 3 scatters opens the bracket that is closed after the loop, so it has to
        // come first in the list. The plus sign marks 5 as "5 or more".
        for (const RCParSheet::Bonus& b : sheet.bonuses)
            std::cout << (b.scatters == 3 ? "  (" : ", ") << b.scatters << (b.scatters == 5 ? "+" : "") << " scatters "
                      << OneIn(b.probability);
        std::cout << ")\n";
        const double p = sheet.bonusProbability();
        double spins = 0;
        // The same weighting as perBonus in SheetJson, here over the whole list; the division by p
        // follows in the output, with 0 when there is no bonus.
        for (const RCParSheet::Bonus& b : sheet.bonuses)
            spins += b.freeSpins * b.probability;
        std::cout << "Per bonus: " << Number(p > 0 ? spins / p : 0, "%.2f") << " free spins, "
                  << Number(p > 0 ? sheet.bonusCoins / p : 0, "%.1f") << " bonus coins\n";
        for (const RCParSheet::Bonus& b : sheet.bonuses)
            std::cout << "  " << b.scatters << (b.scatters == 5 ? "+" : " ") << " scatters: " << Number(b.freeSpins, "%.2f")
                      << " free spins, " << Number(b.coins, "%.1f") << " coins, free games worth "
                      << Number(b.freeGameWin, "%.1f") << " line bets (" << b.distribution.outcomes.size()
                      << " endings)\n";
        std::cout << "Largest line win: " << Number(sheet.largestLineWin, "%g") << " line bets ("
                  << Number(sheet.largestLineWin * sheet.LineBet(step), "%.0f") << " coins at step " << step << ")\n";
        std::cout << "95% interval of the observed return at step " << step << " (" << Percent(sheet.Return(step))
                  << "):";
        // The same half widths as the JSON interval, shown as percentages; a change to one formula
        // belongs in the other as well.
        for (int e = 3; e <= 6; ++e)
            std::cout << (e == 3 ? " " : ", ") << "10^" << e << " spins +-"
                      << Percent(1.959964 * sheet.Deviation(step) / std::sqrt(std::pow(10.0, e)));
        std::cout << "  (normal approximation)\n";
        if (sheet.hasGamble)
            std::cout << "Card gamble: a deal wins " << Percent(sheet.gambleWinChance, 1) << ", returning "
                      << Number(sheet.GambleReturnPerDeal(), "%.3f") << " of the stake per deal\n";
        for (const std::string& note : sheet.notes)
            std::cout << "Note: " << note << "\n";
    }
    // Drawn after the report, so the figures are already printed if the picture cannot be written.
    // The curve and bars come from the short estimate, while the exact line and band come from the
    // sheet.
    if (!args.plot.empty())
        return WritePlotOrFail(PlotOf(std::string(ThemeName(sheet.theme)) + ": exact " + Percent(sheet.Return(step)) +
                                          " at step " + std::to_string(step) + ", sample of " +
                                          std::to_string(estimate.spins) + " spins",
                                      estimate, sheet.Return(step), sheet.Deviation(step)),
                               args.plot);
    return 0;
}

int Sim(const Arguments& args)
{
    // Checked before the table is loaded. At least one spin is also what lets the figures below
    // divide by n.
    if (args.spins < 1 || !args.seed) {
        std::cerr << "slots-math sim: --spins N (1 or more) and --seed S are required\n" << Usage;
        return 2;
    }
    const std::filesystem::path file = TableFile(args.file);
    const RCMachineTable table = LoadMachineTable(file);
    // Computed from the same table as the simulation, so the two returns can be compared.
    const RCParSheet sheet = ComputeParSheet(table, file.filename().string());
    const int step = std::clamp(args.step, 1, sheet.maxStep);
    const RCSimulationResult sim = Simulate(table, file.filename().string(),
                                            {.spins = args.spins, .seed = *args.seed, .threads = args.threads, .step = step});
    const double observed = sim.Return(step), margin = sim.Margin(step), exact = sheet.Return(step);
    // An exact return right on the edge counts as inside. Observed 0.953 with a margin of 0.004
    // accepts 0.956, which is 0.003 away. At 95%, about one run in twenty of a correct machine
    // still falls outside, so a single miss is not proof of an error.
    const bool inside = std::abs(exact - observed) <= margin;
    // A double, so that dividing the integer counts by it keeps the fraction.
    const double n = static_cast<double>(sim.spins);
    // Divides by threads, not by physical cores: 80 million spins in 2 seconds on 8 threads give 5
    // million.
    const double perCore = n / sim.seconds / sim.threads;
    if (args.json) {
        nlohmann::json j;
        j["machine"] = ThemeName(sheet.theme);
        j["spins"] = sim.spins;
        j["seed"] = *args.seed;
        j["threads"] = sim.threads;
        j["seconds"] = sim.seconds;
        j["spinsPerSecondPerCore"] = perCore;
        j["step"] = step;
        // The returns are fractions of the bet, not percentages, and the interval is an array of
        // its lower and upper end. The averages per bonus are 0 when no bonus came up, which a
        // short run can easily produce.
        j["observed"] = {{"return", observed},
                         {"lineWins", sim.LineReturn(step)},
                         {"bonusCoins", sim.CoinReturn(step)},
                         {"freeGames", sim.FreeGameReturn(step)},
                         {"deviation", sim.Deviation(step)},
                         {"interval", {observed - margin, observed + margin}},
                         {"hitFrequency", static_cast<double>(sim.hits) / n},
                         {"bonusProbability", static_cast<double>(sim.bonusCount()) / n},
                         {"freeSpinsPerBonus", sim.bonusCount() ? static_cast<double>(sim.freeSpins) / sim.bonusCount() : 0},
                         {"coinsPerBonus", sim.bonusCount() ? sim.bonusCoinsWon / sim.bonusCount() : 0},
                         {"largestSpinWin", sim.largestSpinWin}};
        j["exact"] = {{"return", exact}, {"deviation", sheet.Deviation(step)}};
        j["inside"] = inside;
        std::cout << j.dump(2) << "\n";
    } else {
        std::cout << ThemeName(sheet.theme) << ": " << sim.spins << " spins on " << sim.threads << " threads in "
                  << Number(sim.seconds, "%.2f") << " s (" << Number(perCore / 1e6, "%.2f")
                  << " million spins per second per core), seed " << *args.seed << ", step " << step << "\n";
        std::cout << "Observed return " << Percent(observed) << " (lines " << Percent(sim.LineReturn(step))
                  << ", bonus coins " << Percent(sim.CoinReturn(step)) << ", free games "
                  << Percent(sim.FreeGameReturn(step)) << "), 95% interval " << Percent(observed - margin) << " to "
                  << Percent(observed + margin) << "\n";
        std::cout << "Exact return    " << Percent(exact) << ": " << (inside ? "inside" : "OUTSIDE") << " the interval\n";
        std::cout << "Deviation " << Number(sim.Deviation(step), "%.2f") << " bets (exact "
                  << Number(sheet.Deviation(step), "%.2f") << "), hit frequency "
                  << Percent(static_cast<double>(sim.hits) / n, 1) << ", bonus "
                  << OneIn(static_cast<double>(sim.bonusCount()) / n) << " spins (exact "
                  << OneIn(sheet.bonusProbability()) << ")\n";
        // Without a bonus the whole line is dropped, including the largest spin win; the JSON
        // keeps its keys and gives the averages as 0.
        if (sim.bonusCount())
            std::cout << "Per bonus: " << Number(static_cast<double>(sim.freeSpins) / sim.bonusCount(), "%.2f")
                      << " free spins, " << Number(sim.bonusCoinsWon / sim.bonusCount(), "%.1f")
                      << " bonus coins; largest spin win " << Number(sim.largestSpinWin, "%.1f") << " bets\n";
    }
    // A picture that cannot be written ends with status 2, which takes the place of the interval's
    // result.
    if (!args.plot.empty())
        if (const int failed = WritePlotOrFail(PlotOf(std::string(ThemeName(sheet.theme)) + ": " +
                                                          std::to_string(sim.spins) + " spins, observed " +
                                                          Percent(observed) + ", exact " + Percent(exact),
                                                      sim, exact, sheet.Deviation(step)),
                                               args.plot))
            return failed;
    // Lets a script test the machine by the exit status alone.
    return inside ? 0 : 1;
}

// Accepts a whole decimal number and nothing after it: "12" passes, "12x" and an empty string
// fail. A sign is allowed, so callers check the range. On failure out keeps its old value.
bool ParseNumber(const char* text, long long& out)
{
    char* end = nullptr;
    // strtoll sets errno on overflow but does not clear it on success, so an old error would
    // otherwise be taken for a new one.
    errno = 0;
    const long long v = std::strtoll(text, &end, 10);
    if (errno != 0 || end == text || *end != '\0')
        return false;
    out = v;
    return true;
}

// The draws the game's ranges are made of, as they come.
int Stream(const Arguments& args)
{
    // By default, writing to a pipe whose reader has gone ends the process. With the signal
    // ignored, fwrite returns a short count instead and the loop can stop with status 0.
    std::signal(SIGPIPE, SIG_IGN);
    engine::RandomStream random(args.seed.value_or(1));
    // 16,384 words, so each full block is 65,536 bytes.
    std::vector<std::uint32_t> block(1 << 14);
    long long left = args.bytes;
    // A negative count never reaches zero, so without --bytes the loop runs until a write falls
    // short.
    while (left != 0) {
        for (std::uint32_t& word : block) {
            const std::uint32_t d = random.Draw();
            // Splits each draw lowest byte first, so the output is little-endian whatever the
            // machine's own order. A draw of 0x11223344 is written as 44 33 22 11.
            const unsigned char bytes[4] = {static_cast<unsigned char>(d), static_cast<unsigned char>(d >> 8),
                                            static_cast<unsigned char>(d >> 16), static_cast<unsigned char>(d >> 24)};
            std::memcpy(&word, bytes, sizeof word);
        }
        const auto size = static_cast<long long>(block.size() * sizeof block[0]);
        // The last block may be partial, and may even cut a word: 70,000 bytes are written as
        // 65,536 and then 4,464.
        const auto n = static_cast<std::size_t>(left < 0 ? size : std::min(left, size));
        if (std::fwrite(block.data(), 1, n, stdout) != n)
            return 0; // the reader has had enough
        // An unlimited run keeps its negative count.
        if (left > 0)
            left -= static_cast<long long>(n);
    }
    std::fflush(stdout);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    Arguments args;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Reads the number after an option and steps i past it, so the loop does not take it for a
        // plain argument. The bounds test comes first in the condition, since argv[i + 1] may be
        // read only when it exists. On failure it has already printed the message, and the caller
        // just returns 2.
        auto value = [&](long long& out, long long lowest) {
            if (i + 1 >= argc || !ParseNumber(argv[i + 1], out) || out < lowest) {
                std::cerr << "slots-math: " << a << " needs a whole number of at least " << lowest << "\n";
                return false;
            }
            ++i;
            return true;
        };
        long long v = 0;
        // Ends at once, so whatever follows on the command line is not looked at.
        if (a == "--help" || a == "-h") {
            std::cout << Usage;
            return 0;
        } else if (a == "--json") {
            args.json = true;
        } else if (a == "--plot") {
            if (i + 1 >= argc) {
                std::cerr << "slots-math: --plot needs a file name\n";
                return 2;
            }
            // The next argument is taken as it stands, even when it begins with dashes.
            args.plot = argv[++i];
        } else if (a == "--step") {
            if (!value(v, 1))
                return 2;
            // The cap keeps the value within an int; Par and Sim lower it further to the machine's
            // own highest step.
            args.step = static_cast<int>(std::min(v, 1000000LL));
        } else if (a == "--spins") {
            if (!value(v, 1))
                return 2;
            args.spins = v;
        } else if (a == "--seed") {
            if (!value(v, 0) || v > 0xffffffffLL)
                return 2;
            args.seed = static_cast<std::uint32_t>(v);
        } else if (a == "--bytes") {
            if (!value(v, 0))
                return 2;
            args.bytes = v;
        } else if (a == "--threads") {
            if (!value(v, 1))
                return 2;
            // Larger requests are lowered to 1,024 without a message.
            args.threads = static_cast<int>(std::min(v, 1024LL));
        } else if (a.starts_with("--")) {
            // Has to follow the known options, or it would refuse them too.
            std::cerr << "slots-math: unknown option " << a << "\n" << Usage;
            return 2;
        } else if (args.command.empty()) {
            // The first plain word is the command and the second the file; a third is refused.
            // Options may stand before, between or after them.
            args.command = a;
        } else if (args.file.empty()) {
            args.file = a;
        } else {
            std::cerr << "slots-math: unexpected argument " << a << "\n" << Usage;
            return 2;
        }
    }
    // random needs no table. With a file given it falls through to the check below and gets the
    // usage text.
    if (args.command == "random" && args.file.empty())
        return Stream(args);
    if ((args.command != "par" && args.command != "sim") || args.file.empty()) {
        std::cerr << Usage;
        return 2;
    }
    // An exception ends with status 2, so that 1 keeps its single meaning, an exact return outside
    // the interval.
    try {
        return args.command == "par" ? Par(args) : Sim(args);
    } catch (const std::exception& e) {
        std::cerr << "slots-math: " << e.what() << "\n";
        return 2;
    }
}
