/*
 * Rounds first, then prints with snprintf, and last swaps the point for the culture's separator.
 */
#include "SlotUI/SlotUIText.h"

#include "Game/CurrencyCulture.h"

#include <cmath>
#include <cstdio>

std::string FixedText(double value, int decimals)
{
    if (!std::isfinite(value))
        value = 0;
    // 0.125 with 2 decimals becomes 12.5, rounds to 13 and prints as 0.13.
    const double scale = std::pow(10.0, decimals);
    // Rounded here so halves go away from zero; "+ 0.0" turns a rounded -0 into 0.
    const double rounded = std::round(value * scale) / scale + 0.0;
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, rounded);
    std::string text = buffer;
    if (const auto dot = text.find('.'); dot != std::string::npos)
        text.replace(dot, 1, CurrencyCulture::Current().decimalSeparator);
    return text;
}
