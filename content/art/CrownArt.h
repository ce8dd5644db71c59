#pragma once
// The Ruby Crown machine's art, drawn in code: symbol tiles from the emoji font with their win
// animations, the expanding wild, line overlays, card faces, coins and the machine's plates
// and buttons. Everything is made once per process and kept: a second call with the same
// arguments returns the same sprite, so re-entering the machine costs nothing, and a later run
// reads the pictures back from the cache folder.

#include "Game/RCUtilities.h"
#include "Slots/RCLine.h"
#include "Slots/RCMachineTable.h"

#include "engine/core/Math.h"
#include "engine/core/Prefab.h"
#include "engine/media/Sprite.h"

#include <memory>
#include <string>

namespace content::art {

// A machine's colours and words on its tiles, title plate and backdrop. Every machine draws its
// symbols the same way; Ruby Crown's look is the default of the functions below.
struct MachineArt {
    // Keeps each machine's art apart in the caches; empty for Ruby Crown.
    std::string id;
    struct Tile {
        engine::Color top, bottom, rim, glow;
    };
    // The wild, the scatter, the high symbols (Symbol_8 and up) and the rest.
    Tile wild, scatter, high, low;
    std::string wildCaption, scatterCaption;
    // The plate above the reels: the name between two emoji, and its free-spins face.
    std::string title, titleEmoji;
    engine::Color titleTop, titleBottom, titleText, plateRim;
    // The screen behind the machine: a gradient, a light behind the reels and a faint pattern.
    engine::Color backdropTop, backdropBottom, backdropGlow;
    std::string patternEmoji;
    // The gamble's cards: the back's field, rim and emblem, and the faces' paper and court frame.
    struct Cards {
        engine::Color backTop = engine::Color::FromBytes(190, 20, 60), backBottom = engine::Color::FromBytes(100, 6, 34);
        engine::Color backRim = engine::Color::FromBytes(255, 204, 77), lattice = engine::Color(1, 0.8f, 0.5f, 1);
        std::string backEmoji = "\U0001F451";
        engine::Color paperTop = engine::Color::FromBytes(255, 255, 255), paperBottom = engine::Color::FromBytes(236, 232, 224);
        engine::Color edge = engine::Color::FromBytes(150, 140, 130);
        engine::Color courtTop = engine::Color::FromBytes(255, 240, 200), courtBottom = engine::Color::FromBytes(250, 210, 140);
    } cards;
};
const MachineArt& RubyCrownArt();
const MachineArt& LuckyFarmArt();
const MachineArt& ZombielandArt();

// A symbol's still image: its emoji on a rounded tile `size` pixels square. The wild and the
// scatter get frames of their own (Ruby Crown: gold with "WILD", ruby with "BONUS").
std::shared_ptr<engine::Sprite> SymbolSprite(const RCMachineSymbol& symbol, int size,
                                             const MachineArt& look = RubyCrownArt());
// How far a symbol stands out from its tile: the contrast ratio (1 to 21) of the emoji's mean
// luminance against the ground right around it. Every symbol is drawn to at least
// MinSymbolContrast.
inline constexpr float MinSymbolContrast = 3.0f;
float SymbolContrast(const RCMachineSymbol& symbol, int size, const MachineArt& look = RubyCrownArt());
// Its win animation: the tile pulsing with a glow and a glint passing over it, same size.
RCAnimationData SymbolWinAnimation(const RCMachineSymbol& symbol, int size, const MachineArt& look = RubyCrownArt());
// Its frames one by one (0 .. SymbolWinFrames - 1; the still image closes the animation), so
// that several threads can draw one animation.
inline constexpr int SymbolWinFrames = 10;
std::shared_ptr<engine::Sprite> SymbolWinFrame(const RCMachineSymbol& symbol, int size, int frame,
                                               const MachineArt& look = RubyCrownArt());
// The wild grown over a whole column (`width` x 3 `tileHeight`), and its looping stay frames.
RCAnimationData WildExpandAnimation(const RCMachineSymbol& wild, int width, int tileHeight,
                                    const MachineArt& look = RubyCrownArt());
RCAnimationData WildExpandStayAnimation(const RCMachineSymbol& wild, int width, int tileHeight,
                                        const MachineArt& look = RubyCrownArt());

// One colour per line number, bright enough to read over the symbols.
engine::Color LineColor(int number);
// A line's overlay for a reel window of `width` x `height` pixels: a bright stroke with a dark
// rim through the centres of its cells, reaching both sides of the window.
std::shared_ptr<engine::Sprite> LineSprite(const RCLine& line, int width, int height);

// Card art by the gamble's indices: rank 0 (two) .. 12 (ace), suit 0 clubs, 1 diamonds,
// 2 hearts, 3 spades; in the machine's own card look.
std::shared_ptr<engine::Sprite> CardFace(int rank, int suit, int width, int height, const MachineArt& look = RubyCrownArt());
std::shared_ptr<engine::Sprite> CardBack(int width, int height, const MachineArt& look = RubyCrownArt());
std::string CardName(int rank, int suit);

std::shared_ptr<engine::Sprite> Coin(int size);
// A burst of coins that rises and falls, for wins and the bank.
engine::Prefab CoinParticle();
// A star burst for the experience bar.
engine::Prefab StarParticle();
// Coins thrown up from below and raining down, until stopped (then it removes itself).
engine::Prefab CoinShower();

// The spin button in its two looks: a green "SPIN" and an orange "AUTO" with a stop sign.
std::shared_ptr<engine::Sprite> SpinButton(bool autoSpin, int width, int height);
// A soft vertical light band, the glint that travels over a decorative block.
std::shared_ptr<engine::Sprite> Glint(int width, int height);
// The plate above the reels: the machine's name, or "FREE SPINS" while they run.
std::shared_ptr<engine::Sprite> TitlePlate(bool freeGames, int width, int height, const MachineArt& look = RubyCrownArt());
// A diagonal pattern of the machine's emoji (small crowns on deep red), behind the whole machine.
std::shared_ptr<engine::Sprite> Backdrop(int width, int height, const MachineArt& look = RubyCrownArt());
// The emoji on its own, `size` pixels square (icons).
std::shared_ptr<engine::Sprite> Icon(const std::string& emoji, int size);

} // namespace content::art
