#pragma once
// The layout every alert of a machine screen is built from: the machine's own alerts, the mill's
// and the graves'. A dimmer over the screen, a ribbon that grows, a title that rises into place
// (its label glows) and a board that drops in with the main button (and, for reward alerts, the
// coin plate, double and share). Each screen gives its look as an AlertStyle.

#include "uikit/Kit.h"

#include "SlotUI/RCButtonTap.h"

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Prefab.h"
#include "engine/ui/CanvasGroup.h"

#include <string>

namespace content {

struct AlertStyle {
    uikit::PanelStyle ribbon;
    uikit::LabelStyle title;
    uikit::PanelStyle board;
    uikit::PanelStyle plate; // the reward's plate
    float plateY = -20;      // the plate's height above the board's centre
    uikit::ButtonStyle main, twice, share;
};

struct AlertParts {
    engine::RectTransform* root = nullptr;
    engine::RectTransform* ribbon = nullptr;
    engine::RectTransform* titleHolder = nullptr;
    engine::Text* title = nullptr;
    engine::RectTransform* boardHolder = nullptr;
    engine::Image* board = nullptr;
    engine::Text* reward = nullptr;
    engine::Button* main = nullptr; // collect, or start
    engine::Button* twice = nullptr;
    engine::Button* share = nullptr;
    engine::CanvasGroup* group = nullptr;
    engine::CanvasGroup* inner = nullptr;
};

struct AlertContent {
    std::string button = "COLLECT";
    // A reward alert: the coin plate, and double and share beside the main button.
    bool reward = false;
    // Darkens the screen behind it (and takes the touches aimed there).
    bool dim = true;
    // The main button's object name; empty: "Start" when it says START, "Collect" otherwise.
    std::string buttonName = {};
};

// The main button is named as `content` says.
AlertParts BuildAlert(engine::Transform* canvas, std::string name, std::string title, engine::Vector2 boardSize,
                      const AlertStyle& style, const AlertContent& content = {});

// Gives an alert component its parts.
template <typename A> void WireAlert(A& alert, const AlertParts& parts, engine::Prefab fireworks)
{
    alert.ribbon = parts.ribbon;
    alert.title = parts.titleHolder;
    alert.board = parts.boardHolder;
    alert.canvas = parts.group;
    alert.innerCanvas = parts.inner;
    alert.fireworks = std::move(fireworks);
}

// The main button calls `main`; double and share, where the alert has them, its OnDouble and
// OnShare.
template <typename A, typename F> void WireAlertButtons(A* alert, const AlertParts& parts, F main)
{
    const auto on = [ref = engine::Ref<A>(alert)](engine::Button* button, auto action) {
        if (button)
            button->onClick += [ref, action] {
                if (A* a = ref.get())
                    action(*a);
            };
    };
    on(parts.main, main);
    if constexpr (requires(A& a) { a.OnDouble(); })
        on(parts.twice, [](A& a) { a.OnDouble(); });
    if constexpr (requires(A& a) { a.OnShare(); })
        on(parts.share, [](A& a) { a.OnShare(); });
}

} // namespace content
