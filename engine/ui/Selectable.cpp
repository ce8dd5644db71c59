/*
 * Boils the interactable flag, the canvas groups, the pointer and the selection down to one state
 * and shows it as a tint or a swapped sprite. The event handlers set a flag and call
 * EvaluateAndTransition, which records the state it shows and passes it to DoStateTransition.
 * Update compares that record with a fresh state, so a change made without a call into the control
 * still reaches the graphic.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"

namespace engine {

void Selectable::Awake()
{
    UIBehaviour::Awake();
    // A graphic assigned beforehand is kept; the object's own is only the fallback.
    if (!_targetGraphic)
        _targetGraphic = GetComponent<Graphic>();
}

void Selectable::interactable(bool value)
{
    if (_interactable == value)
        return;
    _interactable = value;
    // Gives up the event system's selection, but only while this object still holds it, so that
    // another object's selection is not cleared.
    if (!value && _hasSelection)
        if (EventSystem* es = EventSystem::current(); es && es->currentSelectedGameObject() == gameObject())
            es->SetSelectedGameObject(nullptr);
    EvaluateAndTransition(false);
}

bool Selectable::IsInteractable() const
{
    if (!_interactable)
        return false;
    // The cached group answer is good only while both versions match. With versions 5 and 2
    // stored, a move to 5 and 3 resolves once, and later calls reuse the result. The control's own
    // flag is tested before this and is not part of the cache.
    const std::uint64_t now[2] = {Transform::hierarchyVersion(), CanvasGroup::flagsVersion()};
    if (now[0] != _groupsAllowAt[0] || now[1] != _groupsAllowAt[1]) {
        _groupsAllow = CanvasGroup::Resolve(gameObject()).interactable;
        _groupsAllowAt[0] = now[0];
        _groupsAllowAt[1] = now[1];
    }
    return _groupsAllow;
}

void Selectable::transition(Transition value)
{
    if (_transition == value)
        return;
    // Leave no trace of the old transition on the graphic.
    DoStateTransition(SelectionState::Normal, true);
    // Assigned after the reset because DoStateTransition picks its branch by this field; set
    // earlier, a swapped sprite would stay on the image when changing to ColorTint.
    _transition = value;
    EvaluateAndTransition(true);
}

void Selectable::targetGraphic(Graphic* value)
{
    _targetGraphic = value;
    EvaluateAndTransition(true);
}

Image* Selectable::image() const { return dynamic_cast<Image*>(_targetGraphic.get()); }

void Selectable::colors(const ColorBlock& value)
{
    _colors = value;
    EvaluateAndTransition(true);
}

void Selectable::spriteState(const SpriteState& value)
{
    _spriteState = value;
    EvaluateAndTransition(true);
}

Selectable::SelectionState Selectable::currentSelectionState() const
{
    // The order of the tests is the priority. A selected control held down is Pressed; once
    // released it is Selected, even with the pointer still over it.
    if (!IsInteractable())
        return SelectionState::Disabled;
    if (_pointerDown)
        return SelectionState::Pressed;
    if (_hasSelection)
        return SelectionState::Selected;
    if (_pointerInside)
        return SelectionState::Highlighted;
    return SelectionState::Normal;
}

void Selectable::OnEnable() { EvaluateAndTransition(true); }

void Selectable::OnDisable()
{
    // The flags are dropped so that a press or hover from before does not reappear on enabling.
    // DoStateTransition is called directly because EvaluateAndTransition does nothing when
    // IsActive is false.
    _pointerDown = false;
    _pointerInside = false;
    _hasSelection = false;
    DoStateTransition(SelectionState::Normal, true);
    _shown = false;
}

void Selectable::Update()
{
    if (!_shown || currentSelectionState() != _shownState)
        EvaluateAndTransition(false);
}

void Selectable::EvaluateAndTransition(bool instant)
{
    if (!IsActive())
        return;
    // Recorded before showing, as Update measures later changes against it.
    _shownState = currentSelectionState();
    _shown = true;
    DoStateTransition(_shownState, instant);
}

void Selectable::DoStateTransition(SelectionState state, bool instant)
{
    switch (_transition) {
    case Transition::None: break;
    case Transition::ColorTint: {
        Graphic* g = _targetGraphic.get();
        if (!g)
            break;
        Color c = _colors.normalColor;
        switch (state) {
        case SelectionState::Normal: break;
        case SelectionState::Highlighted: c = _colors.highlightedColor; break;
        case SelectionState::Pressed: c = _colors.pressedColor; break;
        case SelectionState::Selected: c = _colors.selectedColor; break;
        case SelectionState::Disabled: c = _colors.disabledColor; break;
        }
        const float m = _colors.colorMultiplier;
        // The multiplier scales alpha too: a disabled alpha of 0.502 with a multiplier of 0.5
        // gives 0.251.
        g->CrossFadeColor({c.r * m, c.g * m, c.b * m, c.a * m}, instant ? 0 : _colors.fadeDuration, true, true);
        break;
    }
    case Transition::SpriteSwap: {
        Image* img = image();
        if (!img)
            break;
        // Stays null for Normal and for states without a sprite, which removes the override.
        // `instant` plays no part in a swap.
        std::shared_ptr<Sprite> sprite;
        switch (state) {
        case SelectionState::Normal: break;
        case SelectionState::Highlighted: sprite = _spriteState.highlightedSprite; break;
        case SelectionState::Pressed: sprite = _spriteState.pressedSprite; break;
        case SelectionState::Selected: sprite = _spriteState.selectedSprite; break;
        case SelectionState::Disabled: sprite = _spriteState.disabledSprite; break;
        }
        img->overrideSprite(std::move(sprite));
        break;
    }
    }
}

void Selectable::OnPointerDown(PointerEventData& eventData)
{
    if (eventData.button != 0)
        return;
    // A control that is not interactable takes no selection, yet the press is still recorded:
    // Disabled outranks it for now, and Pressed shows if the control becomes interactable while
    // held.
    if (IsInteractable())
        if (EventSystem* es = EventSystem::current())
            es->SetSelectedGameObject(gameObject());
    _pointerDown = true;
    EvaluateAndTransition(false);
}

void Selectable::OnPointerUp(PointerEventData& eventData)
{
    if (eventData.button != 0)
        return;
    // Cleared without asking IsInteractable, so a control disabled during a press is not left
    // pressed.
    _pointerDown = false;
    EvaluateAndTransition(false);
}

void Selectable::OnPointerEnter(PointerEventData&)
{
    _pointerInside = true;
    EvaluateAndTransition(false);
}

void Selectable::OnPointerExit(PointerEventData&)
{
    _pointerInside = false;
    EvaluateAndTransition(false);
}

void Selectable::OnSelect()
{
    _hasSelection = true;
    EvaluateAndTransition(false);
}

void Selectable::OnDeselect()
{
    _hasSelection = false;
    EvaluateAndTransition(false);
}

// --- Button --------------------------------------------------------------------------------

void Button::OnPointerClick(PointerEventData& eventData)
{
    // Tested at the click itself, so a button disabled between press and release raises nothing.
    if (eventData.button != 0 || !IsActive() || !IsInteractable())
        return;
    onClick.Raise();
}

} // namespace engine
