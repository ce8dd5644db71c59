// The consent service's completions arrive on worker threads, as from the real service; the
// manager must reach game state only on the main thread.

#include "Scripts/AdsManager/Ad/PrivacyTestFixture.h"

#include "Game/GameMainThread.h"

#include <thread>

namespace {

class PrivacyThreadTest : public PrivacyTest {
protected:
    // Frames until `done`, each one after the workers delivered what they had.
    template <typename F> static bool FramesUntil(F done, int limit = 100)
    {
        for (int i = 0; i < limit; ++i) {
            if (done())
                return true;
            sdk::consent::ConsentSandbox::JoinWorkers();
            Step(0.1);
        }
        return done();
    }
};

TEST_F(PrivacyThreadTest, WorkerCompletionsReachTheManagerOnTheMainThreadOnly)
{
    Consent(R"("updateDelay": 0)", /*worker=*/true);
    const std::thread::id mainThread = std::this_thread::get_id();
    int offMain = 0;
    std::vector<bool> answers;
    PrivacyConsentManager::OnConsentGathered.Subscribe([&](bool consent) {
        if (std::this_thread::get_id() != mainThread)
            ++offMain;
        answers.push_back(consent);
    });

    PrivacyConsentManager* manager = StartConsent();
    ASSERT_TRUE(FramesUntil([] { return Form() != nullptr; }));
    Answer("Agree");
    ASSERT_TRUE(FramesUntil([&] { return manager->completedFlows() == 1; }));

    // The player changes their mind over and over; each change lands once, in order.
    constexpr int Changes = 40;
    for (int i = 0; i < Changes; ++i) {
        manager->ShowPrivacyOptions();
        ASSERT_TRUE(FramesUntil([] { return Form() != nullptr; })) << i;
        Answer(i % 2 ? "Agree" : "Decline");
        ASSERT_TRUE(FramesUntil([&] { return manager->completedFlows() == i + 2; })) << i;
        EXPECT_EQ(StoredConsent(), i % 2) << i;
        EXPECT_EQ(Personalized(), i % 2 == 1) << i;
    }
    EXPECT_EQ(offMain, 0);
    ASSERT_EQ(answers.size(), std::size_t{Changes + 1});
    EXPECT_TRUE(answers.front());
    EXPECT_EQ(answers.back(), (Changes - 1) % 2 == 1);
}

TEST_F(PrivacyThreadTest, ACompletionForAManagerThatWentIsDropped)
{
    Consent(R"("updateDelay": 0)", /*worker=*/true);
    PrivacyConsentManager* manager = StartConsent();
    const engine::Ref<PrivacyConsentManager> ref(manager);
    Step(0.1); // the update is sent
    // The manager goes while its answer is on the way; the queue outlives it.
    engine::GameObject::Create("Queue")->AddComponent<GameMainThread>();
    engine::Object::Destroy(manager->gameObject());
    for (int i = 0; i < 5; ++i) {
        sdk::consent::ConsentSandbox::JoinWorkers();
        Step(0.1);
    }
    EXPECT_EQ(ref.get(), nullptr);
    EXPECT_EQ(Form(), nullptr);
    EXPECT_FALSE(Personalized());
}

} // namespace
