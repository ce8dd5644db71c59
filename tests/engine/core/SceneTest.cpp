/*
 * Checks scene loading by name and index, objects kept across loads, asynchronous loads and the
 * asset purge. The fixture registers two scenes that both build a Manager, so loading the second
 * while the first Manager is kept produces a duplicate that must remove itself. Loads take effect
 * in a later frame, so the tests request one, step, and then look at the active scene.
 */
#include "support/EngineFixture.h"

#include "engine/core/GameObject.h"

using namespace engine;

namespace {

// A manager kept across loads that can tell whether it is a copy.
class Manager : public Behaviour {
public:
    static inline Manager* instance = nullptr;
    static inline int copiesDestroyed = 0;
    bool isCopy = false;

protected:
    void Awake() override
    {
        // A later Manager marks itself and leaves instance alone; the first one stays the owner.
        if (instance && instance != this) {
            isCopy = true;
            ++copiesDestroyed;
            Destroy(gameObject());
            return;
        }
        instance = this;
        DontDestroyOnLoad(gameObject());
    }
    void OnDestroy() override
    {
        // Without this test the duplicate's destruction would clear the pointer to the Manager
        // that is kept.
        if (instance == this)
            instance = nullptr;
    }
};

class SceneTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        // These statics outlive a test, so each one starts by clearing them.
        Manager::instance = nullptr;
        Manager::copiesDestroyed = 0;
        // Registration order gives the build index: Boot is 0 and Lobby is 1, which LoadScene(1)
        // relies on.
        SceneManager::AddScene("Boot", [](Scene&) {
            GameObject::Create("Managers")->AddComponent<Manager>();
            GameObject::Create("BootOnly");
        });
        SceneManager::AddScene("Lobby", [](Scene&) {
            GameObject::Create("Managers")->AddComponent<Manager>(); // a copy placed in the scene
            GameObject::Create("LobbyOnly");
        });
    }
};

TEST_F(SceneTest, LoadReplacesTheSceneAndKeepsKeptObjects)
{
    SceneManager::LoadScene("Boot");
    EXPECT_EQ(GameObject::Find("BootOnly"), nullptr); // applied at the start of the next frame
    Step();
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Boot");
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex(), 0);
    Manager* first = Manager::instance;
    ASSERT_NE(first, nullptr);
    // A Ref turns false once its object is destroyed, so it can be tested after the load, when a
    // raw pointer could not.
    Ref<GameObject> bootOnly(GameObject::Find("BootOnly"));
    ASSERT_TRUE(bootOnly);

    SceneManager::LoadScene(1);
    Step();
    EXPECT_FALSE(bootOnly);
    EXPECT_NE(GameObject::Find("LobbyOnly"), nullptr);
    EXPECT_EQ(Manager::instance, first);
    EXPECT_EQ(Manager::copiesDestroyed, 1);
    EXPECT_EQ(Object::FindObjectsOfType<Manager>().size(), 1u); // the copy awaits destruction
    Step();
    EXPECT_EQ(Object::FindObjectsOfType<Manager>(true).size(), 1u);
    EXPECT_EQ(Object::FindObjectOfType<Manager>(), first);
}

TEST_F(SceneTest, AsyncLoadHoldsAtNinetyPercentUntilActivationIsAllowed)
{
    SceneManager::LoadScene("Boot");
    Step();
    auto op = SceneManager::LoadSceneAsync("Lobby");
    ASSERT_TRUE(op);
    // Must be set before the first Step, or the load could activate the scene before the hold
    // applies.
    op->allowSceneActivation(false);
    int completions = 0;
    op->completed.Subscribe([&](AsyncOperation&) { ++completions; });

    float last = 0;
    // Ten frames give the load time to reach its hold. Progress may pause but must not go back.
    for (int i = 0; i < 10; ++i) {
        Step();
        EXPECT_GE(op->progress(), last);
        last = op->progress();
    }
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    EXPECT_FALSE(op->isDone());
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Boot");

    op->allowSceneActivation(true);
    Step();
    EXPECT_TRUE(op->isDone());
    EXPECT_FLOAT_EQ(op->progress(), 1.0f);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Lobby");
}

TEST_F(SceneTest, UnknownScenesAreReportedAndNotLoaded)
{
    EXPECT_TRUE(SceneManager::CanStreamedLevelBeLoaded("Lobby"));
    EXPECT_FALSE(SceneManager::CanStreamedLevelBeLoaded("Nowhere"));
    EXPECT_EQ(SceneManager::LoadSceneAsync("Nowhere"), nullptr);
    EXPECT_EQ(SceneManager::LoadSceneAsync(7), nullptr);
    SceneManager::LoadScene("Nowhere");
    Step();
    // The failed load leaves the initial unnamed scene active.
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "");
}

TEST_F(SceneTest, UnloadUnusedAssetsReportsProgressAndRunsThePurge)
{
    int purges = 0;
    auto token = Resources::unloadingUnusedAssets().Subscribe([&] { ++purges; });
    auto op = Resources::UnloadUnusedAssets();
    float last = 0;
    while (!op->isDone()) {
        Step();
        // Stricter than the load test: progress must rise in each frame, the finishing one
        // included.
        EXPECT_GT(op->progress(), last);
        last = op->progress();
        // Ends the loop with a failure if the operation never finishes.
        ASSERT_LT(Time::frameCount(), 100);
    }
    Resources::unloadingUnusedAssets().Unsubscribe(token);
    EXPECT_EQ(purges, 1);
    EXPECT_FLOAT_EQ(op->progress(), 1.0f);
}

} // namespace
