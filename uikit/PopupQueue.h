#pragma once
// Pop-ups take turns: an alert, an offer or a form that wants to open while another is opening
// or open waits, and opens once every one before it has closed, in the order they asked. A
// pop-up opens by asking the queue and tells it when it has closed; one whose owner is freed
// (its scene went) leaves the queue, showing or waiting, and the next one opens.
//
//     uikit::PopupQueue::Request(alert, [ref] { if (auto* a = ref.get()) a->Show(); });
//     ...                               // at the end of its closing fade:
//     uikit::PopupQueue::Closed(alert);
//
// Main thread only.

#include "engine/core/Object.h"

#include <cstddef>
#include <functional>

namespace uikit {

class PopupQueue final {
public:
    PopupQueue() = delete;

    using Open = std::function<void()>;

    // Runs `open` now when no pop-up is showing, or when `popup` is the one showing (it opens
    // again in place); otherwise `popup` waits its turn. Asking again while waiting keeps its
    // place and the latest `open`. Returns whether `open` ran now.
    static bool Request(const engine::Object* popup, Open open);
    // `popup` has closed, or no longer wants to open: the next waiting one opens.
    static void Closed(const engine::Object* popup);

    static bool IsShowing(const engine::Object* popup);
    static bool IsWaiting(const engine::Object* popup);
    static bool anyShowing();
    static std::size_t waitingCount();
};

} // namespace uikit
