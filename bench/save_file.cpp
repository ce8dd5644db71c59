// One save and one load of a player record with two timers, through the real file handling
// (whole file, flushed, renamed into place, backup kept). The in-memory conversions alone and a
// plain unflushed overwrite of the file (how the game saved before) are the baselines.
// SaveAsTheFrameSeesIt is what a change costs the frame: the record serialised and handed to
// the background writer, which does the same durable save on its own thread.

#include "Game/SaveFile.h"
#include "Game/SaveWriter.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

RCGameData TwoTimers()
{
    RCGameData data;
    data.coins = 123456.0f;
    data.selectedTheme = "CrownSlots";
    data.timers.Add("wheel", RCTimerData{data.installDate, TimeSpan(TimeSpan::TicksPerDay), "wheel"});
    data.timers.Add("present", RCTimerData{data.installDate, TimeSpan::FromSeconds(1800), "present"});
    return data;
}

class Folder {
public:
    Folder()
    {
        std::string pattern = (fs::temp_directory_path() / "slots-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            std::abort();
        path = pattern;
    }
    ~Folder() { fs::remove_all(path); }
    fs::path path;
};

void Save(benchmark::State& state)
{
    Folder folder;
    SaveStore store(folder.path / "settings.dat");
    RCGameData data = TwoTimers();
    for (auto _ : state) {
        data.coins += 1;
        if (!store.Save(data))
            state.SkipWithError("save failed");
    }
}

void SaveAsTheFrameSeesIt(benchmark::State& state)
{
    Folder folder;
    SaveStore store(folder.path / "settings.dat");
    SaveWriter writer([&store](const SaveWriter::Record& record) { return store.SaveBytes(record.settings); });
    RCGameData data = TwoTimers();
    for (auto _ : state) {
        data.coins += 1;
        writer.Submit({{}, SerializeGameData(data)});
    }
    if (!writer.Flush())
        state.SkipWithError("save failed");
}

void Load(benchmark::State& state)
{
    Folder folder;
    SaveStore store(folder.path / "settings.dat");
    store.Save(TwoTimers());
    store.Save(TwoTimers());
    for (auto _ : state) {
        LoadResult result = store.Load();
        benchmark::DoNotOptimize(result);
    }
}

void Serialize(benchmark::State& state)
{
    const RCGameData data = TwoTimers();
    for (auto _ : state) {
        auto bytes = SerializeGameData(data);
        benchmark::DoNotOptimize(bytes);
    }
}

void Deserialize(benchmark::State& state)
{
    const std::vector<uint8_t> bytes = SerializeGameData(TwoTimers());
    for (auto _ : state) {
        RCGameData data = DeserializeGameData(bytes);
        benchmark::DoNotOptimize(data);
    }
}

// The old way: overwrite in place, no flush, no rename.
void PlainOverwrite(benchmark::State& state)
{
    Folder folder;
    const fs::path file = folder.path / "settings.dat";
    const std::vector<uint8_t> bytes = SerializeGameData(TwoTimers());
    for (auto _ : state) {
        const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT, 0644);
        if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
            state.SkipWithError("write failed");
        ::close(fd);
    }
}

constexpr int Repetitions = 9;

BENCHMARK(Save)->Unit(benchmark::kMicrosecond)->Repetitions(Repetitions)->ReportAggregatesOnly(true);
BENCHMARK(SaveAsTheFrameSeesIt)->Unit(benchmark::kMicrosecond)->Repetitions(Repetitions)->ReportAggregatesOnly(true);
BENCHMARK(Load)->Unit(benchmark::kMicrosecond)->Repetitions(Repetitions)->ReportAggregatesOnly(true);
BENCHMARK(Serialize)->Unit(benchmark::kMicrosecond)->Repetitions(Repetitions)->ReportAggregatesOnly(true);
BENCHMARK(Deserialize)->Unit(benchmark::kMicrosecond)->Repetitions(Repetitions)->ReportAggregatesOnly(true);
BENCHMARK(PlainOverwrite)->Unit(benchmark::kMicrosecond)->Repetitions(Repetitions)->ReportAggregatesOnly(true);

} // namespace
