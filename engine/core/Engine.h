#pragma once
// The frame loop. One frame runs, in this order:
//
//   1. time       frameCount, time and deltaTime advance by the clock's delta
//   2. scenes     a pending scene load steps its progress, or builds its scene and activates it
//   3. early      messages other threads logged, then systems of FramePhase::Early (pointer
//                 events, job queues)
//   4. Start      of every behaviour enabled since the last frame, before its first Update
//   5. Update     of every active and enabled behaviour
//   6. routines   whose waits are over (seconds, real time, frames, conditions)
//   7. tweens     systems of FramePhase::Tweens
//   8. LateUpdate of every active and enabled behaviour, then systems of FramePhase::Late
//   9. end        routines waiting for the end of the frame
//  10. start      application start hooks, once (see AddStartHook)
//  11. destroy    everything Destroy was called on this frame, children with their parents
//
// A scene or template (Prefab) is built whole before anything in it wakes: the objects its
// builder makes sleep until the builder returns, then each tree is activated at once, roots in
// the order they were made, every object's Awake and OnEnable before its children's. Behaviours
// added to an active object of a running scene (in a hook, or by hand) are awake and enabled at
// once. Start and the first Update come at the next Start step: in the same frame for a scene
// activated in step 2, in the next frame for what Start, Update or later steps made.
//
// An exception thrown by a behaviour, routine or system is logged and the operation in
// progress is dropped; the frame goes on.

#include "engine/core/Event.h"

#include <functional>

namespace engine {

enum class FramePhase { Early, Tweens, Late };

class Engine {
public:
    // Runs one frame that lasts `unscaledDelta` seconds of real time.
    static void Frame(double unscaledDelta);

    // Systems are engine services run once per frame in their phase, in registration order.
    static EventToken AddSystem(FramePhase phase, std::function<void()> system);
    static void RemoveSystem(FramePhase phase, EventToken token);

    // Adds an application start hook: it runs once per launch, at the end of the first frame
    // in which a scene is showing and no scene load waits. That is the first scene that stays,
    // so whatever a hook lays over it is not swept away by a start-up scene that only passes
    // on to the next. A hook added once they ran waits for the next such frame. Hooks that
    // have not run yet are forgotten at a reset.
    static void AddStartHook(std::function<void()> hook);

    // How long what is shown may stay as it is, as far as the engine's services can tell:
    // seconds of real time until the next scheduled change (a routine's wait ends, a delayed
    // call falls due), 0 when something changes every frame (a tween or particles moving, a
    // scene loading, a routine waiting on a condition, a service's own say), infinity when
    // nothing is scheduled. Behaviours may change anything in any Update, which no service
    // can foresee; RunMainLoop allows for that.
    static double SecondsToNextChange();
    // A service that changes what is shown on its own adds how long until it next does.
    static EventToken AddActivity(std::function<double()> secondsToNextChange);
    static void RemoveActivity(EventToken token);

    // Asks the main loop to stop after the current frame.
    static void RequestQuit();
    static bool quitRequested();

    // A fresh start: destroys every object of every scene at once, forgets the registered
    // scenes, resets time, then returns every process-wide service to its state at start, and
    // last raises `reset`. Systems stay. Used by tests and at exit; whatever the player's data
    // still needs (stored settings) is saved before.
    static void Reset();
    // Every service with process-wide state joins the reset once, at static initialisation or
    // on first use, so that none can be missed:
    //     const bool joined = Engine::JoinReset([] { Input::Reset(); });
    // Returns true. Actions run in the order they joined.
    static bool JoinReset(std::function<void()> action);
    // Raised after the services are reset, for those that set the engine up again (a test's
    // data folder and clock).
    static Event<>& reset();
};

// What a platform gives the main loop: events in, frames out.
class Backend {
public:
    virtual ~Backend() = default;
    // Polls window and input events; false once the player asked to quit.
    virtual bool PollEvents() = 0;
    // Shows the frame just run.
    virtual void Present() = 0;
    // Whether the last frame presented changed what is shown; one that can not tell says yes.
    virtual bool showedChange() const { return true; }
    // Waits this many seconds, or less once an event (input, the window) arrives.
    virtual void WaitForEvents(double seconds);
};

struct MainLoopOptions {
    int frames = -1;        // frames to run; -1 runs until quit
    bool realClock = false; // real time paced to Time::targetFrameRate, else fixed steps
    double fixedDelta = 1.0 / 60.0;
    // On the real clock, once a frame showed no change: the longest the loop waits for events
    // before it runs a frame anyway (a behaviour's Update may change something at any time).
    double idleWait = 0.1;
};

// Runs frames until quit, the frame count or the backend ends it; returns the frames run.
//
// On the real clock frames are paced to Time::targetFrameRate. Once a frame showed nothing
// new (Backend::showedChange) and nothing moves (Engine::SecondsToNextChange), the loop waits
// for events until the next scheduled change, at most `idleWait`: an idle game sleeps, and
// input wakes it at once. A fixed clock never waits, so tests and tools play out the same; it
// waits instead for the worker pools after each frame (WorkerPool::WaitForAll).
int RunMainLoop(Backend& backend, const MainLoopOptions& options);

} // namespace engine
