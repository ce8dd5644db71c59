/*
 * Converts seconds to tick durations with rounding and saturation, and reads the system clock as
 * local wall-clock ticks.
 */
#include "Game/DateTime.h"

#include <chrono>
#include <cmath>
#include <ctime>

TimeSpan TimeSpan::FromSeconds(double seconds)
{
    if (std::isnan(seconds))
        return TimeSpan();
    const double ticks = std::round(seconds * TicksPerSecond);
    // 2^63 is exactly representable; anything at or beyond it saturates.
    if (ticks >= 9223372036854775808.0)
        return TimeSpan(INT64_MAX);
    if (ticks <= -9223372036854775808.0)
        return TimeSpan(INT64_MIN);
    return TimeSpan(static_cast<int64_t>(ticks));
}

DateTime DateTime::Now()
{
    using namespace std::chrono;
    const auto sinceEpoch = duration_cast<nanoseconds>(system_clock::now().time_since_epoch()).count();
    std::time_t seconds = static_cast<std::time_t>(sinceEpoch / 1'000'000'000);
    std::tm local{};
    long offsetSeconds = 0;
    if (localtime_r(&seconds, &local))
        offsetSeconds = local.tm_gmtoff;
    // Nanoseconds divided by 100 are ticks; a UTC offset of 3600 s adds 36,000,000,000 more. When
    // localtime_r fails, the offset stays 0 and the ticks are UTC time.
    const int64_t ticks = UnixEpochTicks + sinceEpoch / 100 + int64_t{offsetSeconds} * TimeSpan::TicksPerSecond;
    return FromTicks(ticks, KindLocal);
}
