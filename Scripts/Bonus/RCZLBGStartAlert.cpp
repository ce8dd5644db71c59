/*
 * Shows the number of picks and, on the first press of an opening, hands that number to the graves
 * panel while the alert closes.
 */
#include "Bonus/RCZLBGStartAlert.h"

#include "Bonus/RCZLBonusGame.h"
#include "Slots/RCReels.h"
#include "Slots/RCReelsAnimation.h"

#include "engine/ui/Text.h"

#include <stdexcept>
#include <string>

void RCZLBGStartAlert::Appear(Action completion)
{
    if (engine::Text* label = countLabel.get())
        label->text(std::to_string(graveCount));
    RCAlert::Appear(std::move(completion));
}

void RCZLBGStartAlert::OnCollect()
{
    // A second press while the alert fades would start the bonus over.
    if (!_active || _closing)
        return;
    RCZLBonusGame* panel = bonusGame.get();
    // Checked before anything closes, so a missing panel throws with the alert still open.
    if (!panel)
        throw std::logic_error("RCZLBGStartAlert: the alert has no bonus panel");
    Disappear(nullptr);
    panel->Appear(graveCount);
    // The machine and its presenter are optional; the bonus has already started by this point.
    if (RCReels* machine = reels.get())
        if (auto* presenter = machine->GetComponent<RCReelsAnimation>())
            presenter->StopAnimatePlayLines();
}
