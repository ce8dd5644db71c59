#include "sdk/SandboxScheduler.h"

#include "engine/core/Engine.h"
#include "engine/core/Time.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace sdk {

namespace {

struct Due {
    double at;
    std::int64_t frame; // scheduled in this frame: runs in a later one
    std::uint64_t order;
    std::function<void()> action;
};

struct Queue {
    std::vector<Due> due;
    std::uint64_t next = 0;
    bool system = false;
};

Queue& Get()
{
    static Queue queue;
    return queue;
}

void RunDue()
{
    Queue& q = Get();
    const double now = engine::Time::realtimeSinceStartup();
    const std::int64_t frame = engine::Time::frameCount();
    std::vector<Due> ready;
    std::erase_if(q.due, [&](Due& d) {
        if (d.at > now || d.frame >= frame)
            return false;
        ready.push_back(std::move(d));
        return true;
    });
    std::sort(ready.begin(), ready.end(), [](const Due& a, const Due& b) {
        return a.at != b.at ? a.at < b.at : a.order < b.order;
    });
    // An action may schedule more; those wait for a later frame.
    for (Due& d : ready)
        d.action();
}

[[maybe_unused]] const bool schedulerResets = engine::Engine::JoinReset([] { Get().due.clear(); });

} // namespace

void SandboxScheduler::After(double seconds, std::function<void()> action)
{
    Queue& q = Get();
    if (!q.system) {
        // Systems outlive engine resets, so one is enough for the process.
        engine::Engine::AddSystem(engine::FramePhase::Early, RunDue);
        q.system = true;
    }
    q.due.push_back({engine::Time::realtimeSinceStartup() + std::max(0.0, seconds), engine::Time::frameCount(),
                     q.next++, std::move(action)});
}

std::size_t SandboxScheduler::waiting() { return Get().due.size(); }

} // namespace sdk
