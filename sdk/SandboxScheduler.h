#pragma once
// When the sandbox services answer. A real service answers later, not inside the call that
// asked; the sandbox runs its answers early in the first frame at least `seconds` of real time
// after they were scheduled (a delay of 0: the next frame), in the order they fall due. Real
// time, so a game paused by a time scale of 0 still hears its store. An engine reset drops
// every answer still waiting.

#include <functional>

namespace sdk {

class SandboxScheduler {
public:
    SandboxScheduler() = delete;
    static void After(double seconds, std::function<void()> action);
    // Answers still waiting.
    static std::size_t waiting();
};

} // namespace sdk
