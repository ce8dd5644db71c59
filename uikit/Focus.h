#pragma once
// Playing without a pointer: one focused control, which the keyboard (and a game controller)
// moves between the controls a player could tap now, and a ring drawn round it.
//
//     Tab, Shift+Tab   Next, Previous: the controls in reading order, wrapping
//     arrows           Navigate: the nearest control that way (a focused slider steps instead)
//     Enter            Submit: what a tap at the control's middle does
//     Escape           Cancel: one step back (BackStack)
//
// A game controller moves with its d-pad or left stick (Navigate), and its A presses the focused
// control for as long as it is held (Press), as a finger would: held on Spin it starts auto-spin.
// B goes back (BackStack).
//
// The controls it reaches are the active, interactable selectables whose middle the pointer
// would hit: nothing lies over them. While a panel is open on the back stack, only the controls
// inside it, when it has any. The focus stays on a control that is only switched off for a
// moment (the spin button while the reels turn); one that is covered or gone gives way to the
// last focused control that can be reached again (the button that opened a panel, once it
// closes), else the screen's first focus (SetFirst), else the first control in reading order.
//
// The ring shows from the first key on and hides at the next press of the pointer; the first
// arrow or Tab only shows it. It lives on an overlay canvas of its own, drawn over every screen.
// Main thread only.

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Selectable.h"

#include <vector>

namespace uikit {

class Focus final {
public:
    Focus() = delete;

    // Each false when nothing could be focused or nothing happened.
    static bool Navigate(engine::MoveDirection direction);
    static bool Next();
    static bool Previous();
    static bool Submit();
    static bool Cancel();
    // A controller's A: down presses the focused control at its middle (or submits one that
    // answers Submit itself), up releases it there, which clicks it.
    static bool Press(bool down);

    // The focused control (shown or not), or null when nothing can be focused.
    static engine::Selectable* current();
    // Whether the ring is shown.
    static bool shown();
    // The control a screen starts on; forgotten when it goes.
    static void SetFirst(engine::Selectable* control);
    // Where the ring is drawn, in screen pixels (empty while hidden).
    static engine::Rect ringRect();

    // The controls the focus can move to now, in reading order: rows from the top, each left to
    // right.
    static std::vector<engine::Selectable*> Reachable();

    // Tab, the arrows, Enter and keypad Enter, and a controller's d-pad and A, from now on, each
    // in the frame it happened (FramePhase::Early, after the pointer's events). Idempotent;
    // Escape, B and Start are the back stack's.
    static void ListenToKeys();
};

// A value the focus can stand on and change with Left and Right (the bet between its − and +):
// they press `less` and `more` as a tap would, while those can be tapped; past an end the focus
// moves on. Up, Down and Enter do what they do anywhere. It shows no state of its own.
class Stepper final : public engine::Selectable, public engine::IMoveHandler, public engine::ISubmitHandler {
public:
    // Scene data.
    engine::Ref<engine::Button> less;
    engine::Ref<engine::Button> more;

    bool OnMove(engine::MoveDirection direction) override;
    void OnSubmit() override { }

protected:
    void Awake() override;
};

} // namespace uikit
