/*
 * Builds named player records in memory and turns a record into text that can be compared line by
 * line with the text printed by the .NET program. A test takes a name from Names, passes it to
 * Build and gives the result, or a record read back from a file, to Dump. Numbers with a special
 * bit pattern and strings are printed as hex, so two dumps are equal only if those values match
 * bit for bit.
 */
#pragma once
// Player records shared by the save tests, built exactly like the cases of the .NET interop
// program (interop/SaveInterop.cs), and the dump format both sides print.

#include "Game/RCGameData.h"

#include <cstdio>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace savecases {

constexpr int64_t Day = TimeSpan::TicksPerDay;
// A fixed tick count instead of the current time, so each run builds the same records.
constexpr int64_t Install = 638'400'000'000'000'000;

inline RCGameData Fresh()
{
    RCGameData data;
    data.installDate = DateTime::FromTicks(Install, 2);
    return data;
}

// The key is stored twice, as the map key and inside the record, so timers added here are dumped
// with shared=1. Both times are in ticks of 100 nanoseconds.
inline void AddTimer(RCGameData& data, const std::string& key, int64_t start, int64_t time)
{
    data.timers.Add(key, RCTimerData{DateTime::FromTicks(start, 2), TimeSpan(time), key});
}

// Copies the bits unchanged, which allows a particular NaN or a tiny denormal number that would be
// awkward to write as a literal.
inline float FromBits(uint32_t bits)
{
    float value;
    std::memcpy(&value, &bits, 4);
    return value;
}

// The cases both sides build; "tail" and "nulls" exist on the .NET side only.
inline const std::vector<std::string>& Names()
{
    static const std::vector<std::string> names = {"new",   "one",      "several", "addremove", "churn",
                                                   "unicode", "extremes", "kind3",   "floats"};
    return names;
}

