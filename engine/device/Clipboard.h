#pragma once
// The system clipboard's text. A drawing backend installs the real clipboard; without one
// (headless runs) the text is kept in memory. Main thread only.

#include <functional>
#include <string>
#include <string_view>

namespace engine {

class Clipboard final {
public:
    Clipboard() = delete;

    struct Hook {
        std::function<bool(const std::string&)> set; // true when the text was taken
        std::function<std::string()> get;
    };

    // True when the clipboard took the text.
    static bool SetText(std::string_view text);
    static std::string GetText();

    // Installed by a backend; an empty hook returns to the in-memory clipboard.
    static void SetHook(Hook hook);
};

} // namespace engine
