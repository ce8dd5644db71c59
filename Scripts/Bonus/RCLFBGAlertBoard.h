#pragma once
// The board of the bonus win alerts: the free-game multiplier ("X3"), the free spins won and the
// expanding-wild icon, each shown only when it has something to say.
//
// Scene data: multiplierObject, multiplierLabel, freeSpinsObject, freeSpinsLabel,
// expandWildObject; any of them may be left out.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <cstdint>

namespace engine {
class GameObject;
class Text;
} // namespace engine

class RCLFBGAlertBoard final : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> multiplierObject;
    engine::Ref<engine::Text> multiplierLabel;
    engine::Ref<engine::GameObject> freeSpinsObject;
    engine::Ref<engine::Text> freeSpinsLabel;
    engine::Ref<engine::GameObject> expandWildObject;

    std::int32_t multiplier() const { return _multiplier; }
    // Shown when above 0, as "X" and the number.
    void multiplier(std::int32_t value);
    std::int32_t freeSpins() const { return _freeSpins; }
    // Shown when above 0.
    void freeSpins(std::int32_t value);
    bool expandWild() const { return _expandWild; }
    void expandWild(bool value);

protected:
    // The board starts empty.
    void Awake() override;

private:
    std::int32_t _multiplier = 0;
    std::int32_t _freeSpins = 0;
    bool _expandWild = false;
};
