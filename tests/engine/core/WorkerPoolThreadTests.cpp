#include "engine/core/WorkerPool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace {

using engine::WorkerPool;

// Holds jobs until opened.
class Gate {
public:
    void Pass()
    {
        std::unique_lock lock(_mutex);
        _opened.wait(lock, [this] { return _open; });
    }
    void Open()
    {
        {
            std::lock_guard lock(_mutex);
            _open = true;
        }
        _opened.notify_all();
    }

private:
    std::mutex _mutex;
    std::condition_variable _opened;
    bool _open = false;
};

std::vector<std::function<void()>> Jobs(int count, const std::function<void()>& job)
{
    return std::vector<std::function<void()>>(static_cast<std::size_t>(count), job);
}

TEST(WorkerPoolTest, EveryJobRunsOnceAndTheBatchCountsWhatIsDone)
{
    WorkerPool pool(3);
    EXPECT_EQ(pool.threads(), 3);
    Gate gate;
    std::atomic<int> ran{0};
    auto batch = pool.Run(Jobs(100, [&] {
        gate.Pass();
        ++ran;
    }));
    EXPECT_EQ(batch->progress(), 0.0f);
    EXPECT_FALSE(batch->done());
    gate.Open();
    batch->Wait();
    EXPECT_EQ(ran, 100);
    EXPECT_EQ(batch->progress(), 1.0f);
    EXPECT_TRUE(batch->done());

    // Batches from several threads at once, waited for as a whole.
    std::vector<std::thread> senders;
    for (int i = 0; i < 4; ++i)
        senders.emplace_back([&] { pool.Run(Jobs(50, [&] { ++ran; })); });
    for (std::thread& t : senders)
        t.join();
    pool.WaitIdle();
    EXPECT_EQ(ran, 300);

    EXPECT_TRUE(pool.Run({})->done()) << "an empty batch is done at once";
}

TEST(WorkerPoolTest, AJobThatThrowsCountsAsDoneAndThePoolGoesOn)
{
    WorkerPool pool(2);
    std::atomic<int> ran{0};
    auto batch = pool.Run(Jobs(10, [&] {
        if (++ran % 2 == 0)
            throw std::runtime_error("no picture");
    }));
    batch->Wait();
    EXPECT_EQ(ran, 10);
    pool.Run(Jobs(5, [&] { ++ran; }))->Wait();
    EXPECT_EQ(ran, 15);
}

// A game that quits while art is queued does not wait for it, and nobody waiting on a batch
// is left waiting for ever.
TEST(WorkerPoolTest, ThePoolGoingDownDropsQueuedJobsAndEndsTheirBatches)
{
    auto pool = std::make_unique<WorkerPool>(1);
    Gate gate;
    std::atomic<int> started{0}, ran{0};
    auto batch = pool->Run(Jobs(11, [&] {
        ++started;
        gate.Pass();
        ++ran;
    }));
    while (started == 0)
        std::this_thread::yield();
    std::thread closing([&] { pool.reset(); });
    // The ten queued behind the running one are dropped before the pool waits for that one.
    while (batch->progress() < 10.0f / 11.0f)
        std::this_thread::yield();
    gate.Open();
    closing.join();
    batch->Wait();
    EXPECT_EQ(ran, 1);
}

} // namespace
