/*
 * Each setter stores its value first and then updates whichever scene objects are assigned, so the
 * getters stay right on a board with parts left out.
 */
#include "Bonus/RCLFBGAlertBoard.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"

#include <string>

void RCLFBGAlertBoard::Awake()
{
    // Going through the setters, not the fields, also hides the groups if the scene had them
    // visible.
    multiplier(0);
    freeSpins(0);
    expandWild(false);
}

void RCLFBGAlertBoard::multiplier(std::int32_t value)
{
    _multiplier = value;
    if (engine::GameObject* group = multiplierObject.get())
        group->SetActive(value > 0);
    if (engine::Text* label = multiplierLabel.get())
        label->text("X" + std::to_string(value));
}

void RCLFBGAlertBoard::freeSpins(std::int32_t value)
{
    _freeSpins = value;
    if (engine::GameObject* group = freeSpinsObject.get())
        group->SetActive(value > 0);
    if (engine::Text* label = freeSpinsLabel.get())
        label->text(std::to_string(value));
}

void RCLFBGAlertBoard::expandWild(bool value)
{
    _expandWild = value;
    if (engine::GameObject* icon = expandWildObject.get())
        icon->SetActive(value);
}
