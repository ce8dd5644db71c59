#pragma once
// A few threads that run jobs handed to them, in the order given. Jobs are grouped in batches:
// a batch tells how far its jobs have got and can be waited for. A job that throws counts as
// done (its error is the job's own business: it is not reported here). The pool's destructor
// lets the running jobs end and drops the queued ones (their batches count them done): a game
// that quits does not wait for art it will never show.
//
// A game stepped by hand (tests, tools, a fixed clock) waits for every pool after each frame
// (WaitForAll), so that what the pools do lands at the same frame in every run.

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {

class JobBatch {
public:
    // 0..1: the share of the batch's jobs that are done; 1 for an empty batch.
    float progress() const;
    bool done() const;
    // Blocks until every job of the batch has run.
    void Wait() const;

private:
    friend class WorkerPool;
    mutable std::mutex _mutex;
    mutable std::condition_variable _changed;
    std::size_t _total = 0;
    std::size_t _done = 0;
};

class WorkerPool {
public:
    // At least one thread.
    explicit WorkerPool(int threads);
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    // One fewer than the machine's cores (the main thread keeps one), from 1 to 8.
    static int DefaultThreads();

    int threads() const { return static_cast<int>(_threads.size()); }
    std::shared_ptr<const JobBatch> Run(std::vector<std::function<void()>> jobs);
    // Blocks until nothing is queued or running.
    void WaitIdle();
    // WaitIdle of every pool there is.
    static void WaitForAll();

private:
    struct Job {
        std::function<void()> run;
        std::shared_ptr<JobBatch> batch;
    };
    void Work();
    static void Finish(Job& job);

    std::mutex _mutex;
    std::condition_variable _queued;
    std::condition_variable _idle;
    std::deque<Job> _jobs;
    std::size_t _running = 0;
    bool _stopping = false;
    std::vector<std::thread> _threads;
};

} // namespace engine
