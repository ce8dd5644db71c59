/*
 * Exercises countdown timers from creation to removal, together with the manager that registers,
 * ticks and saves them. Creating or destroying a timer only queues the change; the next frame
 * applies it, saves it and announces new timers, so the tests step once before they look. A timer
 * runs only while it has subscribers, and the Listener records each tick or stop it receives and
 * can call back into the manager from there. Time moves by Advance, while Step lets the manager
 * notice it.
 */
#include "Scripts/Game/GameTestFixture.h"

#include "Game/RCGameSettings.h"
#include "Game/RCTimerManager.h"
#include "Game/SaveFile.h"

#include <functional>

namespace {

constexpr double Hour = 3600;

struct Call {
    std::string what; // "tick" or "stop"
    std::string key;
    double seconds;
};

// A subscriber that records its calls and can act from inside them.
class Listener : public engine::Behaviour, public IRCTimer {
public:
    std::vector<Call> calls;
    // These optional hooks run after the call has been recorded, so a test can change timers from
    // inside a callback and still find the call in the list.
    std::function<void(RCTimer&)> onStop;
    std::function<void(RCTimer&)> onTick;

    void TimerTick(RCTimer& timer, double seconds) override
    {
        calls.push_back({"tick", timer.key, seconds});
        if (onTick)
            onTick(timer);
    }
    void TimerStop(RCTimer& timer, double seconds) override
    {
        calls.push_back({"stop", timer.key, seconds});
        if (onStop)
            onStop(timer);
    }
    int Count(const std::string& what) const
    {
        int n = 0;
        for (auto& c : calls)
            n += c.what == what;
        return n;
    }
};

class RCTimerTest : public GameTest {
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        StartManagers();
    }
    // Also used after an engine reset to act out a restart of the app, which is why it overwrites
    // the raw pointers to the old objects. The settings come first, because the manager builds its
    // timers from the records saved there.
    void StartManagers()
    {
        settings = Spawn<RCGameSettings>("Settings");
        manager = Spawn<RCTimerManager>("Timers");
        listener = Spawn<Listener>("Listener");
        Step(); // Start runs; Updates begin
    }
    // Reads the save file itself and not the settings in memory, so a test sees what a restart
    // would find. If no settings object exists there is nothing to flush and the file is read as
    // it stands.
    RCGameData OnDisk() const
    {
        if (RCGameSettings::instance)
            RCGameSettings::instance->Flush(); // saves are written in the background
        return ReadSaveFile(dataDir / RCGameSettings::FileName);
    }

    RCGameSettings* settings = nullptr;
    RCTimerManager* manager = nullptr;
    Listener* listener = nullptr;
};

TEST_F(RCTimerTest, ACreatedTimerIsRegisteredAtTheNextFrameAndAnnounced)
{
    std::vector<std::string> created;
    manager->TimerCreatedEvent.Subscribe([&](RCTimer& t, const std::string& key) {
        created.push_back(key);
        // Subscribing from inside the announcement works only if the timer is already in the
        // registry. It also sets the timer going, which the running() check below relies on.
        EXPECT_TRUE(manager->SubsricbeToTimer(listener, t.key)) << "registered when announced";
    });

    // The timer object is returned at once, although lookups by key fail and nothing is saved
    // until the next frame.
    auto wheel = manager->CreateWheelTimer(24);
    ASSERT_TRUE(wheel);
    EXPECT_FALSE(manager->SubsricbeToWheelTimer(listener)) << "only queued so far";
    EXPECT_FALSE(manager->GetWheelTimer());
    EXPECT_TRUE(OnDisk().timers.empty());

    Step();
    EXPECT_EQ(created, std::vector<std::string>{"wheel"});
    EXPECT_EQ(manager->GetWheelTimer(), wheel);
    ASSERT_NE(OnDisk().timers.Find("wheel"), nullptr);
    EXPECT_EQ(OnDisk().timers.Find("wheel")->time.TotalSeconds(), 24 * Hour);
    EXPECT_TRUE(wheel->running());

    Advance(Hour);
    Step();
    ASSERT_FALSE(listener->calls.empty());
    EXPECT_EQ(listener->calls.back().what, "tick");
    // A tick passes the seconds left, while percent is the share that has passed: after 1 of 24
    // hours that is 82800 seconds and 1/24, about 0.042.
    EXPECT_DOUBLE_EQ(listener->calls.back().seconds, 23 * Hour);
    EXPECT_NEAR(wheel->percent, 1.0f / 24, 1e-6f);
}

