// sandbox.json from arbitrary text: each sandbox's section comes out as an object (the defaults
// when the file or the section is bad), never a crash, a hang or a stack overflow when the
// section is copied.

#include "sdk/SandboxSettings.h"

#include "engine/core/Log.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    engine::Log::SetEcho(false);
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    for (const char* name : {"purchasing", "ads", "consent"}) {
        const nlohmann::json section = sdk::SandboxSettings::SectionOf(text, name, "fuzz.json");
        const nlohmann::json copy = section;
        if (!copy.is_object() || copy != section)
            std::abort();
    }
    return 0;
}
