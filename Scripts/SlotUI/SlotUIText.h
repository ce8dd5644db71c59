#pragma once
// Fixed-point number texts of the slot screen ("0.00", "F1"), with the current culture's
// decimal separator and no grouping.

#include <string>

// `value` with `decimals` places, halves away from zero; "0" for values that are not numbers.
std::string FixedText(double value, int decimals);