TEST_F(RCTimerTest, AKeyInUseIsIgnored)
{
    auto first = manager->CreatePresentTimer(30);
    // Both calls return a timer, because neither key is registered yet. The clash is settled when
    // the queue is applied, and the first one wins: 30 minutes, or 1800 seconds, is what gets
    // saved.
    auto second = manager->CreatePresentTimer(10); // same frame: both queued
    ASSERT_TRUE(first && second);
    Step();
    EXPECT_EQ(manager->GetPresentTimer(), first) << "the second of one frame is dropped";
    EXPECT_EQ(OnDisk().timers.Find("present")->time.TotalSeconds(), 30 * 60);

    EXPECT_FALSE(manager->CreatePresentTimer(5)) << "registered key";
    // Adding a ready-made timer skips the check made by the create call, so the key has to be
    // checked again when the queue is applied.
    manager->AddTimer(std::make_shared<RCTimer>(now, 1, "present"));
    Step();
    EXPECT_EQ(manager->GetPresentTimer(), first);
}

TEST_F(RCTimerTest, ChangesFromInsideCallbacksWaitForTheNextFrame)
{
    manager->CreateWheelTimer(1);
    Step();
    ASSERT_TRUE(manager->SubsricbeToWheelTimer(listener));

    int createdInFrame = 0;
    // Runs while the manager is ticking its timers. Applying the removal or the new timer right
    // here would change the registry in the middle of that pass.
    listener->onStop = [&](RCTimer& t) {
        manager->DestroyTimer(manager->GetTimer(t.key));
        manager->CreatePresentTimer(30);
        // The registry does not change while it is being ticked.
        EXPECT_TRUE(manager->GetWheelTimer());
        EXPECT_FALSE(manager->GetPresentTimer());
    };
    manager->TimerCreatedEvent.Subscribe([&](RCTimer&, const std::string& key) {
        if (key == "present") {
            ++createdInFrame;
            manager->CreateTimerHour(2, "bonus"); // from the announcement: next frame
            EXPECT_FALSE(manager->GetTimer("bonus"));
        }
    });

    // The changes spread over three frames. The first sends the stop and queues both the removal
    // of wheel and the creation of present. The second applies them and announces present, which
    // queues bonus. The third registers bonus, leaving present and bonus on disk.
    Advance(Hour);
    Step();
    EXPECT_EQ(listener->Count("stop"), 1);
    EXPECT_FALSE(manager->GetWheelTimer()->running());

    Step();
    EXPECT_FALSE(manager->GetWheelTimer());
    EXPECT_TRUE(manager->GetPresentTimer());
    EXPECT_EQ(createdInFrame, 1);
    EXPECT_FALSE(manager->GetTimer("bonus"));
    EXPECT_EQ(OnDisk().timers.Find("wheel"), nullptr);

    Step();
    EXPECT_TRUE(manager->GetTimer("bonus"));
    EXPECT_EQ(OnDisk().timers.size(), 2u);
}

TEST_F(RCTimerTest, ATimerThatEndedWhileTheAppWasClosedStopsOnTheFirstFrameAfterSubscribing)
{
    manager->CreatePresentTimer(30);
    Step();

    // Quit, then come back an hour later.
    engine::Engine::Reset();
    // The clock moves while no manager exists, so nothing sees the timer pass its end at 30
    // minutes.
    Advance(Hour);
    StartManagers();
    auto present = manager->GetPresentTimer();
    ASSERT_TRUE(present);
    EXPECT_FALSE(present->running()) << "idle until someone subscribes";
    Step();
    EXPECT_TRUE(listener->calls.empty());

    ASSERT_TRUE(manager->SubsricbeToPresentTimer(listener));
    // The timer is 30 minutes past its end, so the subscriber gets one stop and no tick. The
    // seconds left are held at 0 instead of going negative, and percent is held at 1.
    Step();
    ASSERT_EQ(listener->calls.size(), 1u);
    EXPECT_EQ(listener->calls[0].what, "stop");
    EXPECT_EQ(listener->calls[0].seconds, 0);
    EXPECT_FALSE(present->running());
    EXPECT_EQ(present->percent, 1.0f);
    EXPECT_TRUE(manager->GetPresentTimer()) << "stopped timers stay until destroyed";
}

TEST_F(RCTimerTest, SubscriptionsCountOneByOne)
{
    manager->CreateWheelTimer(24);
    Step();
    auto wheel = manager->GetWheelTimer();
    manager->SubsricbeToWheelTimer(listener);
    // The same listener is added a second time on purpose. Subscriptions are not merged, so one
    // frame brings two ticks, and each unsubscribe takes away just one of them.
    manager->SubsricbeToWheelTimer(listener);
    Step();
    EXPECT_EQ(listener->Count("tick"), 2);

    manager->UnsubsricbeFromWheelTimer(listener);
    listener->calls.clear();
    Step();
    EXPECT_EQ(listener->Count("tick"), 1);
    EXPECT_TRUE(wheel->running());

    // Removing the last subscription stops the timer at once, without waiting for a frame, but
    // leaves it registered.
    manager->UnsubsricbeFromWheelTimer(listener);
    EXPECT_FALSE(wheel->running());
    listener->calls.clear();
    Step();
    EXPECT_TRUE(listener->calls.empty());

    // Null senders and unknown keys do nothing.
    EXPECT_FALSE(manager->SubsricbeToTimer(listener, "nothing"));
    manager->SubsricbeToWheelTimer(nullptr);
    EXPECT_FALSE(wheel->running());
    manager->UnsubsricbeFromTimer(listener, "nothing");
    manager->DestroyTimerForKey("nothing");
    // It has the same key as the registered timer but is another object. DestroyTimer goes by the
    // object, so the real wheel timer must survive.
    RCTimer stranger(now, 1, "wheel");
    manager->DestroyTimer(&stranger); // not the registered one
    Step();
    EXPECT_EQ(manager->GetWheelTimer(), wheel);
}

