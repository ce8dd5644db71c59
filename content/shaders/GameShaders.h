#pragma once
// The game's shaders, registered with the engine at start-up:
//   "UI/FastBlur9"  _MainTex, _BlurSize (distance between the blur's taps in pixels, default 1)
//   "UI/Shine"      _MainTex, _ShineLocation (0..1 across the image, default 0),
//                   _ShineWidth (fraction of the image, default 0.25)
// The promo backdrop looks for the blur by name and falls back to a dark one without it; the
// glow animations sweep the shine's location.

class RCGlowAnimation;
namespace engine {
class Graphic;
}

namespace content {

inline constexpr const char* BlurShader = "UI/FastBlur9";
inline constexpr const char* ShineShader = "UI/Shine";

// Adds (or puts back) the game's shaders; after an engine reset, call it again.
void RegisterGameShaders();

// Gives the graphic a shine sweep of its own (RCGlowAnimation over "UI/Shine"), sweeping for
// `duration` seconds after a pause as long, in real time so paused screens shine too. With
// `onAtStart` it starts sweeping a second after it starts (an alert's title, which the alert
// enables while it is open); otherwise its owner turns it on. Without the shader registered the
// graphic is left as it is and null comes back.
RCGlowAnimation* AddShine(engine::Graphic* graphic, bool onAtStart = true, float duration = 1.2f, float width = 0.3f);

} // namespace content
