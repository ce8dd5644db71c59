#pragma once
// A stand-in measurer for tests whose arithmetic wants round numbers instead of a font's
// metrics (install it with Text::SetMeasurer): every code point 0.6 em wide, lines 1.2 em high.

#include "engine/ui/TextLayout.h"

namespace engine {

class MonospaceTextMeasurer final : public TextMeasurer {
public:
    float Width(std::string_view text, const std::string&, float fontSize, bool, bool) const override
    {
        std::size_t count = 0;
        for (char c : text)
            count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
        return static_cast<float>(count) * 0.6f * fontSize;
    }
    float LineHeight(const std::string&, float fontSize, bool, bool) const override { return 1.2f * fontSize; }
};

} // namespace engine
