/*
 * Turns positions in JSON text into readable error messages, and builds a whole tree by feeding
 * the reader's checked events to nlohmann's tree builder.
 */
#include "engine/core/JsonReader.h"

namespace engine {

std::string JsonReader::Place(const char* at) const
{
    std::size_t line = 1, column = 1;
    // Columns count bytes, so a two-byte UTF-8 character advances by two; a newline itself still
    // belongs to its line.
    for (const char* p = _text.data(); p < at && p < _text.data() + _text.size(); ++p) {
        if (*p == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

void JsonReader::Fail(const std::string& reason) const
{
    throw JsonError("invalid JSON at " + Place(_lastRead) + ": " + reason);
}

nlohmann::json ParseJson(std::string_view text)
{
    nlohmann::json result;
    nlohmann::detail::json_sax_dom_parser<nlohmann::json> tree(result, true);
    JsonReader(text).Parse(tree);
    return result;
}

} // namespace engine
