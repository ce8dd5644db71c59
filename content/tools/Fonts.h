#pragma once
// Where Debian keeps the fonts the art is made from. The emoji font has no Latin letters, so
// every run of text uses DejaVu.

namespace content::fonts {

inline constexpr const char* Emoji = "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf";
inline constexpr const char* Regular = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
inline constexpr const char* Bold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

} // namespace content::fonts
