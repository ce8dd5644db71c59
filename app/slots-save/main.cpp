// slots-save: inspect, check and write the player's save file.

#include "Game/RCMeters.h"
#include "Game/SaveFile.h"
#include "Game/SaveJson.h"

#include "engine/core/Log.h"
#include "engine/device/DataFolderLock.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <iterator>
#include <string>

namespace {

// Reads, checks or replaces one save file, or sets a folder's cabinet meters against its save, as
// the first argument asks. main settles help and usage errors first, then passes the single
// operand to one command function, whose return value becomes the exit code: 0 for success, 1 for
// a failed command, 2 for wrong usage. Results go to standard output and errors to standard error,
// so output can be piped. Only the write command changes a save, and it must hold the folder's
// lock before it does.
constexpr const char* Usage =
    "usage: slots-save show FILE     print the save file as JSON\n"
    "       slots-save write FILE    write a save file from JSON read on standard input\n"
    "       slots-save check FILE    validate a save file\n"
    "       slots-save meters DIR    print the cabinet meters of the data folder DIR\n"
    "       slots-save COMMAND --help\n";

constexpr const char* ShowHelp =
    "usage: slots-save show FILE\n"
    "Prints the player record in FILE as JSON: members by name in file order, date-times as\n"
    "{\"ticks\": N, \"kind\": K} (100 ns ticks since 0001-01-01, kind 2 or 3 for local times),\n"
    "durations as ticks, floats as the shortest text that reads back exactly (\"NaN\",\n"
    "\"Infinity\" and \"-Infinity\" as strings) and timers as an object keyed by timer key.\n"
    "Exits 1 when the file cannot be read.\n";

constexpr const char* WriteHelp =
    "usage: slots-save write FILE < record.json\n"
    "Reads a player record as JSON (the form `show` prints; every member required) and writes\n"
    "it to FILE the way the game saves: a whole new file renamed over the old one, which is kept\n"
    "as FILE.bak. Refuses, and exits 1, while the game runs on FILE's folder, on bad JSON\n"
    "(naming the field), on a record larger than a save file may be, and when the file cannot\n"
    "be written.\n";

constexpr const char* CheckHelp =
    "usage: slots-save check FILE\n"
    "Validates FILE as a player record. Exits 0 when the game can load it; otherwise prints\n"
    "what is wrong and at which byte, and exits 1.\n";

constexpr const char* MetersHelp =
    "usage: slots-save meters DIR\n"
    "Prints the cabinet meters kept in DIR/meters.json beside the save DIR/settings.dat: per\n"
    "machine and in total, coins staked, coins paid by source, gamble stakes lost, spins played\n"
    "and won, bonuses, free spins and gambles, then whether bank = start + paid - staked holds\n"
    "and whether the exact bank belongs to the save's coins. Exits 1 when a file cannot be read,\n"
    "the meters do not balance or the exact bank is not the save's.\n";

// Returns 1 so that a caller can report and leave in one statement, as in `return Fail(...)`.
int Fail(const std::string& message)
{
    std::fprintf(stderr, "slots-save: %s\n", message.c_str());
    return 1;
}

// Reads FILE and hands the record to `use`; a file that cannot be read is reported.
template <typename F> int WithRecord(const std::string& file, F use)
{
    // The callback runs inside the try as well, so an exception thrown while printing or
    // converting also becomes a message and exit code 1.
    try {
        use(ReadSaveFile(file));
        // A format error gets the file name put in front; other exceptions print their own text
        // unchanged.
        return 0;
    } catch (const NrbfError& e) {
        return Fail(file + ": " + e.what());
    } catch (const std::exception& e) {
        return Fail(e.what());
    }
}

int Show(const std::string& file)
{
    // The whole JSON text is built before anything is printed, so a conversion that throws leaves
    // standard output empty.
    return WithRecord(file, [](const RCGameData& data) { std::fputs(GameDataToJson(data).c_str(), stdout); });
}

// Reading the file is the entire check: the callback is reached only once ReadSaveFile has
// returned a record.
int Check(const std::string& file)
{
    return WithRecord(file, [&](const RCGameData& data) {
        std::printf("%s: ok (%zu timer%s)\n", file.c_str(), data.timers.size(), data.timers.size() == 1 ? "" : "s");
    });
}

int Write(const std::string& file)
{
    // Stream buffer iterators take every byte up to end of input, white space included; the empty
    // braces make the end iterator.
    const std::string text{std::istreambuf_iterator<char>(std::cin), {}};
    RCGameData data;
    try {
        // Parsing comes before the lock and the store, so bad JSON ends the command with the save
        // file untouched.
        data = GameDataFromJson(text);
    } catch (const SaveJsonError& e) {
        return Fail(std::string("standard input: ") + e.what());
    }
    // The game holds its data folder's lock while it runs; a write beside it would race its saves.
    const std::filesystem::path folder = std::filesystem::path(file).parent_path();
    // A bare name such as `settings.dat` has an empty parent path, so the current folder is locked
    // instead. The lock is a local of this function and must outlive the Save call below.
    const engine::DataFolderLock lock = engine::DataFolderLock::Acquire(folder.empty() ? "." : folder);
    if (lock.state() == engine::DataFolderLock::State::Busy)
        return Fail(lock.problem() + ", likely the game; close it before writing its save");
    if (!lock.held())
        return Fail(lock.problem() + "; nothing is written, since the game could be running on it");
    SaveStore store(file);
    const SaveResult result = store.Save(data);
    if (!result)
        return Fail(result.message);
    return 0;
}

int Meters(const std::string& dir)
{
    const std::filesystem::path folder(dir);
    try {
        // Both files are read before the report is printed, so a failure in either gives an error
        // and no partial report.
        const RCMeters meters = ReadSavedMeters(folder / "meters.json");
        const RCGameData save = ReadSaveFile(folder / "settings.dat");
        std::fputs(MetersReport(meters).c_str(), stdout);
        // The save may agree with either of the two banks; one match is enough.
        const bool belongs = CoinsAgree(meters.bank, save.coins) || CoinsAgree(meters.savedBank, save.coins);
        // Nine significant digits are enough to tell any two single-precision values apart.
        std::printf("the save holds %.9g coins in single precision: %s\n", static_cast<double>(save.coins),
                    belongs ? "the exact bank belongs to it" : "THE EXACT BANK IS NOT THE SAVE'S");
        // The condition groups as (violation or not belonging), so either one gives 1, after the
        // full report has been printed.
        return meters.FirstViolation() || !belongs ? 1 : 0;
    } catch (const NrbfError& e) {
        return Fail((folder / "settings.dat").string() + ": " + e.what());
    } catch (const std::exception& e) {
        return Fail(e.what());
    }
}

} // namespace

