/*
 * Works out the device and system names on first request and keeps them in one shared state until
 * a reset. The device name comes from the firmware table, with uname as the fallback; the system
 * name joins uname with the distribution's name.
 */
#include "engine/device/SystemInfo.h"

#include "engine/core/Engine.h"

#include <fstream>
#include <optional>

#include <sys/utsname.h>

namespace engine {

namespace {

// An empty optional means not looked up yet, which differs from a stored empty string: that counts
// as an answer and is returned.
struct SystemInfoState {
    std::optional<std::string> deviceModel;
    std::optional<std::string> operatingSystem;
};

SystemInfoState& State()
{
    static SystemInfoState state;
    return state;
}

std::string Trim(std::string text)
{
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

std::string FirstLine(const char* path)
{
    std::ifstream in(path);
    std::string line;
    // A file that cannot be opened leaves the line empty, which the caller treats as a
    // placeholder.
    std::getline(in, line);
    return Trim(line);
}

// Firmware placeholders that name no device.
bool IsPlaceholder(const std::string& name)
{
    return name.empty() || name == "To be filled by O.E.M." || name == "System Product Name" || name == "Default string";
}

std::string DistributionName()
{
    std::ifstream in("/etc/os-release");
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("PRETTY_NAME=", 0) != 0)
            continue;
        // The prefix PRETTY_NAME= is 12 characters long, so the value starts there.
        std::string value = Trim(line.substr(12));
        // Quotes go only as a matching pair; the size test keeps a lone quote character from
        // counting as both ends.
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
            value = value.substr(1, value.size() - 2);
        return value;
    }
    return {};
}

} // namespace

const std::string& SystemInfo::deviceModel()
{
    // The returned reference points into this cache, so copy the text if it must outlive a Reset.
    auto& model = State().deviceModel;
    if (!model) {
        std::string name = FirstLine("/sys/devices/virtual/dmi/id/product_name");
        if (IsPlaceholder(name)) {
            utsname info {};
            name = uname(&info) == 0 ? std::string(info.sysname) + " " + info.machine : "Unknown";
        }
        model = std::move(name);
    }
    return *model;
}

// Set before the first read, this skips the firmware lookup altogether.
void SystemInfo::deviceModel(std::string model) { State().deviceModel = std::move(model); }

const std::string& SystemInfo::operatingSystem()
{
    auto& os = State().operatingSystem;
    if (!os) {
        utsname info {};
        std::string text = uname(&info) == 0 ? std::string(info.sysname) + " " + info.release : "Unknown";
        if (const std::string distribution = DistributionName(); !distribution.empty())
            text += " " + distribution;
        os = std::move(text);
    }
    return *os;
}

void SystemInfo::Reset() { State() = SystemInfoState{}; }
[[maybe_unused]] const bool systemInfoResets = Engine::JoinReset([] { SystemInfo::Reset(); });

} // namespace engine
