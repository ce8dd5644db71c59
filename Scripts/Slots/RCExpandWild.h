#pragma once
// The expanding-wild step: while the reel set's free games have the expanding wild, the highest
// wild of each column moves to the top row and grows over its column before the grid is
// evaluated; every cell it covers then counts as a wild.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <functional>
#include <vector>

class RCReels;
class RCSymbol;

class RCExpandWild : public engine::Behaviour {
public:
    // Swaps move at this many world units per second; a world unit is 100 UI pixels, the
    // pixels per unit of the art, so two tiles of 180 pixels take 0.36 s.
    static constexpr float SwapSpeed = 10;
    static constexpr float PixelsPerUnit = 100;

    // Runs `callback` once the grid is ready: at once without the switch or without wilds.
    void CheckExpandWild(std::function<void()> callback);
    // The highest wild of each column, left to right.
    std::vector<RCSymbol*> GetWilds() const;
    // Brings a wild to the top row; returns the seconds it takes.
    float SwapMove(RCSymbol* symbol);
    // Exchanges two views of a column; returns the seconds the move takes.
    float SwapSymbols(RCSymbol* s1, RCSymbol* s2, float speed);
    void ExpandWild(RCSymbol* symbol);
    void SetReelsWild(RCSymbol* symbol);

protected:
    void Awake() override;

private:
    engine::Ref<RCReels> _reels;
};
