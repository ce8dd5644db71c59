/*
 * Checks the saved game record and the .NET-style types it is built from. DateTime and TimeSpan
 * count ticks of 100 nanoseconds, and the date also carries a kind. TotalInstallDays and RewardDay
 * turn dates into the day of a reward cycle. RCTimerMap reproduces the entry order, version and
 * bucket count of a .NET dictionary, so the tests pin exact figures for these and not just the
 * contents.
 */
#include "Game/RCGameData.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

namespace {

constexpr int64_t Day = TimeSpan::TicksPerDay;
constexpr int64_t Hour = Day / 24;

TEST(DateTime, KeepsTheRawValueAndItsKind)
{
    // The kind sits in the top two bits of the raw value, above the ticks, which is why shifting
    // by 62 gives back the 3. Kind 3 counts as local just as kind 2 does.
    const DateTime ambiguous = DateTime::FromTicks(638'400'000'000'000'123, 3);
    EXPECT_EQ(ambiguous.ticks(), 638'400'000'000'000'123);
    EXPECT_EQ(ambiguous.kind(), 3);
    EXPECT_TRUE(ambiguous.isLocal());
    EXPECT_EQ(DateTime::FromRaw(ambiguous.raw()), ambiguous);
    EXPECT_EQ(ambiguous.raw() >> 62, 3u);

    // Arithmetic ignores the kind, as .NET's does.
    const DateTime local = DateTime::FromTicks(638'400'000'000'000'000, 2);
    EXPECT_EQ((ambiguous - local).ticks(), 123);
    EXPECT_EQ((local + TimeSpan(5)).kind(), 2);
    EXPECT_EQ((local + TimeSpan(5)).ticks(), 638'400'000'000'000'005);
}

TEST(DateTime, NowIsLocalWallClockTime)
{
    // The same instant read in two time zones five hours apart.
    const char* saved = std::getenv("TZ");
    // Copied into a string before setenv runs, because changing the variable may invalidate the
    // pointer that getenv returned.
    const std::string savedZone = saved ? saved : "";
    setenv("TZ", "UTC0", 1);
    tzset();
    const DateTime utc = DateTime::Now();
    // POSIX zone strings count hours west of Greenwich, so -5 means five hours east. The name in
    // angle brackets is only a label.
    setenv("TZ", "<+05>-5", 1);
    tzset();
    const DateTime east = DateTime::Now();
    // Restores the zone or removes the variable again, since later tests in the same process would
    // otherwise run in the wrong zone.
    if (saved)
        setenv("TZ", savedZone.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();

    EXPECT_EQ(east.kind(), 2);
    EXPECT_NEAR((east - utc).TotalSeconds(), 5 * 3600.0, 1.0);
    const int64_t unixTicks = static_cast<int64_t>(std::time(nullptr)) * TimeSpan::TicksPerSecond;
    EXPECT_NEAR(static_cast<double>(utc.ticks() - DateTime::UnixEpochTicks - unixTicks) / TimeSpan::TicksPerSecond,
                0.0, 2.0);
}

TEST(TimeSpan, FromSecondsRoundsToTicksAndStaysInRange)
{
    EXPECT_EQ(TimeSpan::FromSeconds(1800).ticks(), 18'000'000'000);
    // This is 1.5 ticks and rounds to 2, where truncation would give 1. Below, a value that is not
    // a number gives zero, and one too large for 64 bits stops at the nearest limit instead of
    // overflowing.
    EXPECT_EQ(TimeSpan::FromSeconds(0.00000015).ticks(), 2);
    EXPECT_EQ(TimeSpan::FromSeconds(-1.5).ticks(), -15'000'000);
    EXPECT_EQ(TimeSpan::FromSeconds(std::nan("")).ticks(), 0);
    EXPECT_EQ(TimeSpan::FromSeconds(1e300).ticks(), INT64_MAX);
    EXPECT_EQ(TimeSpan::FromSeconds(-1e300).ticks(), INT64_MIN);
    EXPECT_DOUBLE_EQ(TimeSpan(Day * 3 / 2).TotalDays(), 1.5);
    EXPECT_DOUBLE_EQ(TimeSpan(Hour).TotalSeconds(), 3600.0);
}

TEST(RCGameData, NewRecordHasTheDefaults)
{
    // Taken before the record is made, so the install date must fall between this moment and five
    // seconds later.
    const DateTime before = DateTime::Now();
    const RCGameData data;
    EXPECT_TRUE(data.sound);
    EXPECT_TRUE(data.music);
    EXPECT_EQ(data.highscore, 0.0f);
    EXPECT_EQ(data.playcount, 0u);
    EXPECT_TRUE(data.ads);
    EXPECT_EQ(data.coins, 2500.0f);
    EXPECT_EQ(data.installDate.kind(), 2);
    EXPECT_GE((data.installDate - before).ticks(), 0);
    EXPECT_LT((data.installDate - before).TotalSeconds(), 5.0);
    EXPECT_TRUE(data.timers.empty());
    // A map that has never held an entry has no buckets yet; the first addition creates them.
    EXPECT_EQ(data.timers.hashSize(), 0);
    EXPECT_EQ(data.timers.version(), 0);
    EXPECT_EQ(data.xp, 0.0f);
    EXPECT_EQ(data.level, 1);
    EXPECT_EQ(data.installDays, -1);
    EXPECT_EQ(data.selectedTheme, "");
    EXPECT_EQ(data.zombielandBetStep, 1);
    EXPECT_EQ(data.luckyFarmBetStep, 1);
    EXPECT_EQ(data.rubyCrownBetStep, 1);
    EXPECT_EQ(data.volume, 1.0f);
}

// Days are whole 24-hour periods since the install moment, not calendar days. With an install at
// 23:00, the count becomes 1 at 23:00 the next day and not at midnight.
TEST(RCGameData, InstallDaysCountWholePeriodsTowardZero)
{
    RCGameData data;
    const int64_t install = 638'400'000'000'000'000 + 23 * Hour; // 23:00
    data.installDate = DateTime::FromTicks(install, 2);
    struct Case {
        int64_t offset;
        int32_t days;
    };
    const Case cases[] = {
        {0, 0},
        {Day - 1, 0},          // 22:59:59.9999999 the next day
        {Day, 1},              // 23:00 the next day
        {5 * Day + Hour, 5},
        {-1, 0},               // a clock just before the install moment truncates to 0
        {-Day, -1},
        {-Day - 1, -1},
        {-2 * Day, -2},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TotalInstallDays(data, DateTime::FromTicks(install + c.offset, 2)), c.days) << c.offset;
    }
    // The whole range of dates fits.
    data.installDate = DateTime::FromTicks(0, 2);
    // The last tick of the calendar is one tick short of 3,652,059 days from the first, so the
    // whole days come to 3,652,058.
    EXPECT_EQ(TotalInstallDays(data, DateTime::FromTicks(DateTime::MaxTicks, 2)), 3'652'058);
}

TEST(RCGameData, RewardDayKeepsTheSignOfTheDays)
{
    struct Case {
        int32_t days, count, day;
    };
    // The remainder takes the sign of the days, as in C++: -8 mod 7 is -1. The last two rows must
    // give 0 without dividing, because a zero divisor and INT32_MIN by -1 are both undefined in
    // C++.
    const Case cases[] = {
        {0, 7, 0}, {6, 7, 6}, {7, 7, 0}, {15, 7, 1}, {-1, 7, -1}, {-8, 7, -1}, {-7, 7, 0},
        {5, 0, 0}, {INT32_MIN, -1, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RewardDay(c.days, c.count), c.day) << c.days << " mod " << c.count;
}

// Lists the keys in the map's own iteration order, which the slot tests below depend on.
std::vector<std::string> Keys(const RCTimerMap& map)
{
    std::vector<std::string> keys;
    for (const RCTimerMap::Entry& entry : map)
        keys.push_back(entry.key);
    return keys;
}

// The one number serves as both the date and the span. The key inside the timer is separate from
// the key it is stored under, which lets a test see whose timer a slot holds.
RCTimerData Timer(const std::string& key, int64_t ticks = 0) { return RCTimerData{DateTime::FromTicks(ticks), TimeSpan(ticks), key}; }

// The figures are what Mono's Dictionary<string, T> reports through its serialisation info.
TEST(RCTimerMap, BucketCountGrowsThroughDotNetPrimes)
{
    RCTimerMap map;
    // Each pair is the number of entries at which the map grows and the bucket count it grows to.
    // Growth happens when an addition finds the buckets full, and goes to the first prime in
    // .NET's table that is at least double: the 4th entry takes 3 to 7, and the 8th takes 7 to 17,
    // since 14 is not in the table.
    const std::vector<std::pair<int, int32_t>> growth = {{1, 3},    {4, 7},     {8, 17},    {18, 37},
                                                         {38, 89},  {90, 197},  {198, 431}, {432, 919},
                                                         {920, 1931}};
    size_t next = 0;
    int32_t size = 0;
    for (int count = 1; count <= 1000; ++count) {
        ASSERT_TRUE(map.Add("k" + std::to_string(count), Timer("k")));
        if (next < growth.size() && growth[next].first == count)
            size = growth[next++].second;
        ASSERT_EQ(map.hashSize(), size) << "after " << count << " additions";
    }
    // The version rises by one for each addition, and growing adds nothing to it.
    EXPECT_EQ(map.version(), 1000);
}

TEST(RCTimerMap, RemovalsCountAndFreedSlotsAreReusedLastFirst)
{
    RCTimerMap map;
    for (const char* key : {"a", "b", "c"})
        map.Add(key, Timer(key));
    // A duplicate key is refused and the stored timer kept. Neither this nor removing an unknown
    // key raises the version, which stays at the 3 additions.
    EXPECT_FALSE(map.Add("b", Timer("other")));
    EXPECT_FALSE(map.Remove("zz"));
    EXPECT_EQ(map.version(), 3);
    EXPECT_EQ(map.Find("b")->key, "b");

    map.Remove("a");
    map.Remove("b");
    EXPECT_EQ(map.version(), 5);
    EXPECT_EQ(map.size(), 1u);
    EXPECT_EQ(map.Find("a"), nullptr);

    // Slots a, b and c were filled in that order, and b was freed last. So d takes the slot of b,
    // e then takes that of a, and f needs a new one, which gives the order e, d, c, f. The version
    // is 3 additions, 2 removals and 3 additions, or 8.
    map.Add("d", Timer("d"));
    map.Add("e", Timer("e"));
    map.Add("f", Timer("f")); // all three slots taken: grows to 7
    EXPECT_EQ(Keys(map), (std::vector<std::string>{"e", "d", "c", "f"}));
    EXPECT_EQ(map.version(), 8);
    EXPECT_EQ(map.hashSize(), 7);

    // Emptied again, the map keeps its buckets.
    for (const char* key : {"c", "d", "e", "f"})
        map.Remove(key);
    EXPECT_TRUE(map.empty());
    EXPECT_EQ(map.hashSize(), 7);
    EXPECT_EQ(map.begin(), map.end());
}

TEST(RCTimerMap, RestoredCountersGrowLikeDotNetWhenTooSmall)
{
    auto restored = [](int entries, int32_t hashSize) {
        RCTimerMap map;
        for (int i = 0; i < entries; ++i)
            map.Add("k" + std::to_string(i), Timer("k"));
        // The counters are restored after the entries are added, because each addition raises the
        // version and may grow the buckets.
        map.RestoreCounters(41, hashSize);
        return map;
    };
    EXPECT_EQ(restored(2, 3).hashSize(), 3);
    EXPECT_EQ(restored(2, 5).hashSize(), 5); // kept as stored, prime or not
    // Four entries do not fit in 3 buckets, so the stored size is not kept and the map grows to 7,
    // as it would by adding them. Two entries with a stored size of 0 get the smallest size, 3,
    // and an empty map stays at 0.
    EXPECT_EQ(restored(4, 3).hashSize(), 7);
    EXPECT_EQ(restored(2, 0).hashSize(), 3);
    EXPECT_EQ(restored(0, 0).hashSize(), 0);
    EXPECT_EQ(restored(2, 3).version(), 41);
}

} // namespace
