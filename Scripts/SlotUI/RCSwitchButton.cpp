/*
 * Flips a setting through two supplied functions and matches the icons to it each frame.
 */
#include "SlotUI/RCSwitchButton.h"

#include "engine/core/GameObject.h"

void RCSwitchButton::OnClick()
{
    if (read && write) {
        write(!read());
        Update();
    }
}

void RCSwitchButton::Update()
{
    // An unset read counts as off.
    const bool on = read && read();
    if (engine::GameObject* icon = onIcon.get(); icon && icon->activeSelf() != on)
        icon->SetActive(on);
    if (engine::GameObject* icon = offIcon.get(); icon && icon->activeSelf() == on)
        icon->SetActive(!on);
}
