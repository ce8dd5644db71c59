/*
 * Implements a timers map that reproduces a .NET Dictionary's slot order and counters, bitwise
 * comparison of player records, and the day arithmetic behind the daily reward. Entries live in a
 * slot vector, and a hash index maps each key to its slot number, so Add and Remove must update
 * both together. The hash size is only a number kept for the file; lookups go through the index. A
 * loader adds its entries first and then calls RestoreCounters, since every Add changes the
 * counters.
 */
#include "Game/RCGameData.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstring>
#include <utility>

namespace {

// The prime table of .NET's HashHelpers.
constexpr std::array<int32_t, 72> Primes = {
    3, 7, 11, 17, 23, 29, 37, 47, 59, 71, 89, 107, 131, 163, 197, 239, 293, 353, 431, 521, 631, 761, 919,
    1103, 1327, 1597, 1931, 2333, 2801, 3371, 4049, 4861, 5839, 7013, 8419, 10103, 12143, 14591,
    17519, 21023, 25229, 30293, 36353, 43627, 52361, 62851, 75431, 90523, 108631, 130363, 156437,
    187751, 225307, 270371, 324449, 389357, 467237, 560689, 672827, 807403, 968897, 1162687, 1395263,
    1674319, 2009191, 2411033, 2893249, 3471899, 4166287, 4999559, 5999471, 7199369};

constexpr int32_t HashPrime = 101;
constexpr int32_t MaxPrimeArrayLength = 0x7FEFFFFD;

bool IsPrime(int32_t candidate)
{
    if ((candidate & 1) == 0)
        return candidate == 2;
    // The 64-bit divisor keeps the square from overflowing: near INT32_MAX the loop reaches 46341,
    // whose square no longer fits in 32 bits.
    for (int64_t divisor = 3; divisor * divisor <= candidate; divisor += 2) {
        if (candidate % divisor == 0)
            return false;
    }
    return true;
}

// Unlike ==, this tells 0.0 from -0.0.
bool SameBits(float a, float b)
{
    uint32_t x, y;
    std::memcpy(&x, &a, 4);
    std::memcpy(&y, &b, 4);
    return x == y;
}

} // namespace

int32_t RCTimerMap::GetPrime(int32_t min)
{
    for (int32_t prime : Primes) {
        if (prime >= min)
            return prime;
    }
    // Reached only above the table's last prime. Setting the low bit starts at an odd number, and
    // the strict bound stops the step of 2 before it can overflow.
    for (int32_t i = min | 1; i < INT32_MAX; i += 2) {
        if (IsPrime(i) && (i - 1) % HashPrime != 0)
            return i;
    }
    return min;
}

// Doubles, then takes the next prime: 3 gives 6 and so 7, 7 gives 14 and so 17.
int32_t RCTimerMap::ExpandPrime(int32_t oldSize)
{
    const int64_t newSize = int64_t{2} * oldSize;
    if (newSize > MaxPrimeArrayLength && MaxPrimeArrayLength > oldSize)
        return MaxPrimeArrayLength;
    return GetPrime(static_cast<int32_t>(std::min<int64_t>(newSize, INT32_MAX)));
}

bool RCTimerMap::Add(std::string key, RCTimerData value)
{
    if (_index.contains(key))
        return false;
    if (_hashSize == 0)
        _hashSize = GetPrime(0);
    size_t slot;
    if (_freeCount > 0) {
        slot = static_cast<size_t>(_freeList);
        _freeList = _slots[slot].nextFree;
        --_freeCount;
    } else {
        // The size grows only when a new slot is needed and the slots already fill it; reusing a
        // freed slot never changes it.
        if (_slots.size() == static_cast<size_t>(_hashSize))
            _hashSize = ExpandPrime(_hashSize);
        slot = _slots.size();
        // This may move the slots in memory, so pointers obtained from Find do not outlive an Add.
        _slots.emplace_back();
    }
    // The index copies the key before the next line moves it away.
    _index.emplace(key, slot);
    _slots[slot] = Slot{Entry{std::move(key), std::move(value)}, true, -1};
    ++_version;
    return true;
}

