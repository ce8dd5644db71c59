/*
 * Flips the sound through RCSoundManager and keeps one of two icons shown by comparing them with
 * it each frame.
 */
#include "SlotUI/RCSoundButton.h"

#include "Game/RCSoundManager.h"

#include "engine/core/GameObject.h"

void RCSoundButton::OnClick()
{
    if (RCSoundManager* sounds = RCSoundManager::instance.get()) {
        sounds->sound(!sounds->sound());
        Update();
    }
}

void RCSoundButton::Update()
{
    RCSoundManager* sounds = RCSoundManager::instance.get();
    // With no manager the sound counts as on.
    const bool on = !sounds || sounds->sound();
    if (engine::GameObject* icon = onIcon.get(); icon && icon->activeSelf() != on)
        icon->SetActive(on);
    if (engine::GameObject* icon = offIcon.get(); icon && icon->activeSelf() == on)
        icon->SetActive(!on);
}
