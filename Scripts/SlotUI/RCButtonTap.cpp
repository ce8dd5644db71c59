/*
 * Plays the tap sound on a button click or a toggle change. Each component finds its control in
 * Start, subscribes with itself as the key, and removes that subscription in OnDestroy.
 */
#include "SlotUI/RCButtonTap.h"

#include "Game/RCSoundManager.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Toggle.h"

namespace {

void Tap()
{
    if (RCSoundManager* sounds = RCSoundManager::instance.get())
        sounds->Tap();
}

} // namespace

void RCButtonTap::Start()
{
    _button = GetComponent<engine::Button>();
    if (engine::Button* button = _button.get())
        button->onClick.Subscribe(this, [] { Tap(); });
}

void RCButtonTap::OnDestroy()
{
    // The control may already be gone, and without one nothing was subscribed.
    if (engine::Button* button = _button.get())
        button->onClick.UnsubscribeAll(this);
}

void RCToggleTap::Start()
{
    _toggle = GetComponent<engine::Toggle>();
    if (engine::Toggle* toggle = _toggle.get())
        toggle->onValueChanged.Subscribe(this, [](bool) { Tap(); });
}

void RCToggleTap::OnDestroy()
{
    if (engine::Toggle* toggle = _toggle.get())
        toggle->onValueChanged.UnsubscribeAll(this);
}
