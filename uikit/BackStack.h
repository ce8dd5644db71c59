#pragma once
// What Escape (or a controller's B) goes back from: the panels open on the screen, newest on
// top. A panel joins when it opens and leaves when it closes; one press runs the back action of
// the top panel only, so two panels open over each other close one press at a time. A panel
// with no back action must be answered: the press stops at it and nothing behind it closes.
// With no panel open, the scene's own way back runs (a machine goes to the lobby), if it set one.
// A controller's Start opens the scene's menu (the lobby's drop-down, a machine's settings) when
// no panel is open, and otherwise closes the top panel, so it also closes the menu it opened.
//
//     uikit::BackStack::Opened(panel, [ref] { if (auto* p = ref.get()) p->Close(); });
//     uikit::BackStack::Closed(panel);
//
// Entries are held by owner and skipped once their owner is freed. Main thread only.

#include "engine/core/Object.h"

#include <functional>

namespace uikit {

class BackStack final {
public:
    BackStack() = delete;

    using Action = std::function<void()>;

    // `panel` is on top now (again, if it was open already).
    static void Opened(const engine::Object* panel, Action back);
    static void Closed(const engine::Object* panel);
    // The way back when no panel is open, kept until its owner goes or another is set.
    static void SetSceneBack(const engine::Object* owner, Action back);
    // What Start opens when no panel is open, kept the same way.
    static void SetSceneMenu(const engine::Object* owner, Action open);

    // One step back: the top panel's action, else the scene's. False when there was none.
    static bool Back();
    // Start: the scene's menu when no panel is open, else one step back. False when neither ran.
    static bool Menu();
    static bool anyOpen();
    // Whether `panel` is the open panel on top.
    static bool IsTop(const engine::Object* panel);
    // The open panel on top, or null.
    static const engine::Object* Top();
    // Escape and B go back, Start opens the menu, from the first use on, each in the frame it
    // happened (FramePhase::Early, before the frame's updates, as the pointer's clicks are).
    // Idempotent.
    static void ListenToKeys();
};

} // namespace uikit
