#pragma once
// The keyboard on a machine screen: Space is the spin button. Its press and release go where
// the button's do (the auto-spin handler's OnSpinDown and OnSpinUp, then the click), so
// holding it starts auto-spin exactly as holding the button does. The key only acts when the
// button could be pressed with the pointer: interactable and not covered by an open panel or
// alert. Escape (or a controller's B) closes the panel on top (the back stack); with none open
// it presses the lobby button, under the same rule. A controller's Start presses the menu button
// (the settings, else the paytable) when no panel is open; its A presses the focused control,
// which is Spin until the player moves the focus.
//
// In debug mode (--debug) B opens the machine's bonus as three scatters would, once the reels
// are idle and the button uncovered: for QA and the window tests, which cannot wait for the
// scatters to land. W greets a win of 12 times the bet as a spin's Big win would, paying
// nothing.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Button;
}
class RCReelAutoSpin;
class RCReels;

class MachineKeys final : public engine::Behaviour {
public:
    // Scene data.
    engine::Ref<engine::Button> spinButton;
    engine::Ref<engine::Button> lobbyButton;
    engine::Ref<engine::Button> menuButton;
    engine::Ref<RCReelAutoSpin> autoSpin;
    engine::Ref<RCReels> reels;

    // Whether the pointer could press the spin button now.
    bool SpinButtonReachable() const;
    // Whether the pointer could press `button` now: active, interactable and topmost at its middle.
    static bool Reachable(engine::Button* button);

protected:
    void OnEnable() override;
    void Update() override;

private:
    bool _down = false;
};
