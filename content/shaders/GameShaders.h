#pragma once
// The game's shaders, registered with the engine at start-up:
//   "UI/FastBlur9"  _MainTex, _BlurSize (distance between the blur's taps in pixels, default 1)
//   "UI/Shine"      _MainTex, _ShineLocation (0..1 across the image, default 0),
//                   _ShineWidth (fraction of the image, default 0.25)
// The promo backdrop looks for the blur by name and falls back to a dark one without it; the
// glow animations sweep the shine's location.

namespace content {

inline constexpr const char* BlurShader = "UI/FastBlur9";
inline constexpr const char* ShineShader = "UI/Shine";

// Adds (or puts back) the game's shaders; after an engine reset, call it again.
void RegisterGameShaders();

} // namespace content
