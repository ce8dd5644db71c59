// slots-bot: plays a machine headless, as a player would, and checks every coin.

#include "Bot.h"
#include "Monkey.h"

#include "engine/core/Log.h"
#include "engine/device/DataFolderLock.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <unistd.h>

namespace {

void PrintHelp()
{
    std::puts("Usage: slots-bot --machine NAME [options]\n"
              "       slots-bot --monkey --actions N --seed S [--data-dir D] [--json]\n"
              "\n"
              "Plays a machine without a window through its buttons, as a player would: collects every\n"
              "alert, plays every bonus with random picks, never doubles by video and buys nothing. It keeps\n"
              "a ledger of every coin taken and paid, and after every spin checks that the bank shown, the\n"
              "bank saved in the player record and the ledger agree; the first difference ends the run.\n"
              "\n"
              "Options:\n"
              "  --machine NAME        CrownSlots, LuckyFarm or Zombieland\n"
              "  --spins N             paid spins to play (default 100)\n"
              "  --seed S              seed of the game's draws and the bot's choices (default 1)\n"
              "  --step K              bet step to play at (default: the one the record has)\n"
              "  --gamble MODE         never (default), always (every win, collected after one won deal)\n"
              "                        or random (at random, and goes on or collects at random)\n"
              "  --data-dir D          the data folder (default: a new folder, removed afterwards)\n"
              "  --coins C             start the record with C coins\n"
              "  --frame-time SECONDS  the clock step of every frame (default 0.05); outcomes do not depend on it\n"
              "  --quick-stop          press Spin again while the reels turn, stopping them at once\n"
              "  --turbo               play with the turbo switch on (the shorter spin)\n"
              "  --json                print the report as JSON\n"
              "\n"
              "  --monkey              play as a monkey instead: from the lobby, press random buttons, keys\n"
              "                        and places on whatever is on screen, in every scene, at random moments;\n"
              "                        after every frame the meters must balance and each bank panel must keep\n"
              "                        the record's bank and show it whenever no count-up runs, and the saved\n"
              "                        record and meters must agree at every flush. The first violation stops\n"
              "                        the run and names the seed and action\n"
              "  --actions N           the monkey's number of actions\n"
              "  --help                show this help and exit\n"
              "\n"
              "Exit status: 0 when every check held, 1 on a difference or a stuck screen, 2 on bad options,\n"
              "3 when the coins ran out before the spins did.");
}

// Takes a whole decimal number of 0 or more that fills the entire text: "12" passes, while "",
// "12x" and "-3" fail. value is written even on failure, so callers must look at the result first.
bool ParseLong(const char* text, long& value)
{
    char* end = nullptr;
    // A number too large for long comes back as LONG_MAX and not as an error, so a caller that
    // needs an upper limit has to test for it.
    value = std::strtol(text, &end, 10);
    return *text && end && *end == '\0' && value >= 0;
}

void PrintText(const BotOptions& o, const BotReport& r)
{
    const BotTotals& t = r.totals;
    std::printf("machine %s, seed %u, bet step %d, gamble %s, clock step %g s\n", o.machine.c_str(), o.seed,
                o.betStep, BotGambleName(o.gamble), o.frameTime);
    std::printf("spins %ld%s, ledger %s\n", r.spins, r.outOfCoins ? " (out of coins)" : "",
                r.ok ? "exact" : "DIFFERS");
    if (!r.problem.empty())
        std::printf("problem: %s\n", r.problem.c_str());
    // The bank printed is the bot's own ledger, which equals the game's bank only when the line
    // above says exact.
    std::printf("bank %lld\n", static_cast<long long>(r.ledger));
    std::printf("stakes        %14.2f\n", t.stakes);
    std::printf("line wins     %14.2f\n", t.lineWins);
    std::printf("bonus coins   %14.2f  (%ld bonuses)\n", t.bonusCoins, t.bonuses);
    std::printf("free games    %14.2f  (%ld free spins)\n", t.freeGames, t.freeSpins);
    // The first figure is the net result: 100 staked and 150 paid prints 50, and a losing run
    // prints a negative number.
    std::printf("gamble        %14.2f  (%ld gambles: %.2f staked, %.2f paid)\n", t.gamblePaid - t.gambleStaked,
                t.gambles, t.gambleStaked, t.gamblePaid);
    std::printf("level rewards %14.2f  (%ld level-ups)\n", t.levelRewards, t.levelUps);
    std::printf("observed return %.4f (exact: not available here)\n", r.observedReturn());
    // The quick-stop text is a temporary string; its c_str() stays valid until the whole printf
    // call has finished, so it must not be moved into a pointer kept beyond that.
    std::printf("frames %lld, game seconds %.1f, wall seconds %.2f%s%s\n", static_cast<long long>(r.frames),
                r.gameSeconds, r.wallSeconds, o.turbo ? ", turbo" : "",
                o.quickStop ? (", " + std::to_string(t.quickStops) + " quick stops").c_str() : "");
    std::printf("memory: peak %ld KiB, resident %ld KiB after spin 1000, %ld KiB at the end\n", r.peakKb,
                r.rssKbAt1000, r.rssKbAtEnd);
}

// Prints the report as one JSON object. The arguments have to follow the order and types of the
// format pieces exactly, so a new field needs a change in both places.
void PrintJson(const BotOptions& o, const BotReport& r)
{
    const BotTotals& t = r.totals;
    std::string problem;
    // Quotes and backslashes get a backslash in front, since problem texts may quote labels and
    // would otherwise end the JSON string early.
    for (char c : r.problem) {
        if (c == '"' || c == '\\')
            problem += '\\';
        problem += c;
    }
    std::printf("{\"machine\": \"%s\", \"seed\": %u, \"step\": %d, \"gamble\": \"%s\", \"frameTime\": %g,\n"
                " \"ok\": %s, \"spins\": %ld, \"outOfCoins\": %s, \"failedSpin\": %ld, \"difference\": %lld,\n"
                " \"problem\": \"%s\", \"bank\": %lld,\n"
                " \"totals\": {\"stakes\": %.2f, \"lineWins\": %.2f, \"bonusCoins\": %.2f, \"freeGames\": %.2f,"
                " \"gamble\": %.2f, \"gambleStaked\": %.2f, \"gamblePaid\": %.2f, \"levelRewards\": %.2f,"
                " \"bonuses\": %ld, \"freeSpins\": %ld, \"gambles\": %ld, \"levelUps\": %ld},\n"
                " \"observedReturn\": %.6f, \"exactReturn\": null,\n"
                " \"frames\": %lld, \"gameSeconds\": %.3f, \"wallSeconds\": %.3f,"
                " \"peakKb\": %ld, \"rssKbAt1000\": %ld, \"rssKbAtEnd\": %ld}\n",
                o.machine.c_str(), o.seed, o.betStep, BotGambleName(o.gamble), o.frameTime, r.ok ? "true" : "false",
                r.spins, r.outOfCoins ? "true" : "false", r.failedSpin, static_cast<long long>(r.difference), problem.c_str(),
                static_cast<long long>(r.ledger),
                t.stakes, t.lineWins, t.bonusCoins, t.freeGames, t.gamblePaid - t.gambleStaked, t.gambleStaked,
                t.gamblePaid, t.levelRewards, t.bonuses, t.freeSpins, t.gambles, t.levelUps, r.observedReturn(),
                static_cast<long long>(r.frames), r.gameSeconds, r.wallSeconds, r.peakKb, r.rssKbAt1000,
                r.rssKbAtEnd);
}

// Prints either one JSON object or a text summary, from a finished run's report.
void PrintMonkey(const MonkeyOptions& o, const MonkeyReport& r, bool json)
{
    if (json) {
        std::string problem;
        for (char c : r.problem) {
            if (c == '"' || c == '\\')
                problem += '\\';
            problem += c;
        }
        // A run stops at its first violation, so the count is 0 or 1. The string ends inside the
        // framesByScene object, which the prints below fill and close.
        std::printf("{\"monkey\": true, \"seed\": %u, \"ok\": %s, \"actions\": %ld, \"violations\": %d,"
                    " \"failedAction\": %ld, \"problem\": \"%s\", \"presses\": %ld, \"taps\": %ld, \"keys\": %ld,"
                    " \"flushChecks\": %ld, \"linksOpened\": %ld, \"frames\": %lld, \"gameSeconds\": %.3f, \"wallSeconds\": %.3f,"
                    " \"framesByScene\": {",
                    o.seed, r.ok ? "true" : "false", r.actions, r.ok ? 0 : 1, r.failedAction, problem.c_str(),
                    r.presses, r.taps, r.keys, r.flushChecks, r.linksOpened, static_cast<long long>(r.frames), r.gameSeconds,
                    r.wallSeconds);
        // Empty before the first entry and ", " after it, which puts separators between entries
        // only; an empty map prints as {}.
        const char* comma = "";
        for (const auto& [scene, frames] : r.framesByScene) {
            std::printf("%s\"%s\": %ld", comma, scene.c_str(), frames);
            comma = ", ";
        }
        std::printf("}, \"pressesByButton\": {");
        comma = "";
        for (const auto& [button, presses] : r.pressesByButton) {
            std::printf("%s\"%s\": %ld", comma, button.c_str(), presses);
            comma = ", ";
        }
        std::printf("}}\n");
        return;
    }
    std::printf("monkey, seed %u: %ld actions, %s\n", o.seed, r.actions, r.ok ? "every check held" : "VIOLATION");
    // The replay line uses the failed action and not the number asked for: a violation at action
    // 812 of 5000 prints --actions 812, enough to reach it again with the same seed.
    if (!r.problem.empty())
        std::printf("problem: %s\nreplay: slots-bot --monkey --actions %ld --seed %u\n", r.problem.c_str(),
                    r.failedAction, o.seed);
    std::printf("buttons pressed %ld, places tapped %ld, keys %ld, saved record checked %ld times, links pressed %ld"
                " (not opened)\n",
                r.presses, r.taps, r.keys, r.flushChecks, r.linksOpened);
    std::printf("frames %lld, game seconds %.1f, wall seconds %.2f\n", static_cast<long long>(r.frames),
                r.gameSeconds, r.wallSeconds);
    // The maps are sorted by name, so two runs list their scenes and buttons in the same order.
    for (const auto& [scene, frames] : r.framesByScene)
        std::printf("  %-20s %ld frames\n", scene.c_str(), frames);
    std::printf("buttons pressed by name:");
    for (const auto& [button, presses] : r.pressesByButton)
        std::printf(" %s %ld,", button.c_str(), presses);
    std::printf("\n");
}

} // namespace

