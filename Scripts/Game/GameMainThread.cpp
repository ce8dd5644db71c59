#include "Game/GameMainThread.h"

#include "engine/core/GameObject.h"

namespace {

// The worker other threads may reach; guarded by LiveMutex, cleared before it is freed.
std::mutex& LiveMutex()
{
    static std::mutex mutex;
    return mutex;
}
GameMainThread* live = nullptr;

} // namespace

void GameMainThread::Awake()
{
    // A copy on an object already on its way out (a reloaded scene's second game manager)
    // must not take over from the live worker, or jobs would find no worker a frame later.
    if (destroyRequested() || gameObject()->destroyRequested())
        return;
    wkr = this;
    std::lock_guard lock(LiveMutex());
    live = this;
}

void GameMainThread::OnDestroy()
{
    std::lock_guard lock(LiveMutex());
    if (live == this)
        live = nullptr;
}

void GameMainThread::AddJob(Job newJob)
{
    if (!newJob)
        return;
    std::lock_guard lock(_mutex);
    jobs.push_back(std::move(newJob));
}

bool GameMainThread::TryAddJob(Job newJob)
{
    std::lock_guard lock(LiveMutex());
    if (!live)
        return false;
    live->AddJob(std::move(newJob));
    return true;
}

std::size_t GameMainThread::pendingJobs() const
{
    std::lock_guard lock(_mutex);
    return jobs.size();
}

void GameMainThread::Update()
{
    // One at a time with the lock released, so that a job may add jobs and other threads
    // keep appending while it runs.
    for (;;) {
        Job job;
        {
            std::lock_guard lock(_mutex);
            if (jobs.empty())
                return;
            job = std::move(jobs.front());
            jobs.pop_front();
        }
        job();
    }
}
