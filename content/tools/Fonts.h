#pragma once
// The fonts the art is made from, found where the engine finds them (engine/media/FontLocator.h).
// The emoji font has no Latin letters, so every run of text uses DejaVu.

#include "engine/media/FontLocator.h"

#include <string>

namespace content::fonts {

inline const std::string& Emoji = engine::FontLocator::Path(engine::FontFace::Emoji);
inline const std::string& Regular = engine::FontLocator::Path(engine::FontFace::Regular);
inline const std::string& Bold = engine::FontLocator::Path(engine::FontFace::Bold);

} // namespace content::fonts
