#include "support/EngineFixture.h"

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"

#include <stdexcept>
#include <string>
#include <vector>

using namespace engine;

namespace {

using EventTest = EngineTest;

TEST_F(EventTest, HandlersChangedWhileRaised)
{
    Event<int> event;
    std::vector<std::string> calls;
    EventToken second = 0;
    auto* owner = GameObject::Create("Owner");
    event.Subscribe([&](int) {
        calls.push_back("first");
        event.Unsubscribe(second);                               // not reached yet: skipped
        event.Subscribe([&](int) { calls.push_back("added"); }); // waits for the next raise
    });
    second = event.Subscribe([&](int) { calls.push_back("second"); });
    event.Subscribe(owner, [&](int) {
        calls.push_back("self-removing");
        event.Unsubscribe(owner);
    });
    event.Raise(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "self-removing"}));
    calls.clear();
    event.Raise(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "added"}));
}

TEST_F(EventTest, UnsubscribeByOwnerTakesItsMostRecentEntry)
{
    Event<> event;
    std::string calls;
    auto* owner = GameObject::Create("Owner");
    auto* other = GameObject::Create("Other");
    event.Subscribe(owner, [&] { calls += "a"; });
    event.Subscribe(owner, [&] { calls += "b"; });
    event.Subscribe(other, [&] { calls += "c"; });
    EXPECT_TRUE(event.Unsubscribe(owner));
    event.Raise();
    EXPECT_EQ(calls, "ac");
    EXPECT_TRUE(event.Unsubscribe(owner));
    EXPECT_FALSE(event.Unsubscribe(owner));
    EXPECT_EQ(event.size(), 1u) << "the other owner's entry stays";
    EXPECT_THROW(event.Subscribe(nullptr, [] { }), std::invalid_argument);
}

// A component that counts its calls into memory it owns: reaching it once freed is a
// use after free, which the sanitizer builds report.
class Listener final : public Behaviour {
public:
    std::vector<int> heard;
    void Hear(int value) { heard.push_back(value); }
};

TEST_F(EventTest, AFreedOwnerIsNeverCalledAndIsPruned)
{
    Event<int> event;
    int tokenCalls = 0;
    event.Subscribe([&](int) { ++tokenCalls; });
    auto* kept = GameObject::Create("Kept")->AddComponent<Listener>();
    auto* freed = GameObject::Create("Freed")->AddComponent<Listener>();
    event.Subscribe(kept, [kept](int v) { kept->Hear(v); });
    // Subscribed twice, under the component and under its object; it never unsubscribes.
    event.Subscribe(freed, [freed](int v) { freed->Hear(v); });
    event.Subscribe(freed->gameObject(), [freed](int v) { freed->Hear(v); });
    event.Raise(1);
    EXPECT_EQ(freed->heard, (std::vector<int>{1, 1}));

    Object::Destroy(freed->gameObject());
    event.Raise(2); // asked to go, not yet gone: still called
    EXPECT_EQ(freed->heard, (std::vector<int>{1, 1, 2, 2}));
    Step(); // freed at the frame's end
    EXPECT_EQ(event.size(), 2u) << "the freed owner's entries are dropped";
    event.Raise(3);
    EXPECT_EQ(kept->heard, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(tokenCalls, 3);
}

TEST_F(EventTest, AnOwnerFreedDuringARaiseIsNotCalledAfterwards)
{
    Event<> event;
    auto* victim = GameObject::Create("Victim")->AddComponent<Listener>();
    auto* killer = GameObject::Create("Killer");
    // Destroying at once, the way a reset does in the middle of a raise.
    event.Subscribe(killer, [] { Engine::Reset(); });
    event.Subscribe(victim, [victim] { victim->Hear(1); });
    event.Raise();
    EXPECT_TRUE(event.empty());
}

TEST_F(EventTest, SubscribingDropsFreedOwnersOfAnEventNeverRaised)
{
    Event<> event;
    for (int i = 0; i < 50; ++i) {
        auto* go = GameObject::Create("Transient");
        event.Subscribe(go, [] { });
        Object::Destroy(go);
        Step();
    }
    EXPECT_LE(event.size(), 1u);
}

} // namespace
