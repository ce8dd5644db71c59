#pragma once
// Date-times and durations as the save file stores them: 100 ns ticks since 0001-01-01 00:00.
// A DateTime keeps its raw 64-bit value untouched (ticks in bits 0-61, kind in bits 62-63), so a
// value loaded from a file is written back bit for bit, kind 3 included.

#include <compare>
#include <cstdint>

class TimeSpan {
public:
    static constexpr int64_t TicksPerSecond = 10'000'000;
    static constexpr int64_t TicksPerDay = 86'400 * TicksPerSecond;

    constexpr TimeSpan() = default;
    constexpr explicit TimeSpan(int64_t ticks) : _ticks(ticks) {}

    constexpr int64_t ticks() const { return _ticks; }
    constexpr double TotalSeconds() const { return static_cast<double>(_ticks) / TicksPerSecond; }
    constexpr double TotalDays() const { return static_cast<double>(_ticks) / TicksPerDay; }

    // Rounded to the nearest tick; NaN gives zero and values beyond the range saturate.
    static TimeSpan FromSeconds(double seconds);

    constexpr auto operator<=>(const TimeSpan&) const = default;

private:
    int64_t _ticks = 0;
};

class DateTime {
public:
    static constexpr uint64_t TicksMask = (uint64_t{1} << 62) - 1;
    static constexpr int KindLocal = 2;
    // The largest tick count a .NET DateTime accepts (9999-12-31 23:59:59.9999999).
    static constexpr int64_t MaxTicks = 3'155'378'975'999'999'999;
    // Ticks of 1970-01-01 00:00.
    static constexpr int64_t UnixEpochTicks = 621'355'968'000'000'000;

    constexpr DateTime() = default;

    static constexpr DateTime FromRaw(uint64_t raw) { return DateTime(raw); }
    // Ticks are masked to 62 bits, kind to 2 bits.
    static constexpr DateTime FromTicks(int64_t ticks, int kind = KindLocal)
    {
        return DateTime((static_cast<uint64_t>(ticks) & TicksMask) | (static_cast<uint64_t>(kind & 3) << 62));
    }
    // The device's local wall-clock time, kind 2.
    static DateTime Now();

    constexpr uint64_t raw() const { return _raw; }
    constexpr int64_t ticks() const { return static_cast<int64_t>(_raw & TicksMask); }
    // 0 unspecified, 1 UTC, 2 local, 3 local inside an ambiguous daylight-saving hour.
    constexpr int kind() const { return static_cast<int>(_raw >> 62); }
    constexpr bool isLocal() const { return kind() >= KindLocal; }

    // Like .NET, arithmetic uses the ticks and ignores the kind.
    friend constexpr TimeSpan operator-(DateTime a, DateTime b) { return TimeSpan(a.ticks() - b.ticks()); }
    friend constexpr DateTime operator+(DateTime a, TimeSpan b)
    {
        // Unsigned so that an absurd duration wraps instead of overflowing.
        return FromTicks(static_cast<int64_t>(static_cast<uint64_t>(a.ticks()) + static_cast<uint64_t>(b.ticks())),
                         a.kind());
    }

    constexpr bool operator==(const DateTime&) const = default;

private:
    constexpr explicit DateTime(uint64_t raw) : _raw(raw) {}

    uint64_t _raw = 0;
};
