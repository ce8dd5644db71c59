/*
 * Keeps a toggle's state, its graphic and its group in step. Clicks and the isOn setters end in
 * Set, which stores the value, lets an active group switch the others off through NotifyToggleOn,
 * updates the graphic and then raises the event. The group calls back into Set for those other
 * toggles, so the calls nest. Membership follows enabling: OnEnable registers with the group and
 * OnDisable unregisters.
 */
#include "engine/ui/Toggle.h"

#include "engine/ui/Graphic.h"

#include <algorithm>

namespace engine {

void Toggle::group(ToggleGroup* value)
{
    if (ToggleGroup* old = _group.get(); old && old != value)
        old->UnregisterToggle(this);
    _group = value;
    // An inactive toggle is not registered here; OnEnable does it later. A toggle that joins while
    // on wins over those already on.
    if (value && IsActive()) {
        value->RegisterToggle(this);
        if (_isOn)
            value->NotifyToggleOn(this);
    }
}

void Toggle::graphic(Graphic* value)
{
    _graphic = value;
    PlayEffect(true);
}

void Toggle::OnEnable()
{
    Selectable::OnEnable();
    if (ToggleGroup* g = _group.get())
        g->RegisterToggle(this);
    PlayEffect(true);
}

void Toggle::OnDisable()
{
    if (ToggleGroup* g = _group.get())
        g->UnregisterToggle(this);
    Selectable::OnDisable();
}

void Toggle::Start() { PlayEffect(true); }

void Toggle::Set(bool value, bool notify)
{
    if (_isOn == value)
        return;
    // Stored before the group is told, because the nested Set(false) on the other toggles asks
    // AnyTogglesOn: it finds this one on and lets them go off.
    _isOn = value;
    ToggleGroup* g = _group.get();
    if (g && g->isActiveAndEnabled() && IsActive()) {
        // Switching the last one off in a group that forbids it keeps it on (and says so).
        if (_isOn || (!g->AnyTogglesOn() && !g->allowSwitchOff())) {
            _isOn = true;
            g->NotifyToggleOn(this, notify);
        }
    }
    PlayEffect(_toggleTransition == ToggleTransition::None);
    if (notify)
        onValueChanged.Raise(_isOn);
}

void Toggle::PlayEffect(bool instant)
{
    if (Graphic* g = _graphic.get())
        g->CrossFadeAlpha(_isOn ? 1.0f : 0.0f, instant ? 0.0f : 0.1f, true);
}

void Toggle::OnPointerClick(PointerEventData& eventData)
{
    if (eventData.button != 0 || !IsActive() || !IsInteractable())
        return;
    isOn(!_isOn);
}

// --- ToggleGroup ---------------------------------------------------------------------------

std::vector<Toggle*> ToggleGroup::Toggles() const
{
    std::vector<Toggle*> result;
    for (auto& ref : _toggles)
        if (Toggle* t = ref.get())
            result.push_back(t);
    return result;
}

void ToggleGroup::RegisterToggle(Toggle* toggle)
{
    for (auto& ref : _toggles)
        if (ref.get() == toggle)
            return;
    _toggles.emplace_back(toggle);
}

void ToggleGroup::UnregisterToggle(Toggle* toggle)
{
    // Also sweeps out references whose toggle is gone.
    std::erase_if(_toggles, [toggle](const Ref<Toggle>& r) { return !r || r.get() == toggle; });
}

void ToggleGroup::NotifyToggleOn(Toggle* toggle, bool notify)
{
    for (Toggle* t : Toggles()) {
        if (t == toggle)
            continue;
        if (notify)
            t->isOn(false);
        else
            t->SetIsOnWithoutNotify(false);
    }
}

bool ToggleGroup::AnyTogglesOn() const
{
    const auto toggles = Toggles();
    return std::any_of(toggles.begin(), toggles.end(), [](Toggle* t) { return t->isOn(); });
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const
{
    std::vector<Toggle*> on;
    for (Toggle* t : Toggles())
        if (t->isOn())
            on.push_back(t);
    return on;
}

void ToggleGroup::SetAllTogglesOff(bool notify)
{
    const bool saved = _allowSwitchOff;
    // Lifted for the loop, or Set would turn the last toggle straight back on.
    _allowSwitchOff = true;
    for (Toggle* t : Toggles()) {
        if (notify)
            t->isOn(false);
        else
            t->SetIsOnWithoutNotify(false);
    }
    _allowSwitchOff = saved;
}

void ToggleGroup::EnsureValidState()
{
    const auto toggles = Toggles();
    if (!_allowSwitchOff && !AnyTogglesOn() && !toggles.empty())
        toggles.front()->isOn(true);
    // Collected after the step above, so a toggle just switched on counts. With B and D on, B
    // stays on and D goes off; extras are trimmed even when switching off is allowed.
    const auto on = ActiveToggles();
    for (std::size_t i = 1; i < on.size(); ++i)
        on[i]->isOn(false);
}

} // namespace engine
