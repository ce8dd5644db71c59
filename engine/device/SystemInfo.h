#pragma once
// What the game may ask about the machine it runs on. Read once, then cached.

#include <string>

namespace engine {

class SystemInfo final {
public:
    SystemInfo() = delete;

    // The maker's product name from the firmware tables, or the kernel and machine type
    // ("Linux x86_64") where there are none. Settable so tests can pose as another device.
    static const std::string& deviceModel();
    static void deviceModel(std::string model);
    // Kernel name and release, followed by the distribution's name when known:
    // "Linux 6.1.0-13-amd64 Debian GNU/Linux 12 (bookworm)".
    static const std::string& operatingSystem();

    // Forgets the cached values and the override.
    static void Reset();
};

} // namespace engine
