// The save file reader on arbitrary bytes: it must refuse them with NrbfError, never crash,
// hang or allocate without bound; what it accepts must write back and read again the same.

#include "Game/SaveFile.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    RCGameData record;
    try {
        record = DeserializeGameData(std::span(data, size));
    } catch (const NrbfError&) {
        return 0;
    }
    const std::vector<uint8_t> bytes = SerializeGameData(record);
    if (!(DeserializeGameData(bytes) == record))
        std::abort();
    return 0;
}
