// config.txt from arbitrary text: every line is applied or warned about, never a crash or hang,
// and applying the same text twice gives the same settings.

#include "Game/Config.h"

#include "engine/core/Log.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    engine::Log::SetEcho(false);
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    Config::ResetDefaults();
    const int applied = Config::ApplySettings(text, "fuzz.txt");
    const std::string link = Config::StoreLink();
    if (Config::ApplySettings(text, "fuzz.txt") != applied || Config::StoreLink() != link)
        std::abort();
    return 0;
}
