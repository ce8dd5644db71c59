/*
 * Expands numbered placeholders in one left-to-right pass over the text, so inserted arguments are
 * not scanned for placeholders of their own.
 */
#include "Console/DConsoleFormat.h"

namespace dconsole_detail {

std::string FormatComposite(std::string_view format, const std::vector<std::string>& args)
{
    std::string out;
    out.reserve(format.size());
    for (std::size_t i = 0; i < format.size(); ++i) {
        const char c = format[i];
        // Doubled braces are tested before placeholders, so "{{0}}" gives "{0}" and not the
        // argument.
        if ((c == '{' || c == '}') && i + 1 < format.size() && format[i + 1] == c) {
            out += c;
            ++i;
            continue;
        }
        if (c != '{') {
            out += c;
            continue;
        }
        // "{index}" or "{index:anything}"; the format part is not interpreted.
        const auto close = format.find('}', i);
        if (close == std::string_view::npos) {
            out.append(format.substr(i));
            break;
        }
        const std::string_view inner = format.substr(i + 1, close - i - 1);
        const std::string_view number = inner.substr(0, inner.find_first_of(":,"));
        std::size_t index = 0;
        auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), index);
        // from_chars also fails on an index too large for size_t, and the end test turns away
        // "{1x}"; both stay as written.
        if (number.empty() || ec != std::errc() || end != number.data() + number.size() || index >= args.size()) {
            out.append(format.substr(i, close - i + 1));
        } else {
            out += args[index];
        }
        i = close;
    }
    return out;
}

} // namespace dconsole_detail
