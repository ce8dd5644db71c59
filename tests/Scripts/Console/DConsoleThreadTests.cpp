/*
 * Checks that the console can be called from any thread while its text and the log listeners are
 * touched only on the main one. A worker's message waits until the next Step, and an exception
 * must not appear twice although it can arrive both directly and through the log.
 */
#include "Scripts/Game/GameTestFixture.h"

#include "Console/DConsole.h"

#include <stdexcept>
#include <thread>

namespace {

// A console without its panel: the text it keeps is all these tests read.
class DConsoleThreadTest : public GameTest {
protected:
    DConsole* Start()
    {
        Config::isDebug = true;
        auto* console = Spawn<DConsole>("DConsole");
        Step();
        console->ClearConsole();
        log.Clear();
        return console;
    }
};

TEST_F(DConsoleThreadTest, CallsFromOtherThreadsLandAtTheNextUpdate)
{
    auto* console = Start();
    // Joining at once means that the call has fully returned before the checks, so the empty text
    // shows a message that is waiting, not one still on its way.
    std::thread([] { DConsole::LogWarning("from the ad thread"); }).join();
    EXPECT_EQ(console->console(), "") << "not touched off the main thread";
    EXPECT_TRUE(log.Lines().empty()) << "log listeners hear it on the main thread";
    Step();
    EXPECT_EQ(console->console(), "<color=orange>from the ad thread</color>\n");
    EXPECT_EQ(log.Messages(engine::LogType::Warning), (std::vector<std::string>{"from the ad thread"}));
    EXPECT_TRUE(console->isShow());
}

TEST_F(DConsoleThreadTest, AnExceptionReportedOnAWorkerIsAddedOnce)
{
    auto* console = Start();
    std::thread([] { DConsole::LogException(std::runtime_error("reward callback failed")); }).join();
    // Two frames, because a second copy coming back through the log could land a frame later than
    // the first.
    Step();
    Step();
    EXPECT_EQ(console->console(), "<color=#ff0000>reward callback failed</color>\n");

    // An exception the console did not report itself still reaches it through the log.
    console->ClearConsole();
    // The same message text as before is used, so a filter that dropped repeats by comparing text
    // would wrongly swallow this one. The newline inside the tags marks it as having come through
    // the log.
    std::thread([] { engine::Log::Exception(std::runtime_error("reward callback failed")); }).join();
    Step();
    Step();
    EXPECT_EQ(console->console(), "<color=#ff0000>reward callback failed\n</color>\n");
}

} // namespace
