/*
 * Keeps the numbers of the free game bar and writes them to its labels, passing over references
 * that are not set. The win setter replaces the total, while SetWin adds to it.
 */
#include "Slots/RCFreeGamePanel.h"

#include "Game/Coins.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"

#include <string>

void RCFreeGamePanel::freeSpinEnable(bool value)
{
    if (value == _freeSpinEnable)
        return;
    _freeSpinEnable = value;
    if (engine::GameObject* group = freeSpinObject.get())
        group->SetActive(value);
}

// A changed count also shows the group, even when it drops to 0. Setting 0 on a new panel changes
// nothing, as the field starts at 0.
void RCFreeGamePanel::freeSpins(std::int32_t value)
{
    if (value == _freeSpins)
        return;
    _freeSpins = value;
    freeSpinEnable(true);
    if (engine::Text* label = freeSpinsLabel.get())
        label->text(std::to_string(value));
}

void RCFreeGamePanel::win(Coins value)
{
    _win = value;
    if (engine::Text* label = winLabel.get())
        label->text(CoinsText(value));
}

void RCFreeGamePanel::SetWin(Coins value) { win(AddCoinsCapped(_win, value)); }

void RCZLFreeGamePanel::multiplierEnable(bool value)
{
    _multiplierEnable = value;
    if (engine::GameObject* group = multiplierObject.get())
        group->SetActive(value);
}

void RCZLFreeGamePanel::multiplier(std::int32_t value)
{
    _multiplier = value;
    if (engine::Text* label = multiplierLabel.get())
        label->text("X" + std::to_string(value));
}

// With a total of 500 and a multiplier of 3, a win of 200 gives 1100; multipliers of 0 and 1 both
// give 700.
void RCZLFreeGamePanel::SetWin(Coins value)
{
    if (_multiplier < 2)
        win(AddCoinsCapped(_win, value));
    else
        win(AddCoinsCapped(_win, static_cast<Coins>(_multiplier) * value));
}

void RCLFFreeGamePanel::totalBet(std::int32_t value)
{
    if (value == _totalBet)
        return;
    _totalBet = value;
    if (engine::Text* label = totalBetLabel.get())
        label->text(std::to_string(value));
}