// Each case changes only what it is about and keeps the rest of the fresh record. "new" has no
// branch and stays fresh, and so does an unknown name, without an error.
inline RCGameData Build(std::string_view name)
{
    RCGameData data = Fresh();
    if (name == "one") {
        data.coins = 12345.5f;
        data.selectedTheme = "CrownSlots";
        AddTimer(data, "wheel", Install + Day, Day);
    } else if (name == "several") {
        AddTimer(data, "wheel", Install + 3 * Day, Day);
        // 18'000'000'000 ticks are 1800 seconds, or 30 minutes.
        AddTimer(data, "present", Install + 3 * Day + 1234567, 18'000'000'000);
        AddTimer(data, "bonus", Install, 1);
        AddTimer(data, "extra", Install + 7, 0);
    } else if (name == "addremove") {
        AddTimer(data, "wheel", Install, Day);
        // The map is empty again but has been used. Dump prints its version and hash size, so this
        // case can differ from "new" although neither has a timer.
        data.timers.Remove("wheel");
    } else if (name == "churn") {
        AddTimer(data, "a", Install + 1, 10);
        AddTimer(data, "b", Install + 2, 20);
        AddTimer(data, "c", Install + 3, 30);
        // Two removals followed by three additions test how freed places are used again. A .NET
        // Dictionary fills the place freed last first, so d goes where b was and e where a was,
        // and the order of the entries is no longer the order in which they were added.
        data.timers.Remove("a");
        data.timers.Remove("b");
        AddTimer(data, "d", Install + 4, 40);
        AddTimer(data, "e", Install + 5, 50);
        AddTimer(data, "f", Install + 6, 60);
    } else if (name == "unicode") {
        // The theme mixes characters that take one, two, three and four bytes in UTF-8. The last
        // one also needs two UTF-16 units on the .NET side.
        data.selectedTheme = "Zombieland \u00c6r\u00f8 \u65e5\u672c \U0001F3B0";
        AddTimer(data, "pr\u00e9sent \u2603", Install, Day);
    } else if (name == "extremes") {
        data.highscore = FromBits(0xFFC00000); // .NET's float.NaN
        data.coins = std::numeric_limits<float>::infinity();
        data.xp = -std::numeric_limits<float>::infinity();
        // The smallest positive float, which would turn into 0 if denormal numbers were flushed on
        // the way.
        data.volume = FromBits(1);
        data.playcount = UINT32_MAX;
        data.level = INT32_MIN;
        data.installDays = INT32_MAX;
        data.zombielandBetStep = 0;
        data.luckyFarmBetStep = -1;
        data.rubyCrownBetStep = INT32_MAX;
        data.sound = data.music = data.ads = false;
        data.installDate = DateTime::FromTicks(DateTime::MaxTicks, 2);
        AddTimer(data, "min", 0, INT64_MIN);
        AddTimer(data, "max", DateTime::MaxTicks, INT64_MAX);
        AddTimer(data, "x", Install, -1);
    } else if (name == "kind3") {
        data.installDate = DateTime::FromTicks(Install + 5, 3);
        AddTimer(data, "wheel", Install + 9, Day);
        // AddTimer makes its dates with 2 as the second argument, so the start date is replaced
        // afterwards to carry the 3.
        data.timers.Find("wheel")->startDate = DateTime::FromTicks(Install + 9, 3);
    } else if (name == "floats") {
        // Negative zero compares equal to 0, so only the bit pattern in the dump shows whether the
        // sign was kept.
        data.coins = -0.0f;
        data.highscore = std::numeric_limits<float>::max();
        data.xp = FromBits(3);
        data.volume = 0.1f;
    }
    return data;
}

// Prints the bits and not the number, since NaN is not equal to itself and decimal text could hide
// a difference in the last bit.
inline std::string Bits(float value)
{
    uint32_t bits;
    std::memcpy(&bits, &value, 4);
    char text[16];
    std::snprintf(text, sizeof text, "0x%08x", bits);
    return text;
}

// Uses the whole raw value and not just the ticks, so that dates with equal ticks but a different
// second argument can be told apart.
inline std::string Raw(DateTime date)
{
    char text[24];
    std::snprintf(text, sizeof text, "0x%016llx", static_cast<unsigned long long>(date.raw()));
    return text;
}

inline std::string Hex(const std::string& text)
{
    std::string out = "'";
    char byte[3];
    // Read as unsigned char, because a negative char would be widened and print as ffffffc3
    // instead of c3. The quotes keep an empty string visible as ''.
    for (unsigned char c : text) {
        std::snprintf(byte, sizeof byte, "%02x", c);
        out += byte;
    }
    return out + "'";
}

// The same text SaveInterop.cs prints. `shared` says our writer shares the key string, which it
// does whenever the timer's key equals its map key.
inline std::string Dump(const RCGameData& data)
{
    std::string out;
    auto line = [&](const char* name, const std::string& value) { out += std::string(name) + "=" + value + "\n"; };
    line("sound", data.sound ? "1" : "0");
    line("music", data.music ? "1" : "0");
    line("highscore", Bits(data.highscore));
    line("playcount", std::to_string(data.playcount));
    line("ads", data.ads ? "1" : "0");
    line("coins", Bits(data.coins));
    line("installDate", Raw(data.installDate));
    // Version and hash size describe the map's inner state, so two maps with equal entries but a
    // different history can give different dumps.
    line("timers.version", std::to_string(data.timers.version()));
    line("timers.hashSize", std::to_string(data.timers.hashSize()));
    // Timers are printed in the map's own order and are not sorted, so a change of order between
    // the two sides shows up as a difference.
    for (const RCTimerMap::Entry& entry : data.timers) {
        out += "timer " + Hex(entry.key) + " startDate=" + Raw(entry.value.startDate) +
               " time=" + std::to_string(entry.value.time.ticks()) + " key=" + Hex(entry.value.key) +
               " shared=" + (entry.key == entry.value.key ? "1" : "0") + "\n";
    }
    line("xp", Bits(data.xp));
    line("level", std::to_string(data.level));
    line("installDays", std::to_string(data.installDays));
    line("selectedTheme", Hex(data.selectedTheme));
    line("zombielandBetStep", std::to_string(data.zombielandBetStep));
    line("luckyFarmBetStep", std::to_string(data.luckyFarmBetStep));
    line("rubyCrownBetStep", std::to_string(data.rubyCrownBetStep));
    line("volume", Bits(data.volume));
    return out;
}

} // namespace savecases
