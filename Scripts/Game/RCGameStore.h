#pragma once
// The coin store. Only its opening is here so far: the machine screens open it when the player
// asks for coins or runs short of them. The catalogue and the purchases come with the store
// itself; until then a scene without a store simply has none to open.

#include "engine/core/Component.h"

class RCGameStore : public engine::Behaviour {
public:
    // Opens the store.
    virtual void Appear() { }
};
