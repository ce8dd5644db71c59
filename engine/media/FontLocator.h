#pragma once
// Where the fonts are: DejaVu Sans for letters (a face per style) and Noto Color Emoji for the
// emoji it lacks. The engine's text and the content tools' baked art both open them from here.

#include <string>

namespace engine {

enum class FontFace { Regular, Bold, Italic, BoldItalic, Emoji };

class FontLocator {
public:
    // The file of a face: the first of the usual font folders that has it, else the Debian
    // path (so that a message about the missing file names where it was expected).
    static const std::string& Path(FontFace face);
    static const std::string& Path(bool bold, bool italic);
    // The one size Noto Color Emoji has bitmaps for.
    static constexpr int EmojiStrike = 109;
};

} // namespace engine
