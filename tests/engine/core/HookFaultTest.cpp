// Hooks that do awkward things (register scenes while one is built, throw from a handler,
// create objects while their parent goes) must leave the engine sound.

#include "support/EngineFixture.h"

#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"

#include <functional>

using namespace engine;

namespace {

int destroyedLocals = 0;
// Counts the release of a routine's frame: a local in a suspended coroutine is destroyed when its
// frame is.
struct Local {
    ~Local() { ++destroyedLocals; }
};

class Runner : public Behaviour {
public:
    Routine Inner()
    {
        // Held across a wait of 100 s, far longer than the test runs, so it can go only when the
        // routine is stopped.
        Local l;
        co_await WaitForSeconds(100);
    }
    Routine Outer() { co_await Inner(); }
};

int updates = 0;
class Counter : public Behaviour {
protected:
    void Update() override { ++updates; }
};
// Adds a child while its own object is being disabled, which during a destroy means a tree already
// on its way out.
class Spawner : public Behaviour {
protected:
    void OnDisable() override { GameObject::Create("Spark", transform())->AddComponent<Counter>(); }
};

using HookFaultTest = EngineTest;

TEST_F(HookFaultTest, StoppingARoutineFreesTheNestedOneItAwaits)
{
    auto* r = GameObject::Create("R")->AddComponent<Runner>();
    r->StartRoutine(r->Outer());
    Step(0.1);
    // Zeroed just before the stop, so the count of one belongs to the stop and not to an earlier
    // step.
    destroyedLocals = 0;
    r->StopAllRoutines();
    Step(0.1);
    EXPECT_EQ(destroyedLocals, 1);
}

TEST_F(HookFaultTest, APurgeAskedForFromAPurgeCompletionRunsLater)
{
    int completions = 0;
    // The handler captures itself and the counter by reference, so both must outlive the frames
    // below. Completions 1 and 2 each ask for another purge; later ones ask for none, which ends
    // the chain.
    std::function<void(AsyncOperation&)> again = [&](AsyncOperation&) {
        if (++completions < 3)
            Resources::UnloadUnusedAssets()->completed += again;
    };
    Resources::UnloadUnusedAssets()->completed += again;
    Resources::UnloadUnusedAssets()->completed += again;
    Frames(40, 0.1);
    EXPECT_GE(completions, 3);
}

TEST_F(HookFaultTest, ASceneBuilderMayRegisterScenes)
{
    int built = 0;
    SceneManager::AddScene("A", [&](Scene&) {
        for (int i = 0; i < 20; ++i)
            SceneManager::AddScene("Extra" + std::to_string(i), {});
        // Uses a capture after twenty registrations, so the running builder must not be moved or
        // freed when the list of scenes grows.
        ++built;
        GameObject::Create("InA");
    });
    SceneManager::LoadScene("A");
    Step(0.1);
    EXPECT_EQ(built, 1);
    EXPECT_NE(GameObject::Find("InA"), nullptr);
}

TEST_F(HookFaultTest, AThrowingSceneLoadedHandlerDoesNotEscapeTheFrame)
{
    SceneManager::AddScene("A", {});
    auto token = SceneManager::sceneLoaded().Subscribe([](Scene&) { throw std::runtime_error("boom"); });
    SceneManager::LoadScene("A");
    EXPECT_NO_THROW(Step(0.1));
    SceneManager::sceneLoaded().Unsubscribe(token);
    // The handler's failure does not undo the load: A is still the active scene.
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "A");
}

TEST_F(HookFaultTest, ABehaviourMadeWhileItsParentIsDestroyedLeavesNoDanglingUpdate)
{
    GameObject* go = GameObject::Create("Doomed");
    go->AddComponent<Spawner>();
    Step(0.1);
    Object::Destroy(go);
    Step(0.1);
    // Zeroed after the frame that destroyed the object, so only an update of the spawned child in
    // a later frame would count.
    updates = 0;
    Frames(2, 0.1);
    EXPECT_EQ(updates, 0);
}

} // namespace

namespace {

TEST_F(HookFaultTest, ClearingTheScenesDropsTheLoadsAskedFor)
{
    SceneManager::AddScene("A", [](Scene&) { GameObject::Create("InA"); });
    SceneManager::LoadScene("A");
    auto op = SceneManager::LoadSceneAsync("A");
    SceneManager::ClearScenes();
    Frames(10);
    EXPECT_EQ(GameObject::Find("InA"), nullptr);
    // The dropped load never reports completion, so code that waits on the operation would go on
    // waiting.
    EXPECT_FALSE(op->isDone());
}

} // namespace
