#pragma once
// The Zombieland graves bonus drawn in code: a night graveyard behind the panel, headstones on
// their mounds, the open grave shown once one is picked, zombie hands rising out of it frame by
// frame, and the plates the hands hold up. Made once per process and kept, in memory and in the
// cache folder for later runs.

#include "Game/RCUtilities.h"

#include "engine/core/Prefab.h"
#include "engine/media/Sprite.h"
#include "engine/media/Texture.h"

#include <memory>
#include <string>
#include <vector>

namespace content::art {

// Night sky with a moon, a far row of graves and ground mist.
std::shared_ptr<engine::Sprite> GraveyardBackdrop(int width, int height);
// A closed grave, `width` x `height`: a headstone (one of a few shapes, by `variant` modulo
// HeadstoneShapes) behind its mound of earth.
inline constexpr int HeadstoneShapes = 3;
std::shared_ptr<engine::Sprite> Headstone(int variant, int width, int height);
// The same grave dug open: a dark hole in the mound with the earth heaped at its sides. Drawn
// over the closed grave, the same size.
std::shared_ptr<engine::Sprite> OpenGrave(int width, int height);
// A rotting hand (`emoji` tinted grave-green, on a ragged sleeve) rising from below the
// frame's bottom edge until it stands whole: `frames` frames over `seconds`.
RCAnimationData ZombieHandRise(const std::string& emoji, int width, int height, int frames, float seconds);

// The wisps a Zombieland symbol gives off on a win, one texture per line number 1..`lines`,
// each in that line's colour, `size` pixels square: the symbols' paylineFrameTextures.
std::vector<std::shared_ptr<engine::Texture>> SpiritFrames(int lines, int size);
// The win effect of the Zombieland symbols: pale wisps drifting up from the symbol, drawn
// with the texture "_MainTex" of their own material (the line's frame once the symbol sets it).
engine::Prefab SpiritEffect();

// The height of the hole's centre line above the bottom of a grave `height` high: a hand
// standing there comes out of the hole.
float GraveHoleHeight(float height);

} // namespace content::art
