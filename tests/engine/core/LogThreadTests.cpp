/*
 * Checks how log messages written on worker threads reach listeners. Heard subscribes to the log
 * and records each text, plus how many callbacks ran off the thread that built it. Each test logs
 * from short-lived threads, then lets a frame, a main-thread message or an engine reset deliver
 * what is waiting. Order and count are checked as well as the thread.
 */
#include "support/EngineFixture.h"

#include "engine/core/Log.h"

#include <atomic>
#include <string>
#include <thread>
#include <vector>

using namespace engine;

namespace {

// Every message the log raises, with whether it was raised on the main thread. Touched by the
// listener only, which must run on the main thread: the sanitizer build reports it otherwise.
class Heard {
public:
    Heard()
    {
        // The callback holds this, so a Heard must stay at one address until its destructor
        // unsubscribes.
        _token = Log::messageReceived().Subscribe([this](const std::string& m, const std::string&, LogType) {
            messages.push_back(m);
            offMain += std::this_thread::get_id() != _main;
        });
    }
    ~Heard() { Log::messageReceived().Unsubscribe(_token); }

    std::vector<std::string> messages;
    int offMain = 0;

private:
    // Set before the constructor body subscribes, and taken from the constructing thread, so build
    // a Heard on the main thread.
    std::thread::id _main = std::this_thread::get_id();
    EventToken _token;
};

using LogThreadTest = EngineTest;

TEST_F(LogThreadTest, AMessageFromAWorkerIsRaisedOnTheMainThreadInTheNextFrame)
{
    Heard heard;
    std::thread([] { Log::Warning("from the ad thread"); }).join();
    EXPECT_TRUE(heard.messages.empty()) << "listeners are not called off the main thread";
    Step();
    EXPECT_EQ(heard.messages, (std::vector<std::string>{"from the ad thread"}));
    EXPECT_EQ(heard.offMain, 0);
    Step();
    EXPECT_EQ(heard.messages.size(), 1u) << "raised once";
}

TEST_F(LogThreadTest, AMainThreadMessageComesAfterTheWorkersMessagesLoggedBeforeIt)
{
    Heard heard;
    std::thread([] { Log::Info("first, on a worker"); }).join();
    // No Step here: logging on the main thread must itself deliver the waiting worker message
    // first.
    Log::Info("second, on the main thread");
    EXPECT_EQ(heard.messages, (std::vector<std::string>{"first, on a worker", "second, on the main thread"}));
}

TEST_F(LogThreadTest, ManyWorkersLogWhileTheMainThreadRunsFrames)
{
    Heard heard;
    constexpr int Threads = 4;
    constexpr int Each = 300;
    std::atomic<int> done{0};
    std::vector<std::thread> workers;
    for (int t = 0; t < Threads; ++t)
        workers.emplace_back([t, &done] {
            for (int i = 0; i < Each; ++i)
                Log::Info(std::to_string(t) + ":" + std::to_string(i));
            ++done;
        });
    while (done < Threads) {
        Step();
        Log::Info("main");
    }
    for (auto& w : workers)
        w.join();
    // Delivers whatever the workers logged after the loop's last frame.
    Step();

    EXPECT_EQ(heard.offMain, 0);
    // next[t] is the number expected from thread t: after "2:0" comes "2:1", whatever other
    // threads log in between.
    std::vector<int> next(Threads, 0);
    int fromWorkers = 0;
    for (const std::string& m : heard.messages) {
        if (m == "main")
            continue;
        // Reads one digit, so Threads must not exceed 10.
        const int t = m[0] - '0';
        EXPECT_EQ(m, std::to_string(t) + ":" + std::to_string(next[t])) << "in the order each thread logged";
        ++next[t];
        ++fromWorkers;
    }
    EXPECT_EQ(fromWorkers, Threads * Each);
}

TEST_F(LogThreadTest, AResetRaisesTheMessagesStillWaiting)
{
    // A writer thread's last report at exit, say, when no frame follows.
    Heard heard;
    std::thread([] { Log::Error("the last save failed"); }).join();
    Engine::Reset();
    EXPECT_EQ(heard.messages, (std::vector<std::string>{"the last save failed"}));
    Step();
    EXPECT_EQ(heard.messages.size(), 1u);
}

} // namespace