// Reads the options, settles on a data folder, takes its lock, and then plays as the monkey or as
// the bot. Bad options return 2 before any folder is made or touched.
int main(int argc, char** argv)
{
    // Options both modes share, the seed and the data folder, are stored here and copied to the
    // monkey's options just before it starts.
    BotOptions options;
    MonkeyOptions monkeyOptions;
    bool monkey = false;
    bool json = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // Only a look ahead: it is null after the last argument, and an option that takes a value
        // must test it and then step over it with ++i.
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        long number = 0;
        // Captures i by reference and names argv[i], so it has to be called before ++i, while i
        // still points at the option and not at its value.
        auto bad = [&](const std::string& what) {
            std::fprintf(stderr, "slots-bot: %s needs %s (try --help)\n", argv[i], what.c_str());
            return 2;
        };
        if (arg == "--help" || arg == "-h") {
            PrintHelp();
            return 0;
        } else if (arg == "--json") {
            json = true;
        } else if (arg == "--monkey") {
            monkey = true;
        } else if (arg == "--actions") {
            if (!value || !ParseLong(value, number) || number < 1)
                return bad("a whole number of actions, 1 or more");
            monkeyOptions.actions = number;
            ++i;
        } else if (arg == "--machine") {
            // An empty name is refused here, because further down an empty machine means that none
            // was given.
            if (!value || !*value)
                return bad("a machine name");
            options.machine = value;
            ++i;
        } else if (arg == "--spins") {
            if (!value || !ParseLong(value, number) || number < 1)
                return bad("a whole number of spins, 1 or more");
            options.spins = number;
            ++i;
        } else if (arg == "--seed") {
            // The limit is the largest 32-bit value, so the cast below loses nothing; 4294967296
            // would otherwise turn into seed 0. Seed 0 itself is accepted.
            if (!value || !ParseLong(value, number) || number > 0xFFFFFFFFL)
                return bad("a whole number");
            options.seed = static_cast<std::uint32_t>(number);
            ++i;
        } else if (arg == "--step") {
            if (!value || !ParseLong(value, number) || number < 1 || number > 1000)
                return bad("a bet step, 1 or more");
            options.betStep = static_cast<int>(number);
            ++i;
        } else if (arg == "--gamble") {
            // A missing value becomes an empty text, which matches no mode and ends in the error
            // below. A string_view must not be built from a null pointer.
            const std::string_view mode = value ? value : "";
            if (mode == "never")
                options.gamble = BotGamble::Never;
            else if (mode == "always")
                options.gamble = BotGamble::Always;
            else if (mode == "random")
                options.gamble = BotGamble::Random;
            else
                return bad("never, always or random");
            ++i;
        } else if (arg == "--data-dir") {
            // An empty folder is refused, because an empty dataDir later means that a temporary
            // one is to be made and then removed.
            if (!value || !*value)
                return bad("a folder");
            options.dataDir = value;
            ++i;
        } else if (arg == "--coins") {
            // Whole coins, digits only, up to the most a bank holds.
            const std::string digits = value ? value : "";
            Coins coins = -1;
            // Sixteen digits fit a long long with room to spare, so stoll cannot throw for range,
            // and the digits-only test keeps it from throwing on text. Anything refused leaves
            // coins at -1: "1e6" fails on the e.
            if (!digits.empty() && digits.size() <= 16 && digits.find_first_not_of("0123456789") == std::string::npos)
                coins = std::stoll(digits);
            if (coins < 0 || coins > MaxCoins)
                return bad("a whole number of coins, 0 to " + CoinsText(MaxCoins));
            options.startCoins = coins;
            ++i;
        } else if (arg == "--quick-stop") {
            options.quickStop = true;
        } else if (arg == "--turbo") {
            options.turbo = true;
        } else if (arg == "--frame-time") {
            char* end = nullptr;
            const double seconds = value ? std::strtod(value, &end) : 0;
            // value is tested first, because end stays null without it. *end catches trailing text
            // such as the s of "0.05s", and !(seconds > 0) also refuses NaN, which a plain seconds
            // <= 0 would let through.
            if (!value || !*value || *end || !(seconds > 0) || seconds > 0.5)
                return bad("seconds above 0 and up to 0.5");
            options.frameTime = seconds;
            ++i;
        } else {
            std::fprintf(stderr, "slots-bot: unknown option '%s' (try --help)\n", argv[i]);
            return 2;
        }
    }
    // These two tests wait until all arguments are read, so the order of --monkey and --machine on
    // the command line does not matter.
    if (monkey && !options.machine.empty()) {
        std::fprintf(stderr, "slots-bot: the monkey starts in the lobby; --machine is not for it (try --help)\n");
        return 2;
    }
    if (!monkey && options.machine.empty()) {
        std::fprintf(stderr, "slots-bot: --machine NAME is needed (try --help)\n");
        return 2;
    }

    // Stays empty when the user named a folder. Only a folder made here is removed at the end, so
    // a named one keeps its files.
    std::filesystem::path ownFolder;
    if (options.dataDir.empty()) {
        std::string pattern = (std::filesystem::temp_directory_path() / "slots-bot-XXXXXX").string();
        // mkdtemp creates the folder and writes the chosen name over the X's, so it needs the
        // string's own buffer, and pattern holds the real path afterwards.
        if (!mkdtemp(pattern.data())) {
            std::perror("slots-bot: a data folder");
            return 1;
        }
        ownFolder = pattern;
        options.dataDir = pattern;
    }
    std::error_code error;
    // Makes a folder the user named if it does not exist yet; for a temporary one there is nothing
    // left to do. The monkey expects its folder to exist.
    std::filesystem::create_directories(options.dataDir, error);
    options.dataDir = std::filesystem::absolute(options.dataDir).string();
    // Warnings and errors only.
    engine::Log::SetEchoInfo(false);

    int code = 0;
    {
        const auto lock = engine::DataFolderLock::Acquire(options.dataDir);
        if (lock.state() == engine::DataFolderLock::State::Busy) {
            std::fprintf(stderr, "slots-bot: the game is running on the data folder %s\n", options.dataDir.c_str());
            return 1;
        }
        // Failing to get the lock for another reason also stops the program, since it cannot then
        // tell whether a game is using the folder.
        if (!lock.held()) {
            std::fprintf(stderr, "slots-bot: %s; the bot does not play, since the game could be running on it\n",
                         lock.problem().c_str());
            return 1;
        }
        if (monkey) {
            monkeyOptions.seed = options.seed;
            monkeyOptions.dataDir = options.dataDir;
            // The monkey takes a copy of the options, so monkeyOptions can still be used for
            // printing.
            Monkey player(monkeyOptions);
            // The report belongs to player and has to be printed while player exists.
            const MonkeyReport& report = player.Run();
            PrintMonkey(monkeyOptions, report, json);
            code = report.ok ? 0 : 1;
        } else {
            Bot bot(options);
            // Run is called only if Open succeeded; otherwise the report as Open left it is
            // printed, so a failed start is shown in the same form.
            const BotReport& report = bot.Open() ? bot.Run() : bot.report();
            if (json)
                PrintJson(options, report);
            else
                PrintText(options, report);
            // A failed check wins over running out of coins: a run with both ends with 1, and 3
            // means that everything held until the coins were gone.
            code = !report.ok ? 1 : report.outOfCoins ? 3 : 0;
        }
    }
    // With the error code given, a folder that cannot be removed does not throw, and the exit
    // status stays that of the run.
    if (!ownFolder.empty())
        std::filesystem::remove_all(ownFolder, error);
    return code;
}
