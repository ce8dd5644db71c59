/*
 * Exercises both singleton bases through two empty component types, then the real game manager.
 * Each case spawns or looks up instances, steps the engine so that pending scene loads and
 * destroys take effect, and then checks who survived. Warnings serve as evidence throughout:
 * Instance is silent when it finds something and warns when it has to create, so the log is
 * cleared before a phase whose warnings are counted.
 */
#include "Scripts/Game/GameTestFixture.h"

#include "Console/DConsole.h"
#include "Game/RCGameManager.h"
#include "Game/Singleton.h"

namespace {

class SceneThing final : public Singleton<SceneThing> { };
class KeptThing final : public SingletonDontDestroy<KeptThing> { };

class SingletonTest : public GameTest {
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        engine::SceneManager::AddScene("A", [](engine::Scene&) { });
        engine::SceneManager::AddScene("B", [](engine::Scene&) { });
        engine::SceneManager::LoadScene("A");
        Step();
    }
    void LoadScene(const char* name)
    {
        engine::SceneManager::LoadScene(name);
        Step();
    }
    std::vector<std::string> Warnings() const { return log.Messages(engine::LogType::Warning); }
};

TEST_F(SingletonTest, InstanceWarnsThenCreatesAnObjectNamedAfterTheType)
{
    Config::isDebug = true;
    auto* console = Spawn<DConsole>("DConsole");
    // Drops whatever spawning the console logged, because the list below is compared whole.
    log.Clear();

    SceneThing* scene = SceneThing::Instance();
    KeptThing* kept = KeptThing::Instance();
    ASSERT_TRUE(scene && kept);
    EXPECT_EQ(Warnings(), (std::vector<std::string>{"SceneThing instance is null at Singleton",
                                                    "KeptThing instance is null at SingletonDontDestroy"}));
    EXPECT_NE(console->console().find("<color=orange>SceneThing instance is null at Singleton</color>\n"),
              std::string::npos);
    EXPECT_EQ(scene->gameObject()->name(), "SceneThing");
    EXPECT_EQ(kept->gameObject()->name(), "KeptThing");

    // Found from now on, without a word.
    log.Clear();
    EXPECT_EQ(SceneThing::Instance(), scene);
    EXPECT_EQ(KeptThing::Instance(), kept);
    EXPECT_TRUE(Warnings().empty());

    // The per-scene one goes with its scene; the kept one stays.
    LoadScene("B");
    // The kept one is asked for first, while the log is still empty; the per-scene lookup after it
    // is expected to warn.
    EXPECT_EQ(KeptThing::Instance(), kept);
    EXPECT_TRUE(Warnings().empty());
    SceneThing* fresh = SceneThing::Instance();
    EXPECT_NE(fresh, nullptr);
    // The warning proves that a new object was made. Comparing with the old pointer would not,
    // since a new object may reuse a freed address.
    EXPECT_EQ(Warnings().size(), 1u);
}

TEST_F(SingletonTest, InstanceTakesALiveComponentBeforeMakingOne)
{
    // Registered first, then its instance record is lost to a destroyed object.
    auto* placed = Spawn<SceneThing>("Placed");
    EXPECT_EQ(SceneThing::Instance(), placed);
    auto* other = engine::GameObject::Create("Other");
    // Switched off before the component is added, so that the second SceneThing does not wake
    // while the first one is still alive.
    other->SetActive(false);
    auto* sleeping = other->AddComponent<SceneThing>(); // not awake: inactive
    engine::Object::Destroy(placed->gameObject());
    Step();
    other->SetActive(true); // wakes and registers
    EXPECT_EQ(SceneThing::Instance(), sleeping);
    // An object made by Instance carries the type's name, as the first case shows, so finding none
    // means the sleeping one was taken.
    EXPECT_EQ(engine::GameObject::Find("SceneThing"), nullptr) << "nothing new made";
}

TEST_F(SingletonTest, ALaterCopyDestroysItsOwnObject)
{
    auto* first = Spawn<KeptThing>("First");
    // A Ref turns false once its object is destroyed; a raw pointer would be left dangling after
    // the Step.
    engine::Ref<KeptThing> second(Spawn<KeptThing>("Second"));
    Step();
    EXPECT_EQ(KeptThing::Instance(), first);
    EXPECT_FALSE(second);
    EXPECT_EQ(engine::GameObject::Find("Second"), nullptr);
}

TEST_F(SingletonTest, ASecondGameManagerDestroysItselfAndLeavesTheFrameRateAlone)
{
    auto* manager = Spawn<RCGameManager>("GameManager");
    // Set after the first manager has woken, so a second one that applied its own rate would
    // overwrite the -1 and be noticed.
    engine::Time::targetFrameRate(-1);
    EXPECT_EQ(RCGameManager::instance.get(), manager);

    engine::SceneManager::AddScene("Machine", [](engine::Scene&) {
        auto* go = engine::GameObject::Create("GameManager");
        go->AddComponent<RCGameManager>();
    });
    LoadScene("Machine");
    Step();
    EXPECT_EQ(RCGameManager::instance.get(), manager);
    EXPECT_EQ(engine::Time::targetFrameRate(), -1) << "only the first one sets the frame rate";

    // A fresh game manager sets 60 frames a second.
    engine::Engine::Reset();
    Spawn<RCGameManager>("GameManager");
    EXPECT_EQ(engine::Time::targetFrameRate(), 60);
}

TEST_F(SingletonTest, RateOpensTheStorePage)
{
    std::vector<std::string> opened;
    engine::Application::SetLauncher([&](const std::vector<std::string>& argv) {
        opened.push_back(argv.back());
        return true;
    });
    engine::Application::identifier("com.studio.slots");
    auto* manager = Spawn<RCGameManager>("GameManager");
    manager->Rate();
    // The launcher refers to the local list, so the reset comes before that list goes out of
    // scope. The data path is then pointed at the test's folder again.
    engine::Application::Reset();
    engine::Application::persistentDataPath(dataDir.string());
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], "https://example.com/store/apps/details?id=com.studio.slots");
}

} // namespace
