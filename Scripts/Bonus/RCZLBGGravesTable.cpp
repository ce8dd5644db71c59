/*
 * Turns the nested JSON lists of graves, hands and labels into vectors of reward types. Each level
 * is checked before its entries are read, and the field path grows with the nesting so that an
 * error names the exact entry. The first problem throws, so a caller never receives a partly read
 * table.
 */
#include "Bonus/RCZLBGGravesTable.h"

#include <string>

namespace {

using Json = nlohmann::json;

// Nests by repeated use: Index("graves[1]", 0) gives "graves[1][0]".
std::string Index(const std::string& field, std::size_t i) { return field + "[" + std::to_string(i) + "]"; }

[[noreturn]] void Fail(const std::string& file, const std::string& field, const std::string& problem)
{
    throw RCMachineTableError(file + ": " + field + ": " + problem);
}

} // namespace

RCZLBGGravesTable ParseGravesTable(const nlohmann::json& document, std::string_view fileName)
{
    const std::string file(fileName);
    auto fail = [&file](const std::string& field, const std::string& problem) { Fail(file, field, problem); };
    // Each level is a list of at least one entry.
    auto list = [&fail](const Json& value, const std::string& field, const char* what) -> const Json& {
        // The type is tested before emptiness, so a wrong type gets its own message. The result
        // refers into the document and copies nothing.
        if (!value.is_array())
            fail(field, std::string("expected a list of ") + what);
        if (value.empty())
            fail(field, std::string("an empty list: it needs at least one of its ") + what);
        return value;
    };

    // The key must be known to exist before the lookup below, because operator[] on a const JSON
    // object does not handle a missing key.
    if (!document.is_object() || !document.contains("graves"))
        Fail(file, "(file)", "missing \"graves\"");
    RCZLBGGravesTable graves;
    const Json& gravesJson = list(document["graves"], "graves", "graves");
    for (std::size_t g = 0; g < gravesJson.size(); ++g) {
        const std::string graveField = Index("graves", g);
        const Json& handsJson = list(gravesJson[g], graveField, "zombie hands");
        // The reference stays valid while this grave is filled, since graves grows again only on
        // the next pass.
        RCZLBGGraveHands& hands = graves.emplace_back();
        for (std::size_t h = 0; h < handsJson.size(); ++h) {
            const std::string handField = Index(graveField, h);
            const Json& labelsJson = list(handsJson[h], handField, "reward labels");
            RCZLBGHandRewards& labels = hands.emplace_back();
            for (std::size_t r = 0; r < labelsJson.size(); ++r) {
                const std::string labelField = Index(handField, r);
                const Json& name = labelsJson[r];
                if (!name.is_string())
                    Fail(file, labelField, "expected a reward type name");
                const auto type = ParseGraveRewardType(name.get<std::string>());
                if (!type)
                    Fail(file, labelField, "unknown reward type " + name.dump());
                // Duplicates are kept because they carry the odds: two Coins_500 and one
                // FreeSpins_3 make Coins_500 two entries out of three.
                labels.push_back(*type);
            }
        }
    }
    return graves;
}
