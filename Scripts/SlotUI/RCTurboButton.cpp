/*
 * Flips the stored turbo setting and matches the two icons to it each frame.
 */
#include "SlotUI/RCTurboButton.h"

#include "Game/RCGameSettings.h"

#include "engine/core/GameObject.h"

void RCTurboButton::OnClick()
{
    if (RCGameSettings* settings = RCGameSettings::instance.get()) {
        settings->turbo(!settings->turbo());
        Update();
    }
}

void RCTurboButton::Update()
{
    const RCGameSettings* settings = RCGameSettings::instance.get();
    // Without settings turbo counts as off, so the off icon shows and a click changes nothing.
    const bool on = settings && settings->turbo();
    if (engine::GameObject* icon = onIcon.get(); icon && icon->activeSelf() != on)
        icon->SetActive(on);
    if (engine::GameObject* icon = offIcon.get(); icon && icon->activeSelf() == on)
        icon->SetActive(!on);
}
