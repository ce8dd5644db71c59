#pragma once
// The bar shown during free games: spins left and the total won so far. The theme panels add
// a multiplier (applied to each win from 2 on) and the total bet.

#include "Game/Coins.h"

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <cstdint>

namespace engine {
class GameObject;
class Text;
} // namespace engine

class RCFreeGamePanel : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> freeSpinObject;
    engine::Ref<engine::Text> freeSpinsLabel;
    engine::Ref<engine::Text> winLabel;

    bool freeSpinEnable() const { return _freeSpinEnable; }
    void freeSpinEnable(bool value);
    std::int32_t freeSpins() const { return _freeSpins; }
    void freeSpins(std::int32_t value);
    Coins win() const { return _win; }
    void win(Coins value);

    virtual void SetWin(Coins value);

protected:
    bool _freeSpinEnable = false;
    std::int32_t _freeSpins = 0;
    Coins _win = 0;
};

class RCZLFreeGamePanel : public RCFreeGamePanel {
public:
    engine::Ref<engine::GameObject> multiplierObject;
    engine::Ref<engine::Text> multiplierLabel;

    bool multiplierEnable() const { return _multiplierEnable; }
    void multiplierEnable(bool value);
    std::int32_t multiplier() const { return _multiplier; }
    // Shown as "X3".
    void multiplier(std::int32_t value);

    void SetWin(Coins value) override;

protected:
    bool _multiplierEnable = false;
    std::int32_t _multiplier = 0;
};

class RCLFFreeGamePanel : public RCZLFreeGamePanel {
public:
    engine::Ref<engine::Text> totalBetLabel;

    std::int32_t totalBet() const { return _totalBet; }
    void totalBet(std::int32_t value);

protected:
    std::int32_t _totalBet = 0;
};

class RCRCFreeGamePanel : public RCLFFreeGamePanel { };
