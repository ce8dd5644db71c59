#pragma once
// Moves work onto the main thread: jobs appended from any thread run in order, once per frame,
// in this component's Update. It is not kept across scene loads.

#include "engine/core/Component.h"

#include <deque>
#include <functional>
#include <mutex>

class GameMainThread final : public engine::Behaviour {
public:
    using Job = std::function<void()>;

    // The most recently created worker (one on an object already being destroyed does not
    // count); reads null once it is destroyed. Main thread only.
    static inline engine::Ref<GameMainThread> wkr;

    // Appends a job; callable from any thread while this worker lives.
    void AddJob(Job newJob);
    // Appends to the live worker from any thread; false (nothing queued) when there is none,
    // and the caller runs the job itself.
    static bool TryAddJob(Job newJob);

    std::size_t pendingJobs() const;

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    mutable std::mutex _mutex;
    std::deque<Job> jobs;
};
