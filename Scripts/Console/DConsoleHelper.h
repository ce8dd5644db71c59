#pragma once
// Console shortcuts for callers with a debug flag of their own: they log only when it is set.

#include <string_view>

class DConsoleHelper final {
public:
    DConsoleHelper() = delete;

    static void LogDebug(std::string_view message, bool debugMode);
    static void LogWarningDebug(std::string_view message, bool debugMode);
    static void LogErrorDebug(std::string_view message, bool debugMode);
};
