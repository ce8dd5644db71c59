/*
 * Chooses the strip's text by priority: a line handed to ShowLine, then free games, then a machine
 * that is not enabled, then the idle text.
 */
#include "SlotUI/RCMessageBar.h"

#include "Slots/RCReels.h"

#include "engine/ui/Text.h"

#include <utility>

void RCMessageBar::ShowLine(std::string line)
{
    _line = std::move(line);
    // Shows the line now instead of at the next frame.
    Update();
}

std::string RCMessageBar::Current() const
{
    if (!_line.empty())
        return _line;
    if (const RCReels* machine = reels.get()) {
        if (machine->freeGame())
            return FreeGamesText;
        if (!machine->enable())
            return SpinningText;
    }
    return idle;
}

void RCMessageBar::Update()
{
    // Written only when it changes, so an idle machine draws nothing new.
    if (engine::Text* label = text.get(); label && label->text() != Current())
        label->text(Current());
}
