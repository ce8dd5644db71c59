#pragma once
// Group settings for a UI subtree: alpha fades everything below, interactable gates the
// controls, blocksRaycasts lets pointer hits through. Nested groups multiply their alpha and
// combine their flags with AND, up to a group that ignores its parents.

#include "engine/core/Math.h"
#include "engine/ui/UIBehaviour.h"

#include <cstdint>
#include <optional>

namespace engine {

class CanvasGroup : public UIBehaviour {
public:
    float alpha() const { return _alpha; }
    void alpha(float value) { _alpha = math::Clamp01(value); }
    bool interactable() const { return _interactable; }
    void interactable(bool value) { Change(_interactable, value); }
    bool blocksRaycasts() const { return _blocksRaycasts; }
    void blocksRaycasts(bool value) { Change(_blocksRaycasts, value); }
    bool ignoreParentGroups() const { return _ignoreParentGroups; }
    void ignoreParentGroups(bool value) { Change(_ignoreParentGroups, value); }

    // Counts changes of any group's flags (not its alpha). With Transform::hierarchyVersion,
    // which counts groups switched on or off, added, removed or moved, it tells a state
    // resolved before whether it still holds.
    static std::uint64_t flagsVersion() { return _flagsVersion; }

    struct State {
        float alpha = 1;
        bool interactable = true;
        bool blocksRaycasts = true;
    };
    // The combined effect of the enabled groups on `object` and its ancestors.
    static State Resolve(const GameObject* object);

protected:
    // A group counts from its OnEnable to its OnDisable, the moments the hierarchy version
    // moves, so a state resolved in between holds until the next move (a group being
    // destroyed is still enabled until it is gone, but no longer counts).
    void OnEnable() override { _counted = true; }
    void OnDisable() override { _counted = false; }

private:
    void Change(bool& flag, bool value)
    {
        if (flag != value)
            ++_flagsVersion;
        flag = value;
    }

    static inline std::uint64_t _flagsVersion = 0;
    float _alpha = 1;
    bool _interactable = true;
    bool _blocksRaycasts = true;
    bool _ignoreParentGroups = false;
    bool _counted = false;
};

// Clips the drawing and the pointer hits of its subtree to its rectangle.
class RectMask2D : public UIBehaviour {
public:
    // The screen-space clip of `object`: the overlap of the enabled masks on it and its
    // ancestors (axis-aligned bounds of their corners); none when no mask applies. An empty
    // overlap comes back as a zero-sized rectangle.
    static std::optional<Rect> Resolve(const GameObject* object);
};

} // namespace engine
