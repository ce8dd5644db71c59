// The save's JSON form (slots-save write) from arbitrary text: it must be read or refused with
// SaveJsonError, never crash or hang; a record that is read writes back to JSON that reads
// again as the same record.

#include "Game/SaveJson.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    RCGameData record{RCGameData::Unstamped{}};
    try {
        record = GameDataFromJson(std::string_view(reinterpret_cast<const char*>(data), size));
    } catch (const SaveJsonError&) {
        return 0;
    }
    if (!(GameDataFromJson(GameDataToJson(record)) == record))
        std::abort();
    return 0;
}
