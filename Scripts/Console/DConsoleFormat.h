#pragma once
// Composite formatting for the console's *Format calls: "{0}", "{1}", ... name the arguments
// by position, "{{" and "}}" are literal braces. A placeholder whose index has no argument, or
// that is not well formed, stays in the text as written: a log line never throws.

#include "engine/core/Object.h"

#include <charconv>
#include <concepts>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace dconsole_detail {

template <typename T> std::string ToText(const T& value)
{
    using V = std::remove_cvref_t<T>;
    if constexpr (std::is_same_v<V, bool>) {
        return value ? "True" : "False";
    } else if constexpr (std::is_same_v<V, char>) {
        return std::string(1, value);
    } else if constexpr (std::is_arithmetic_v<V>) {
        char buffer[64];
        auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
        return ec == std::errc() ? std::string(buffer, end) : std::string();
    } else if constexpr (std::is_enum_v<V>) {
        return ToText(static_cast<std::underlying_type_t<V>>(value));
    } else if constexpr (std::is_pointer_v<V> && std::is_same_v<std::remove_cv_t<std::remove_pointer_t<V>>, char>) {
        // A null text reads as nothing, not as a crash.
        return value ? std::string(value) : std::string();
    } else if constexpr (std::is_convertible_v<const V&, std::string_view>) {
        return std::string(std::string_view(value));
    } else if constexpr (std::is_pointer_v<V> && std::is_base_of_v<engine::Object, std::remove_cv_t<std::remove_pointer_t<V>>>) {
        return value ? value->name() : std::string("null");
    } else {
        static_assert(std::is_same_v<V, void>, "no text form for this argument");
    }
}

std::string FormatComposite(std::string_view format, const std::vector<std::string>& args);

} // namespace dconsole_detail