TEST_F(RCTimerTest, AZeroLengthTimerStopsOnItsFirstTick)
{
    manager->CreateTimerMinutes(0, "now");
    Step();
    manager->SubsricbeToTimer(listener, "now");
    Step();
    ASSERT_EQ(listener->calls.size(), 1u);
    EXPECT_EQ(listener->calls[0].what, "stop");
    // With a length of zero the share that has passed cannot be worked out by division, yet it
    // must read as finished.
    EXPECT_EQ(manager->GetTimer("now")->percent, 1.0f);
}

TEST_F(RCTimerTest, StopKeepsStopCallbacksButDropsTicks)
{
    // Used without a manager: Subscribe sets the timer going and the test calls Tick by hand. When
    // the end is reached, the tick subscribers are dropped and the stop subscribers are kept.
    RCTimer timer(now, TimeSpan::FromSeconds(10), "t");
    timer.Subscribe(listener);
    timer.Tick();
    EXPECT_EQ(listener->Count("tick"), 1);
    Advance(10);
    timer.Tick();
    EXPECT_EQ(listener->Count("stop"), 1);
    EXPECT_TRUE(timer.timerTickEvent.empty());
    EXPECT_EQ(timer.timerStopEvent.size(), 1u);
    timer.Tick(); // not running any more
    // One tick and one stop. A stopped timer ignores further Tick calls, so the stop is not sent
    // twice.
    EXPECT_EQ(listener->calls.size(), 2u);
}

TEST_F(RCTimerTest, ADestroyedSubscriberIsNotCalled)
{
    manager->CreateWheelTimer(24);
    Step();
    manager->SubsricbeToWheelTimer(listener);
    engine::Object::Destroy(listener->gameObject());
    Step(); // destroyed at the end of this frame
    // The listener is freed only at the end of the previous frame, so this is the first frame in
    // which the timer can find its subscriber gone and go idle.
    Step();
    EXPECT_FALSE(manager->GetWheelTimer()->running()) << "nobody left to tick for";
    EXPECT_TRUE(manager->GetWheelTimer()->timerTickEvent.empty());
    // One hour past the end of the 24 hour timer, so a timer that was still running would now send
    // its stop to the destroyed listener.
    Advance(25 * Hour);
    Step(); // must not reach the freed listener
    EXPECT_FALSE(manager->GetWheelTimer()->running());
}

TEST_F(RCTimerTest, AListenerThatIsNoSceneComponentIsRefused)
{
    // It has the callbacks but, unlike Listener, does not derive from Behaviour. Subscribe must
    // refuse it, log one error and leave the timer idle.
    struct Plain final : IRCTimer {
        int calls = 0;
        void TimerTick(RCTimer&, double) override { ++calls; }
        void TimerStop(RCTimer&, double) override { ++calls; }
    } plain;
    RCTimer timer(now, TimeSpan::FromSeconds(10), "t");
    timer.Subscribe(&plain);
    EXPECT_FALSE(timer.running());
    EXPECT_EQ(log.Messages(engine::LogType::Error).size(), 1u);
    timer.Tick();
    EXPECT_EQ(plain.calls, 0);
}

TEST_F(RCTimerTest, TheRegistryIsBuiltFromThePersistedRecordsAndASecondOneDestroysItself)
{
    manager->CreateWheelTimer(24);
    manager->CreatePresentTimer(30);
    Step();
    // Copied out before the reset, because the timer it comes from belongs to the manager that is
    // about to go.
    const auto wheelStart = manager->GetWheelTimer()->startDate;

    engine::Engine::Reset();
    StartManagers();
    ASSERT_TRUE(manager->GetWheelTimer());
    ASSERT_TRUE(manager->GetPresentTimer());
    // The saved start is taken over as it was. A timer that began again at each launch would never
    // run out for a player who restarts often.
    EXPECT_EQ(manager->GetWheelTimer()->startDate, wheelStart);
    EXPECT_EQ(manager->GetWheelTimer()->endDate, wheelStart + TimeSpan::FromSeconds(24 * Hour));

    engine::Ref<RCTimerManager> copy(Spawn<RCTimerManager>("Timers again"));
    Step();
    EXPECT_FALSE(copy);
    EXPECT_EQ(RCTimerManager::instance.get(), manager);
}

} // namespace
