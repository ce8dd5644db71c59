/*
 * Checks the queue that carries jobs from other threads to the main thread. Threads append jobs
 * through a worker component or through the static TryAddJob, and the worker runs them during
 * Step. The static call finds its worker through GameMainThread::wkr and returns false when there
 * is none, which leaves the job to the caller.
 */
#include "Scripts/Game/GameTestFixture.h"

#include "Game/GameMainThread.h"

#include <atomic>
#include <thread>

namespace {

using GameMainThreadTest = GameTest;

TEST_F(GameMainThreadTest, JobsFromManyThreadsRunInOrderOnTheMainThread)
{
    auto* worker = Spawn<GameMainThread>("MainThread");
    Step();
    ASSERT_EQ(GameMainThread::wkr.get(), worker);

    constexpr int Threads = 6;
    constexpr int JobsEach = 2000;
    const auto mainThread = std::this_thread::get_id();
    std::vector<std::pair<int, int>> ran; // touched by the jobs only, on the main thread
    std::atomic<int> offMain{0};
    // Holds the threads back until all of them exist, so that they append at the same time and not
    // one after another.
    std::atomic<bool> go{false};
    std::vector<std::thread> threads;
    for (int t = 0; t < Threads; ++t)
        threads.emplace_back([&, t] {
            while (!go)
                std::this_thread::yield();
            for (int i = 0; i < JobsEach; ++i) {
                auto job = [&, t, i] {
                    if (std::this_thread::get_id() != mainThread)
                        ++offMain;
                    ran.emplace_back(t, i);
                };
                // Half through the worker, half through the static entry point.
                if (i % 2)
                    worker->AddJob(job);
                else
                    ASSERT_TRUE(GameMainThread::TryAddJob(job));
            }
        });
    go = true;
    // Frames drain while the threads are still appending.
    while (ran.size() < static_cast<std::size_t>(Threads * JobsEach)) {
        Step();
        std::this_thread::yield();
    }
    for (auto& th : threads)
        th.join();
    Step();

    EXPECT_EQ(offMain, 0);
    ASSERT_EQ(ran.size(), static_cast<std::size_t>(Threads * JobsEach));
    std::vector<int> next(Threads, 0);
    // Threads may interleave freely, but the jobs of one thread must keep their order, even though
    // they alternate between the two ways in. next[t] is the job number expected from thread t, so
    // a skipped, repeated or swapped job fails.
    for (auto [t, i] : ran) {
        EXPECT_EQ(i, next[t]) << "thread " << t;
        next[t] = i + 1;
    }
    EXPECT_EQ(worker->pendingJobs(), 0u);
}

TEST_F(GameMainThreadTest, AJobAddedByAJobRunsInTheSameDrain)
{
    auto* worker = Spawn<GameMainThread>("MainThread");
    Step();
    std::vector<int> order;
    // The inner job joins the end of the queue, behind the 2 that was already waiting, and still
    // runs before the single Step returns.
    worker->AddJob([&] {
        order.push_back(1);
        worker->AddJob([&] { order.push_back(3); });
    });
    worker->AddJob([&] { order.push_back(2); });
    Step();
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

TEST_F(GameMainThreadTest, WithoutALiveWorkerTheCallerRunsTheJobItself)
{
    EXPECT_FALSE(GameMainThread::TryAddJob([] { }));
    auto* older = Spawn<GameMainThread>("Older");
    auto* newer = Spawn<GameMainThread>("Newer");
    EXPECT_EQ(GameMainThread::wkr.get(), newer) << "the most recently created wins";
    engine::Object::Destroy(newer->gameObject());
    Step();
    // The older worker does not take over when the newer one is destroyed: the reference goes
    // empty and jobs are refused, although an older component was created and not destroyed.
    EXPECT_FALSE(GameMainThread::wkr);
    EXPECT_FALSE(GameMainThread::TryAddJob([] { }));
    EXPECT_NE(older, nullptr);
}

} // namespace
