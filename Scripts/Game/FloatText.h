#pragma once
// A float as the platform's general format writes it: up to 7 significant digits, no trailing
// zeros ("0.18", "1", "0.8").

#include <cstdio>
#include <string>

inline std::string FloatText(float value)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.7g", static_cast<double>(value));
    return buffer;
}
