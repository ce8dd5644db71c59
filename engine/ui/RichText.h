#pragma once
// Rich-text markup of labels, parsed into styled runs:
//
//   <b>…</b>  <i>…</i>                bold, italic
//   <color=red>…</color>              a named colour (see ParseColor), or <color=#rrggbb>,
//   <color=#rrggbbaa>…</color>        <color="#…"> with quotes; the label's alpha still applies
//   <size=40>…</size>                 font size in canvas units
//   <sprite=0>  <sprite name="coin">  an inline sprite of the label's sprite set
//
// Tag names ignore case. Tags nest; a closing tag ends the latest open tag of its kind, and
// tags left open run to the end. Anything else in angle brackets (unknown tags, bad values,
// closing tags with nothing open, a '<' without '>') is shown as plain text.

#include "engine/core/Math.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct TextRun {
    std::string text; // UTF-8, may hold line feeds; empty for a sprite
    Color color;
    float fontSize = 14;
    bool bold = false;
    bool italic = false;
    int spriteIndex = -1;   // `<sprite=N>`
    std::string spriteName; // `<sprite name="…">`

    bool isSprite() const { return spriteIndex >= 0 || !spriteName.empty(); }
    // Colour, size, bold and italic all alike.
    bool SameStyle(const TextRun& other) const
    {
        return color == other.color && fontSize == other.fontSize && bold == other.bold && italic == other.italic;
    }
    bool operator==(const TextRun&) const = default;
};

struct TextStyleDefaults {
    Color color = Color::white();
    float fontSize = 14;
    bool bold = false;
    bool italic = false;
};

// Runs in reading order; adjacent text of one style is one run. Sprites take white at the
// label's alpha. Without `richText` the whole text is one plain run.
std::vector<TextRun> ParseRichText(std::string_view text, const TextStyleDefaults& defaults, bool richText = true);

// "#rrggbb", "#rrggbbaa" or a name: red, green, blue, white, black, yellow, cyan, aqua,
// magenta, fuchsia, grey, gray, orange, purple, brown, darkblue, lightblue, lime, maroon, navy,
// olive, silver, teal. Null when it is none of these.
std::optional<Color> ParseColor(std::string_view value);

} // namespace engine
