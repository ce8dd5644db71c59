/*
 * Steps the game world one frame at a time and drives those frames from a backend until something
 * ends the run. Frame and Reset work on the World singleton in a fixed order, while reset actions,
 * start hooks and activities are kept in function-local statics that some functions fill and
 * others later run or query. RunMainLoop polls, runs a frame, presents it, then waits as the
 * chosen clock requires.
 */
#include "engine/core/Engine.h"
#include "engine/core/WorkerPool.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

#include <algorithm>
#include <chrono>
#include <thread>
#include <utility>
#include <vector>

namespace engine {

namespace {

// Built on first call, so a static initialiser in another source file can join before this file's
// own globals exist.
Event<>& ServiceResets()
{
    static Event<> actions;
    return actions;
}

Event<>& AfterReset()
{
    static Event<> event;
    return event;
}

std::vector<std::pair<EventToken, std::function<double()>>>& Activities()
{
    static std::vector<std::pair<EventToken, std::function<double()>>> activities;
    return activities;
}

std::vector<std::function<void()>>& StartHooks()
{
    static std::vector<std::function<void()>> hooks;
    return hooks;
}

[[maybe_unused]] const bool startHooksJoined = Engine::JoinReset([] { StartHooks().clear(); });

void RunStartHooks(World& w)
{
    // When a condition fails the hooks stay in the list, so they are tried again at the end of the
    // next frame.
    if (StartHooks().empty() || w.activeScene().buildIndex() < 0 || !w.pendingLoads.empty())
        return;
    // Taken first: a hook may add another, which then waits for the next frame.
    const auto hooks = std::exchange(StartHooks(), {});
    for (const auto& hook : hooks)
        InvokeGuarded(nullptr, hook);
}

} // namespace

void Engine::Frame(double unscaledDelta)
{
    World& w = World::Get();
    Time::Advance(unscaledDelta);
    w.StepScenes();
    Log::RaiseQueued();
    w.RunSystems(FramePhase::Early);
    w.RunStarts();
    w.RunUpdates(false);
    w.RunRoutines(false);
    w.RunSystems(FramePhase::Tweens);
    w.RunUpdates(true);
    w.RunSystems(FramePhase::Late);
    w.RunRoutines(true);
    RunStartHooks(w);
    w.RunDestruction();
}

void Engine::AddStartHook(std::function<void()> hook)
{
    if (hook)
        StartHooks().push_back(std::move(hook));
}

EventToken Engine::AddSystem(FramePhase phase, std::function<void()> system)
{
    return World::Get().systems[static_cast<int>(phase)].Subscribe(std::move(system));
}

void Engine::RemoveSystem(FramePhase phase, EventToken token)
{
    // The token is looked up in this phase's list alone, so pass the phase it was added under.
    World::Get().systems[static_cast<int>(phase)].Unsubscribe(token);
}

EventToken Engine::AddActivity(std::function<double()> secondsToNextChange)
{
    // Counts from 1 and is not rewound when an entry is removed, so an old token cannot remove a
    // newer activity.
    static EventToken next = 0;
    Activities().emplace_back(++next, std::move(secondsToNextChange));
    return next;
}

void Engine::RemoveActivity(EventToken token)
{
    std::erase_if(Activities(), [token](const auto& a) { return a.first == token; });
}

double Engine::SecondsToNextChange()
{
    // A world answer of 2 with activities answering 0.5 and then -1 ends at -1 and returns 0; once
    // the value is 0 or less, the remaining activities are not asked.
    double soonest = World::Get().SecondsToNextChange();
    for (const auto& [token, activity] : Activities()) {
        if (soonest <= 0)
            break;
        soonest = std::min(soonest, activity());
    }
    return std::max(soonest, 0.0);
}

void Backend::WaitForEvents(double seconds)
{
    if (seconds > 0)
        std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

void Engine::RequestQuit() { World::Get().quitRequested = true; }

bool Engine::quitRequested() { return World::Get().quitRequested; }

bool Engine::JoinReset(std::function<void()> action)
{
    ServiceResets().Subscribe(std::move(action));
    return true;
}

Event<>& Engine::reset() { return AfterReset(); }

void Engine::Reset()
{
    // Objects go first: components still save, play sounds and log while they are destroyed.
    World::Get().ResetAll();
    // What other threads logged, a save writer flushed on the way out among them, is heard
    // before the listeners' services are reset.
    Log::RaiseQueued();
    SceneManager::ClearScenes();
    SceneManager::loadFrames(5); // as at start
    Time::Reset();
    // Raise walks a snapshot, so an action that joins while it runs is first called at the next
    // reset.
    ServiceResets().Raise();
    AfterReset().Raise();
}

int RunMainLoop(Backend& backend, const MainLoopOptions& options)
{
    using Clock = std::chrono::steady_clock;
    int frames = 0;
    auto last = Clock::now();
    auto nextFrame = last;
    while (options.frames < 0 || frames < options.frames) {
        if (!backend.PollEvents() || Engine::quitRequested())
            break;
        double delta = options.fixedDelta;
        if (options.realClock) {
            const auto now = Clock::now();
            // A long stall (a breakpoint, a suspended laptop) counts as a third of a second.
            delta = std::min(std::chrono::duration<double>(now - last).count(), 1.0 / 3.0);
            last = now;
        }
        Engine::Frame(delta);
        backend.Present();
        ++frames;
        if (Engine::quitRequested())
            break;
        if (!options.realClock) {
            // What other threads do for the game lands at the same frame in every run.
            WorkerPool::WaitForAll();
            continue;
        }
        const auto now = Clock::now();
        if (Time::targetFrameRate() > 0) {
            // Steps from the previous deadline, not from now, so a sleep that overshoots does not
            // lower the average rate. At 60 frames a second the step is about 16.7 ms: a frame
            // done in 5 ms sleeps about 11.7, one that took 20 moves the deadline to now.
            nextFrame += std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / Time::targetFrameRate()));
            if (nextFrame < now)
                nextFrame = now; // running late: do not try to catch up
        } else {
            nextFrame = now;
        }
        if (!backend.showedChange()) {
            // The cap also keeps an answer of infinity out of the conversion to clock ticks. A
            // change due in 0.03 s with an idleWait of 0.1 gives 0.03.
            const double idle = std::min(Engine::SecondsToNextChange(), options.idleWait);
            const auto wake = now + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(idle));
            if (wake > nextFrame) {
                backend.WaitForEvents(std::chrono::duration<double>(wake - now).count());
                // After a full wait the schedule restarts from the present; if an event cut the
                // wait short, a deadline still ahead stands.
                nextFrame = std::max(nextFrame, Clock::now());
                continue;
            }
        }
        if (nextFrame > now)
            std::this_thread::sleep_until(nextFrame);
    }
    return frames;
}

} // namespace engine
