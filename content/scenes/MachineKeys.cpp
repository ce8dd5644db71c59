#include "content/scenes/MachineKeys.h"

#include "Console/DConsole.h"
#include "Game/Config.h"
#include "SlotUI/RCBottomPanel.h"
#include "SlotUI/RCWinCelebration.h"
#include "Slots/RCReelAutoSpin.h"
#include "Slots/RCReels.h"

#include "uikit/BackStack.h"

#include "engine/core/GameObject.h"
#include "engine/device/Input.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

bool MachineKeys::SpinButtonReachable() const { return Reachable(spinButton.get()); }

void MachineKeys::OnEnable()
{
    // Escape with no panel open leaves the machine, as its lobby button does, while that button
    // could be pressed.
    const engine::Ref<MachineKeys> self(this);
    uikit::BackStack::SetSceneBack(this, [self] {
        if (MachineKeys* keys = self.get(); keys && Reachable(keys->lobbyButton.get()))
            keys->lobbyButton->onClick.Raise();
    });
    uikit::BackStack::SetSceneMenu(this, [self] {
        if (MachineKeys* keys = self.get(); keys && Reachable(keys->menuButton.get()))
            keys->menuButton->onClick.Raise();
    });
}

bool MachineKeys::Reachable(engine::Button* button)
{
    if (!button || !button->isActiveAndEnabled() || !button->IsInteractable())
        return false;
    auto* rect = engine::RectTransform::Of(button->gameObject());
    engine::EventSystem* events = engine::EventSystem::current();
    if (!rect || !events)
        return true;
    // The topmost hit at the button's centre must be the button (or a part of it).
    const auto corners = rect->GetWorldCorners();
    const engine::Vector2 centre{(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
    const auto hits = events->RaycastAll(centre);
    if (hits.empty())
        return false;
    for (engine::Transform* t = hits.front().gameObject->transform(); t; t = t->parent())
        if (t->gameObject() == button->gameObject())
            return true;
    return false;
}

void MachineKeys::Update()
{
    using engine::Input;
    using engine::KeyCode;
    // Each press and release in turn: a tap of Space inside one frame is a spin, two are two.
    for (const engine::InputEvent& e : Input::events()) {
        if (e.IsKey(KeyCode::Space, true) && !_down && SpinButtonReachable()) {
            _down = true;
            if (RCReelAutoSpin* handler = autoSpin.get())
                handler->OnSpinDown();
        } else if (e.IsKey(KeyCode::Space, false) && _down) {
            _down = false;
            if (RCReelAutoSpin* handler = autoSpin.get())
                handler->OnSpinUp();
            // The release is the click, as on the button: only while it can still be pressed.
            if (RCReels* machine = reels.get(); machine && SpinButtonReachable())
                machine->OnSpinPressed();
        } else if (Config::isDebug && e.IsKey(KeyCode::W, true) && !_down && SpinButtonReachable()) {
            if (RCReels* machine = reels.get(); machine && machine->enable())
                if (RCWinCelebration* moment = machine->celebration.get()) {
                    const float bet = static_cast<float>(machine->basePanel->totalBet());
                    DConsole::Log("[MachineKeys] A win of 12 bets is greeted (and paid nothing)");
                    moment->Celebrate(12 * bet, bet, nullptr);
                }
        } else if (Config::isDebug && e.IsKey(KeyCode::B, true) && !_down && SpinButtonReachable()) {
            if (RCReels* machine = reels.get(); machine && machine->enable()) {
                DConsole::Log("[MachineKeys] The bonus opens as for three scatters");
                machine->BonusGame(3);
            }
        }
    }
}