int main(int argc, char** argv)
{
    // The tool reports for itself; the store's log lines would only repeat it.
    engine::Log::SetEcho(false);
    // The count is tested first, so argv[1] is read only when it exists. Help that was asked for
    // goes to standard output with 0; a missing command gets the same text on standard error with
    // 2.
    if (argc < 2 || std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0) {
        std::fputs(Usage, argc < 2 ? stderr : stdout);
        return argc < 2 ? 2 : 0;
    }
    const std::string command = argv[1];
    // This choice also validates the command: a null result means an unknown name, so later code
    // can rely on one of the four.
    const char* help = command == "show"     ? ShowHelp
                       : command == "write"  ? WriteHelp
                       : command == "check"  ? CheckHelp
                       : command == "meters" ? MetersHelp
                                             : nullptr;
    if (!help) {
        std::fprintf(stderr, "slots-save: unknown command '%s'\n%s", command.c_str(), Usage);
        return 2;
    }
    if (argc == 3 && (std::strcmp(argv[2], "--help") == 0 || std::strcmp(argv[2], "-h") == 0)) {
        std::fputs(help, stdout);
        return 0;
    }
    // Exactly one operand is accepted: `show` alone and `show a b` both end here with 2.
    if (argc != 3) {
        std::fputs(help, stderr);
        return 2;
    }
    if (command == "show")
        return Show(argv[2]);
    if (command == "write")
        return Write(argv[2]);
    if (command == "meters")
        return Meters(argv[2]);
    // Only `check` is left at this point, so a new command needs both a help text above and its
    // own branch before this line.
    return Check(argv[2]);
}
