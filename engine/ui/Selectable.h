#pragma once
// Controls the pointer interacts with. A selectable shows its state (normal, highlighted under
// the pointer, pressed, selected after a press, disabled) on its target graphic: by tinting it
// (ColorTint) or by swapping the target image's sprite (SpriteSwap). It is interactable when
// its own flag and every canvas group above allow it.

#include "engine/core/Event.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"

#include <cstdint>
#include <memory>

namespace engine {

class Image;
class Sprite;

struct ColorBlock {
    Color normalColor{1, 1, 1, 1};
    Color highlightedColor{0.9608f, 0.9608f, 0.9608f, 1};
    Color pressedColor{0.7843f, 0.7843f, 0.7843f, 1};
    Color selectedColor{0.9608f, 0.9608f, 0.9608f, 1};
    Color disabledColor{0.7843f, 0.7843f, 0.7843f, 0.502f};
    float colorMultiplier = 1;
    float fadeDuration = 0.1f;
};

// The sprites a SpriteSwap shows per state; the image's own sprite stands for normal.
struct SpriteState {
    std::shared_ptr<Sprite> highlightedSprite;
    std::shared_ptr<Sprite> pressedSprite;
    std::shared_ptr<Sprite> selectedSprite;
    std::shared_ptr<Sprite> disabledSprite;

    bool operator==(const SpriteState&) const = default;
};

class Selectable : public UIBehaviour,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public ISelectHandler,
                   public IDeselectHandler {
public:
    enum class Transition { None, ColorTint, SpriteSwap };
    enum class SelectionState { Normal, Highlighted, Pressed, Selected, Disabled };

    bool interactable() const { return _interactable; }
    void interactable(bool value);
    // Its own flag and the canvas groups above.
    bool IsInteractable() const;

    Transition transition() const { return _transition; }
    void transition(Transition value);
    Graphic* targetGraphic() const { return _targetGraphic.get(); }
    void targetGraphic(Graphic* value);
    // The target graphic as an image, for sprite swaps.
    Image* image() const;
    const ColorBlock& colors() const { return _colors; }
    void colors(const ColorBlock& value);
    const SpriteState& spriteState() const { return _spriteState; }
    void spriteState(const SpriteState& value);

    SelectionState currentSelectionState() const;

    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;
    void OnPointerEnter(PointerEventData& eventData) override;
    void OnPointerExit(PointerEventData& eventData) override;
    void OnSelect() override;
    void OnDeselect() override;

protected:
    Selectable() = default;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    // Catches changes the selectable is not told about (canvas groups).
    void Update() override;

    // Shows the current state; `instant` skips the colour fade.
    void EvaluateAndTransition(bool instant);

private:
    void DoStateTransition(SelectionState state, bool instant);

    bool _interactable = true;
    Transition _transition = Transition::ColorTint;
    Ref<Graphic> _targetGraphic;
    ColorBlock _colors;
    SpriteState _spriteState;
    bool _pointerInside = false;
    bool _pointerDown = false;
    bool _hasSelection = false;
    bool _shown = false;
    SelectionState _shownState = SelectionState::Normal;
    // Whether the canvas groups above let it be used, kept until a group or the tree changes:
    // every selectable asks each frame, and walking up to the root each time costs a frame.
    mutable bool _groupsAllow = true;
    mutable std::uint64_t _groupsAllowAt[2] = {~0ull, ~0ull}; // hierarchy and flags versions
};

class Button : public Selectable, public IPointerClickHandler {
public:
    Event<> onClick;

    void OnPointerClick(PointerEventData& eventData) override;
};

} // namespace engine