bool RCTimerMap::Remove(std::string_view key)
{
    auto found = _index.find(std::string(key));
    if (found == _index.end())
        return false;
    Slot& slot = _slots[found->second];
    slot.live = false;
    slot.entry = {};
    // Freed slots form a last-in, first-out chain: removing slot 0 and then slot 2 leaves 2, 0,
    // -1, so the next Add takes slot 2.
    slot.nextFree = _freeList;
    _freeList = static_cast<int32_t>(found->second);
    ++_freeCount;
    _index.erase(found);
    ++_version;
    return true;
}

const RCTimerData* RCTimerMap::Find(std::string_view key) const
{
    auto found = _index.find(std::string(key));
    return found == _index.end() ? nullptr : &_slots[found->second].entry.value;
}

RCTimerData* RCTimerMap::Find(std::string_view key)
{
    return const_cast<RCTimerData*>(std::as_const(*this).Find(key));
}

void RCTimerMap::RestoreCounters(int32_t version, int32_t hashSize)
{
    // Replays .NET's deserialisation: buckets of the stored size, then every entry inserted.
    int32_t size = std::max(hashSize, 0);
    // With a stored size of 0 and four entries, the size becomes 3 at the first entry and 7 at the
    // fourth.
    for (size_t count = 0; count < _slots.size(); ++count) {
        if (size == 0)
            size = GetPrime(0);
        if (count == static_cast<size_t>(size))
            size = ExpandPrime(size);
    }
    _version = version;
    _hashSize = size;
}

bool RCTimerMap::operator==(const RCTimerMap& other) const
{
    // The size check must come first, because std::equal does not check where the other map ends.
    if (_version != other._version || _hashSize != other._hashSize || size() != other.size())
        return false;
    return std::equal(begin(), end(), other.begin(), [](const Entry& a, const Entry& b) {
        return a.key == b.key && a.value == b.value;
    });
}

// A member added to the record must be added here too, or records differing only in it compare
// equal.
bool RCGameData::operator==(const RCGameData& other) const
{
    return sound == other.sound && music == other.music && SameBits(highscore, other.highscore) &&
           playcount == other.playcount && ads == other.ads && SameBits(coins, other.coins) &&
           installDate == other.installDate && timers == other.timers && SameBits(xp, other.xp) &&
           level == other.level && installDays == other.installDays && selectedTheme == other.selectedTheme &&
           zombielandBetStep == other.zombielandBetStep && luckyFarmBetStep == other.luckyFarmBetStep &&
           rubyCrownBetStep == other.rubyCrownBetStep && SameBits(volume, other.volume);
}

int32_t TotalInstallDays(const RCGameData& data, DateTime now)
{
    // 36 hours after the install gives 1, 12 hours before it gives 0, and 36 hours before it gives
    // -1.
    const int64_t days = (now - data.installDate).ticks() / TimeSpan::TicksPerDay;
    return static_cast<int32_t>(std::clamp<int64_t>(days, INT32_MIN, INT32_MAX));
}

DateTime LatestDate(const RCGameData& data)
{
    int64_t latest = data.installDate.ticks();
    for (const auto& entry : data.timers)
        latest = std::max(latest, entry.value.startDate.ticks());
    // The day of the last daily reward had begun when it was collected.
    if (data.installDays > 0) {
        // The cap keeps the multiplication below from overflowing on a huge day count. If a stored
        // date already lies past MaxTicks the cap is zero or negative; the max then keeps that
        // date and the return clamps it.
        const int64_t days = std::min<int64_t>(data.installDays, (DateTime::MaxTicks - latest) / TimeSpan::TicksPerDay);
        latest = std::max(latest, data.installDate.ticks() + days * TimeSpan::TicksPerDay);
    }
    return DateTime::FromTicks(std::min(latest, DateTime::MaxTicks));
}

int32_t RewardDay(int32_t totalInstallDays, int32_t rewardDayCount)
{
    // -1 is excluded too: INT32_MIN % -1 overflows, and every remainder by +-1 is 0 anyway.
    if (rewardDayCount == 0 || rewardDayCount == -1)
        return 0;
    // Day 9 of 7 gives 2, and day -3 gives -3, so the result can be negative.
    return totalInstallDays % rewardDayCount;
}
