/*
 * Checks the mill section from the outside in and throws at the first problem, so a caller gets a
 * complete table or none. The segments are read before the arrows because the number of arrows
 * allowed depends on how many segments there are.
 */
#include "Bonus/RCLFBGMillTable.h"

#include <cstdint>
#include <string>

namespace {

[[noreturn]] void Fail(std::string_view file, const std::string& field, const std::string& problem)
{
    throw RCMachineTableError(std::string(file) + ": " + field + ": " + problem);
}

} // namespace

RCLFBGMillTable ReadMillTable(const nlohmann::json& document, std::string_view fileName)
{
    auto mill = document.is_object() ? document.find("mill") : document.end();
    if (!document.is_object() || mill == document.end())
        Fail(fileName, "(file)", "missing \"mill\"");
    if (!mill->is_object())
        Fail(fileName, "mill", "expected an object");

    RCLFBGMillTable table;
    auto segments = mill->find("segments");
    if (segments == mill->end())
        Fail(fileName, "mill", "missing \"segments\"");
    if (!segments->is_array())
        Fail(fileName, "mill.segments", "expected an array");
    // RandomAngle has nothing to choose from on an empty ring and throws, so such a table is
    // refused at load.
    if (segments->empty())
        Fail(fileName, "mill.segments", "a mill needs at least one segment");
    for (std::size_t i = 0; i < segments->size(); ++i) {
        const std::string field = "mill.segments[" + std::to_string(i) + "]";
        const auto& value = (*segments)[i];
        if (!value.is_string())
            Fail(fileName, field, "expected a reward type name");
        // The match is exact, including upper and lower case.
        const auto type = ParseMillRewardType(value.get<std::string>());
        if (!type)
            Fail(fileName, field, "unknown reward type " + value.dump());
        table.segments.push_back(*type);
    }

    auto arrows = mill->find("arrows");
    if (arrows == mill->end())
        Fail(fileName, "mill", "missing \"arrows\"");
    // A number written as 4.0 is a float to the JSON library and is refused here.
    if (!arrows->is_number_integer())
        Fail(fileName, "mill.arrows", "expected a whole number");
    // Non-negative numbers are read as unsigned, negative ones as signed.
    const bool inRange = arrows->is_number_unsigned()
                             ? arrows->get<std::uint64_t>() >= 1 && arrows->get<std::uint64_t>() <= RCLFBGMillTable::MaxArrows
                             : arrows->get<std::int64_t>() >= 1 && arrows->get<std::int64_t>() <= RCLFBGMillTable::MaxArrows;
    if (!inRange)
        Fail(fileName, "mill.arrows",
             arrows->dump() + " arrows; a mill shows 1 to " + std::to_string(RCLFBGMillTable::MaxArrows));
    // Converted only after the range check, so a huge unsigned number cannot wrap into one that
    // looks valid.
    const auto count = arrows->get<long long>();
    const auto segmentCount = static_cast<long long>(table.segments.size());
    // The last arrow stands 3 x (count - 1) segments past the first. Four arrows on nine segments
    // give 9 >= 9 and fail, since the fourth would wrap onto the first one's segment; the message
    // then offers (9 - 1) / 3 + 1 = 3.
    if (3 * (count - 1) >= segmentCount)
        Fail(fileName, "mill.arrows",
             std::to_string(count) + " arrows three segments apart do not fit " + std::to_string(segmentCount) +
                 " segments; at most " + std::to_string((segmentCount - 1) / 3 + 1) + " do");
    table.arrows = static_cast<int>(count);
    return table;
}
