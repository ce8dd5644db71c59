#pragma once
// A panel over the screen that owns the pointer while it is open: a dimming backdrop stretched
// over its parent, which takes every hit aimed at what lies behind it, and a board in the
// middle. Opening fades the panel in and grows the board from `closedScale` to full size;
// closing plays it backwards and then lets the pointer through again. Its tweens run on
// unscaled time, so it animates while the game is paused with a time scale of 0.
//
//     auto* info = ui::Modal(canvas->transform(), "Info", ui::Frame::At(ui::anchors::Center, {960, 1400}));
//     ui::Button(info->board(), "Close", ..., "Close", [info] { info->Close(); });
//     info->Open();
//
// Pausing the game while a panel is open is the game's business (onOpened / onClosed). An open
// panel is on the back stack, so Escape stops at it (see `back`).

#include "uikit/Frame.h"
#include "uikit/Widgets.h"

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIBehaviour.h"

#include <functional>
#include <string>

namespace uikit {

class ModalPanel final : public engine::Behaviour {
public:
    // Scene data, set before the panel wakes.
    engine::Ref<engine::CanvasGroup> group; // on the panel's own object
    engine::Ref<engine::RectTransform> boardRect;
    float duration = 0.3f;
    float closedScale = 0.6f;
    // What Escape does while the panel is open on top (BackStack); empty: nothing, the panel
    // must be answered.
    std::function<void()> back;

    // When the opening animation has ended, and when the panel has closed.
    engine::Event<> onOpened;
    engine::Event<> onClosed;

    // Both may be called at any point of the other's animation, which then turns around.
    void Open();
    void Close();
    // From Open until Close.
    bool isOpen() const { return _open; }
    engine::RectTransform* board() const { return boardRect.get(); }

protected:
    // Starts closed: invisible and letting the pointer through.
    void Awake() override;

private:
    void Animate(bool open);

    bool _open = false;
    int _scaleId = 0;
    int _fadeId = 0;
};

struct ModalStyle {
    PanelStyle board{.fill = {engine::Color::FromBytes(64, 50, 96), engine::Color::FromBytes(34, 26, 56)},
                     .radius = 40,
                     .outlineWidth = 6,
                     .outlineColor = engine::Color::FromBytes(255, 206, 84),
                     .shadowColor = engine::Color(0, 0, 0, 0.45f),
                     .shadowOffset = {0, -14}};
    engine::Color backdrop{0, 0, 0, 0.7f};
    float duration = 0.3f;
};

// A closed modal panel filling `parent` (put it last under its canvas, so it draws over the
// rest) with its backdrop "Background" and its board "Board" placed by `board`.
ModalPanel* Modal(engine::Transform* parent, std::string name, const Frame& board, const ModalStyle& style = {});

} // namespace uikit
