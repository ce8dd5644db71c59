#include "Game/RCTime.h"

#include "engine/core/Engine.h"
#include "engine/device/PlayerPrefs.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <optional>

namespace {

// The prefs keys of the kept reading.
constexpr const char* ReadingKey = "RCTime.reading"; // ticks
constexpr const char* DeviceKey = "RCTime.device";   // the device clock's ticks at that reading
constexpr const char* BootKey = "RCTime.boot";
constexpr const char* UptimeKey = "RCTime.uptime";   // seconds since that boot
// The reading is written to the prefs again after this much game time.
constexpr double PersistEverySeconds = 60;

std::function<DateTime()>& Clock()
{
    static std::function<DateTime()> clock;
    return clock;
}

std::function<RCTime::Uptime()>& UptimeSource()
{
    static std::function<RCTime::Uptime()> uptime;
    return uptime;
}

struct Reading {
    bool started = false;
    DateTime reading;
    DateTime device;
    std::string boot;
    double uptime = 0;
    double persistedAt = 0; // the up time of the last write to the prefs
};

Reading& State()
{
    static Reading state;
    return state;
}

RCTime::Uptime SystemUptime()
{
    static const std::string boot = [] {
        std::ifstream in("/proc/sys/kernel/random/boot_id");
        std::string id;
        std::getline(in, id);
        return id.empty() ? std::string("unknown") : id;
    }();
    timespec now {};
    ::clock_gettime(CLOCK_BOOTTIME, &now);
    return {boot, static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9};
}

RCTime::Uptime CurrentUptime()
{
    if (const auto& source = UptimeSource())
        return source();
    // A replaced clock stands for the passing of time too: forward moves of it are up time.
    if (Clock())
        return {"test clock", static_cast<double>(RCTime::Now().ticks()) / TimeSpan::TicksPerSecond};
    return SystemUptime();
}

std::optional<long long> ReadInteger(const char* key)
{
    const std::string text = engine::PlayerPrefs::GetString(key);
    long long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

std::optional<double> ReadSeconds(const char* key)
{
    const std::string text = engine::PlayerPrefs::GetString(key);
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || !(value >= 0))
        return std::nullopt;
    return value;
}

bool InRange(long long ticks) { return ticks >= 0 && ticks <= DateTime::MaxTicks; }

DateTime Later(DateTime date, double seconds)
{
    const double ticks = static_cast<double>(date.ticks()) + seconds * TimeSpan::TicksPerSecond;
    return DateTime::FromTicks(static_cast<int64_t>(std::min(ticks, static_cast<double>(DateTime::MaxTicks))));
}

// The first reading of a run: from the kept one, moved on by the up time of the same boot, or
// after a reboot by how far the device clock went forward; else the device clock.
void Start(Reading& state, DateTime device, const RCTime::Uptime& uptime)
{
    state.reading = device;
    const auto reading = ReadInteger(ReadingKey);
    const auto kept = ReadInteger(DeviceKey);
    const auto keptUptime = ReadSeconds(UptimeKey);
    const std::string keptBoot = engine::PlayerPrefs::GetString(BootKey);
    if (reading && InRange(*reading) && kept && InRange(*kept) && keptUptime) {
        const DateTime last = DateTime::FromTicks(*reading);
        if (keptBoot == uptime.boot && uptime.seconds >= *keptUptime)
            state.reading = Later(last, uptime.seconds - *keptUptime);
        else
            state.reading = Later(last, std::max(0.0, (device - DateTime::FromTicks(*kept)).TotalSeconds()));
    }
    state.device = device;
    state.boot = uptime.boot;
    state.uptime = uptime.seconds;
    state.persistedAt = uptime.seconds;
    state.started = true;
}

Reading& Advanced()
{
    Reading& state = State();
    const DateTime device = RCTime::Now();
    const RCTime::Uptime uptime = CurrentUptime();
    if (!state.started) {
        Start(state, device, uptime);
        return state;
    }
    if (uptime.boot == state.boot && uptime.seconds > state.uptime) {
        state.reading = Later(state.reading, uptime.seconds - state.uptime);
        state.uptime = uptime.seconds;
    } else if (uptime.boot != state.boot) {
        state.boot = uptime.boot;
        state.uptime = uptime.seconds;
    }
    state.device = device;
    if (state.uptime - state.persistedAt >= PersistEverySeconds)
        RCTime::Persist();
    return state;
}

} // namespace

DateTime RCTime::Now()
{
    auto& clock = Clock();
    return clock ? clock() : DateTime::Now();
}

void RCTime::SetClock(std::function<DateTime()> clock) { Clock() = std::move(clock); }

void RCTime::SetUptime(std::function<Uptime()> uptime) { UptimeSource() = std::move(uptime); }

DateTime RCTime::Seen() { return Advanced().reading; }

void RCTime::NotBefore(DateTime date)
{
    Reading& state = Advanced();
    if (date.ticks() > state.reading.ticks())
        state.reading = DateTime::FromTicks(date.ticks());
}

void RCTime::Persist()
{
    Reading& state = State();
    if (!state.started)
        Advanced();
    state.persistedAt = state.uptime;
    engine::PlayerPrefs::SetString(ReadingKey, std::to_string(state.reading.ticks()));
    engine::PlayerPrefs::SetString(DeviceKey, std::to_string(state.device.ticks()));
    engine::PlayerPrefs::SetString(BootKey, state.boot);
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%.6f", state.uptime);
    engine::PlayerPrefs::SetString(UptimeKey, seconds);
    engine::PlayerPrefs::Save();
}

void RCTime::Forget() { State() = Reading{}; }

// A reset engine reads the system clock again, and starts its reading afresh from the prefs.
[[maybe_unused]] const bool clockResets = engine::Engine::JoinReset([] {
    RCTime::SetClock({});
    RCTime::SetUptime({});
    RCTime::Forget();
});
