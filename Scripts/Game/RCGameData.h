#pragma once
// The persistent player record and its timers map, exactly as the save file holds them.

#include "Game/DateTime.h"
#include "Game/RCTime.h"

#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// The persisted form of one countdown timer.
struct RCTimerData {
    DateTime startDate;
    TimeSpan time;
    std::string key;

    bool operator==(const RCTimerData&) const = default;
};

// Timers by key, kept the way a .NET Dictionary keeps them so that the file comes out as .NET
// writes it: entries sit in slots, a removed entry frees its slot and the next addition reuses
// the most recently freed one (so enumeration is insertion order until something is removed);
// `version` counts every addition and removal; `hashSize` is the bucket count, 0 until the first
// addition, then the primes 3, 7, 17, 37, 89, ... as the slots fill up.
class RCTimerMap {
public:
    struct Entry {
        std::string key;
        RCTimerData value;
    };

private:
    struct Slot {
        Entry entry;
        bool live = false;
        int32_t nextFree = -1;
    };

public:
    class const_iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = Entry;
        using difference_type = std::ptrdiff_t;
        using pointer = const Entry*;
        using reference = const Entry&;

        const_iterator() = default;
        reference operator*() const { return (*_slots)[_index].entry; }
        pointer operator->() const { return &(*_slots)[_index].entry; }
        const_iterator& operator++()
        {
            ++_index;
            SkipFree();
            return *this;
        }
        const_iterator operator++(int)
        {
            auto copy = *this;
            ++*this;
            return copy;
        }
        bool operator==(const const_iterator& other) const { return _index == other._index; }

    private:
        friend class RCTimerMap;
        const_iterator(const std::vector<Slot>* slots, size_t index) : _slots(slots), _index(index) { SkipFree(); }
        void SkipFree()
        {
            while (_index < _slots->size() && !(*_slots)[_index].live)
                ++_index;
        }

        const std::vector<Slot>* _slots = nullptr;
        size_t _index = 0;
    };

    // False (and no change) when the key is already present.
    bool Add(std::string key, RCTimerData value);
    // False when the key is not present.
    bool Remove(std::string_view key);
    const RCTimerData* Find(std::string_view key) const;
    RCTimerData* Find(std::string_view key);
    bool Contains(std::string_view key) const { return Find(key) != nullptr; }

    size_t size() const { return _slots.size() - _freeCount; }
    bool empty() const { return size() == 0; }
    const_iterator begin() const { return const_iterator(&_slots, 0); }
    const_iterator end() const { return const_iterator(&_slots, _slots.size()); }

    int32_t version() const { return _version; }
    int32_t hashSize() const { return _hashSize; }
    // A loader restores the counters read from a file after adding the entries. Like .NET, a
    // bucket count too small for the entries grows as if they had been added to it.
    void RestoreCounters(int32_t version, int32_t hashSize);

    // Equal entries in equal order with equal counters.
    bool operator==(const RCTimerMap& other) const;

    // .NET's HashHelpers: the smallest bucket-count prime >= min, and the next size up.
    static int32_t GetPrime(int32_t min);
    static int32_t ExpandPrime(int32_t oldSize);

private:
    std::vector<Slot> _slots;
    std::unordered_map<std::string, size_t> _index;
    int32_t _freeList = -1;
    size_t _freeCount = 0;
    int32_t _version = 0;
    int32_t _hashSize = 0;
};

// The player record; member order is the order of the members in the save file.
struct RCGameData {
    // A new record, stamped with the install moment now.
    RCGameData() = default;
    // A record whose every member a reader is about to fill: the install date is left at its
    // zero value, so reading (on the save writer's thread too) never asks the game clock.
    struct Unstamped { };
    explicit RCGameData(Unstamped) : installDate() { }

    bool sound = true;
    bool music = true;
    float highscore = 0;
    uint32_t playcount = 0;
    bool ads = true;
    float coins = 2500;
    DateTime installDate = RCTime::Now();
    RCTimerMap timers;
    float xp = 0;
    int32_t level = 1;
    int32_t installDays = -1;
    std::string selectedTheme;
    int32_t zombielandBetStep = 1;
    int32_t luckyFarmBetStep = 1;
    int32_t rubyCrownBetStep = 1;
    float volume = 1.0f;

    // Bitwise for the floats, so NaN equals the same NaN.
    bool operator==(const RCGameData& other) const;
};

// Whole 24-hour periods from `installDate` to `now`, truncated toward zero: negative when the
// clock is set before the install moment; clamped to the int32 range.
int32_t TotalInstallDays(const RCGameData& data, DateTime now);
// The latest moment the record shows the game has seen: its install moment, the starts of its
// timers, the day of its last daily reward.
DateTime LatestDate(const RCGameData& data);
// `totalInstallDays` mod `rewardDayCount`, the remainder taking the sign of the days; 0 when the
// count is 0 (there is no sensible day position on an empty wheel).
int32_t RewardDay(int32_t totalInstallDays, int32_t rewardDayCount);
