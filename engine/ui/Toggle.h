#pragma once
// An on/off control. Clicking flips it; its graphic (a check mark) shows while it is on. In a
// group, turning one on turns the others off; a group that does not allow switching off keeps
// one on, and clicking that one reports it on again.

#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

#include <vector>

namespace engine {

class ToggleGroup;

class Toggle : public Selectable, public IPointerClickHandler {
public:
    enum class ToggleTransition { None, Fade };

    Event<bool> onValueChanged;

    bool isOn() const { return _isOn; }
    void isOn(bool value) { Set(value, true); }
    void SetIsOnWithoutNotify(bool value) { Set(value, false); }

    ToggleGroup* group() const { return _group.get(); }
    void group(ToggleGroup* value);

    // Shown while the toggle is on.
    Graphic* graphic() const { return _graphic.get(); }
    void graphic(Graphic* value);
    ToggleTransition toggleTransition() const { return _toggleTransition; }
    void toggleTransition(ToggleTransition value) { _toggleTransition = value; }

    void OnPointerClick(PointerEventData& eventData) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

private:
    friend class ToggleGroup;

    void Set(bool value, bool notify);
    void PlayEffect(bool instant);

    bool _isOn = false;
    Ref<ToggleGroup> _group;
    Ref<Graphic> _graphic;
    ToggleTransition _toggleTransition = ToggleTransition::Fade;
};

class ToggleGroup : public UIBehaviour {
public:
    // Whether every toggle of the group may be off.
    bool allowSwitchOff() const { return _allowSwitchOff; }
    void allowSwitchOff(bool value) { _allowSwitchOff = value; }

    void RegisterToggle(Toggle* toggle);
    void UnregisterToggle(Toggle* toggle);
    // Turns every other toggle off, telling them unless `notify` is false.
    void NotifyToggleOn(Toggle* toggle, bool notify = true);
    bool AnyTogglesOn() const;
    std::vector<Toggle*> ActiveToggles() const;
    void SetAllTogglesOff(bool notify = true);
    // Without switching off, exactly one toggle stays on: the first one on, else the first.
    void EnsureValidState();

protected:
    void Start() override { EnsureValidState(); }

private:
    std::vector<Toggle*> Toggles() const;

    bool _allowSwitchOff = false;
    std::vector<Ref<Toggle>> _toggles;
};

} // namespace engine
