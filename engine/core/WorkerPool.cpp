/*
 * Runs queued jobs on a fixed set of threads and lets callers wait for them. Run puts jobs on one
 * queue under the pool's mutex, each sharing its batch; Work takes them off the front, and Finish
 * counts them in the batch under the batch's own mutex. A process-wide list of pools lets
 * WaitForAll reach each one.
 */
#include "engine/core/WorkerPool.h"

#include <algorithm>

namespace engine {

namespace {

struct Pools {
    std::mutex mutex;
    std::vector<WorkerPool*> all;
};

// Never destroyed: a pool may go down with the statics.
Pools& AllPools()
{
    static auto* pools = new Pools;
    return *pools;
}

} // namespace

float JobBatch::progress() const
{
    std::lock_guard lock(_mutex);
    return _total == 0 ? 1.0f : static_cast<float>(_done) / static_cast<float>(_total);
}

bool JobBatch::done() const
{
    std::lock_guard lock(_mutex);
    return _done == _total;
}

void JobBatch::Wait() const
{
    std::unique_lock lock(_mutex);
    _changed.wait(lock, [this] { return _done == _total; });
}

WorkerPool::WorkerPool(int threads)
{
    const int count = std::max(1, threads);
    _threads.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        _threads.emplace_back([this] { Work(); });
    std::lock_guard lock(AllPools().mutex);
    AllPools().all.push_back(this);
}

// Leaving the list of pools comes first, so WaitForAll cannot reach a pool that is going down.
WorkerPool::~WorkerPool()
{
    {
        Pools& pools = AllPools();
        std::lock_guard lock(pools.mutex);
        pools.all.erase(std::find(pools.all.begin(), pools.all.end(), this));
    }
    // Swapped out so that Finish destroys the dropped callables and wakes their waiters without
    // the pool's mutex held.
    std::deque<Job> dropped;
    {
        std::lock_guard lock(_mutex);
        _stopping = true;
        dropped.swap(_jobs);
    }
    _queued.notify_all();
    for (Job& job : dropped)
        Finish(job);
    for (std::thread& thread : _threads)
        thread.join();
}

void WorkerPool::Finish(Job& job)
{
    job.run = nullptr; // what the job holds goes before the batch counts it done
    {
        std::lock_guard lock(job.batch->_mutex);
        ++job.batch->_done;
    }
    job.batch->_changed.notify_all();
}

int WorkerPool::DefaultThreads()
{
    const int cores = static_cast<int>(std::thread::hardware_concurrency());
    // One core gives 0, raised to 1; 16 cores give 15, cut to 8. An unknown count, reported as 0,
    // gives 1.
    return std::clamp(cores - 1, 1, 8);
}

std::shared_ptr<const JobBatch> WorkerPool::Run(std::vector<std::function<void()>> jobs)
{
    auto batch = std::make_shared<JobBatch>();
    // Set before a job is queued, while no other thread knows the batch, so it needs no lock.
    batch->_total = jobs.size();
    if (jobs.empty())
        return batch;
    {
        std::lock_guard lock(_mutex);
        for (auto& job : jobs)
            _jobs.push_back({std::move(job), batch});
    }
    _queued.notify_all();
    return batch;
}

void WorkerPool::WaitIdle()
{
    std::unique_lock lock(_mutex);
    _idle.wait(lock, [this] { return _jobs.empty() && _running == 0; });
}

void WorkerPool::WaitForAll()
{
    Pools& pools = AllPools();
    std::lock_guard lock(pools.mutex);
    for (WorkerPool* pool : pools.all)
        pool->WaitIdle();
}

void WorkerPool::Work()
{
    std::unique_lock lock(_mutex);
    for (;;) {
        _queued.wait(lock, [this] { return _stopping || !_jobs.empty(); });
        if (_stopping)
            return;
        Job job = std::move(_jobs.front());
        _jobs.pop_front();
        ++_running;
        lock.unlock();
        try {
            job.run();
        } catch (...) {
        }
        // Comes before _running drops, so once WaitIdle returns, the batches of the finished jobs
        // already count them.
        Finish(job);
        lock.lock();
        --_running;
        if (_jobs.empty() && _running == 0)
            _idle.notify_all();
    }
}

} // namespace engine
