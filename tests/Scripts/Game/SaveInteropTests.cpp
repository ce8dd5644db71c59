// Our save files against the real .NET BinaryFormatter (Mono): files it writes load here with
// every value intact, files we write load there with every value intact, and for the same
// record both write the same bytes.

#include "Game/SaveFile.h"
#include "SaveCases.h"
#include "support/Files.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

std::string Quote(const fs::path& path) { return "'" + path.string() + "'"; }

// Equal bytes, or where they first differ.
testing::AssertionResult SameBytes(const Bytes& ours, const Bytes& theirs)
{
    if (ours == theirs)
        return testing::AssertionSuccess();
    size_t at = 0;
    while (at < ours.size() && at < theirs.size() && ours[at] == theirs[at])
        ++at;
    return testing::AssertionFailure() << "first difference at byte " << at << " (sizes " << ours.size() << " and "
                                       << theirs.size() << ")";
}

class SaveInterop : public ::testing::Test {
protected:
    // Compiles interop/SaveInterop.cs into the build tree once, whichever test comes first.
    static void SetUpTestSuite()
    {
        const char* source = std::getenv("SLOTS_SOURCE_DIR");
        const char* binary = std::getenv("SLOTS_BINARY_DIR");
        if (!source || !binary) {
            _problem = "SLOTS_SOURCE_DIR and SLOTS_BINARY_DIR must be set (ctest sets them)";
            return;
        }
        const fs::path cs = fs::path(source) / "tests/Scripts/Game/interop/SaveInterop.cs";
        const fs::path folder = fs::path(binary) / "save_interop";
        _exe = folder / "SlotsGame.exe";
        std::error_code error;
        fs::create_directories(folder, error);
        if (fs::exists(_exe) && fs::last_write_time(_exe) >= fs::last_write_time(cs))
            return;
        if (std::system("command -v mcs >/dev/null && command -v mono >/dev/null") != 0) {
            _problem = "mcs and mono are needed (packages mono-mcs and mono-runtime, see tools/install-deps.sh)";
            return;
        }
        // Compiled in a folder of its own, then moved: tests may run in parallel, and the file
        // name is the library name.
        const fs::path temp = folder / ("build-" + std::to_string(getpid()));
        fs::create_directories(temp, error);
        const std::string command = "mcs -nologo -warn:0 -out:" + Quote(temp / "SlotsGame.exe") + " " + Quote(cs) +
                                    " > " + Quote(temp / "log") + " 2>&1";
        if (std::system(command.c_str()) != 0) {
            _problem = "mcs failed: " + ReadFile(temp / "log");
            return;
        }
        fs::rename(temp / "SlotsGame.exe", _exe, error);
        fs::remove_all(temp, error);
    }

    void SetUp() override
    {
        if (!_problem.empty())
            FAIL() << _problem;
    }

    // Runs the .NET side on the work folder; "write" or "read".
    void Mono(const char* mode)
    {
        const std::string command = "mono " + Quote(_exe) + " " + mode + " " + Quote(dir.path()) + " 2>&1";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
    }

    TempDir dir;
    static inline fs::path _exe;
    static inline std::string _problem;
};

TEST_F(SaveInterop, BinaryFormatterFilesLoadWithEveryValue)
{
    Mono("write");
    std::vector<std::string> names = savecases::Names();
    names.insert(names.end(), {"tail", "nulls"});
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        const fs::path file = dir.path() / (name + ".bin");
        const Bytes theirs = ReadBytes(file);
        const LoadResult loaded = SaveStore(file).Load();
        ASSERT_EQ(loaded.status, LoadStatus::Loaded);
        const Bytes ours = SerializeGameData(loaded.data);

        if (name == "nulls") {
            // A null map and a null text read as empty ones.
            EXPECT_EQ(loaded.data, savecases::Fresh());
            continue;
        }
        EXPECT_EQ(savecases::Dump(loaded.data), ReadFile(dir.path() / (name + ".txt")));
        if (name == "tail") {
            // The old save's tail lies behind the end record; the record is that of "one".
            ASSERT_LT(ours.size(), theirs.size());
            EXPECT_TRUE(SameBytes(ours, Bytes(theirs.begin(), theirs.begin() + static_cast<ptrdiff_t>(ours.size()))));
            EXPECT_TRUE(SameBytes(ours, SerializeGameData(savecases::Build("one"))));
            continue;
        }
        // Written back unchanged, and the same record built here comes out as the same bytes.
        EXPECT_TRUE(SameBytes(ours, theirs));
        EXPECT_TRUE(SameBytes(SerializeGameData(savecases::Build(name)), theirs));
    }
}

TEST_F(SaveInterop, OurFilesLoadInBinaryFormatterWithEveryValue)
{
    for (const std::string& name : savecases::Names())
        ASSERT_TRUE(SaveStore(dir.path() / (name + ".bin")).Save(savecases::Build(name)));
    Mono("read");
    for (const std::string& name : savecases::Names()) {
        SCOPED_TRACE(name);
        EXPECT_EQ(ReadFile(dir.path() / (name + ".txt")), savecases::Dump(savecases::Build(name)));
    }
}

} // namespace
