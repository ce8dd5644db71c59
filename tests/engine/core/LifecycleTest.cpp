/*
 * Records each lifecycle hook as a line in a shared journal and compares the order with the one
 * expected. Probes write the lines, and their optional callbacks create, destroy or throw in the
 * middle of a hook. The first tests cover single objects: waking, enabling, starting, destroying
 * and failing. The later ones build whole trees through scenes and prefabs, where hooks must wait
 * until the builder has returned, and check what remains when a builder throws.
 */
#include "support/EngineFixture.h"

#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

using namespace engine;

namespace {

// Shared by all probes, so it shows the order between objects as well as within one. Tests clear
// it to drop the setup's entries before the part they check.
std::vector<std::string> journal;

class Probe : public Behaviour {
public:
    std::string label = "p";
    std::function<void(Probe&)> onUpdate;
    // Runs inside Awake after its line is written, so whatever it wakes is logged between this
    // probe's Awake and OnEnable.
    std::function<void()> onAwake;

protected:
    void Awake() override
    {
        // Written before the callback, so the entry stands even if the callback throws; Update
        // does the same.
        journal.push_back(label + ".Awake");
        if (onAwake)
            onAwake();
    }
    void OnEnable() override { journal.push_back(label + ".OnEnable"); }
    void Start() override { journal.push_back(label + ".Start"); }
    void Update() override
    {
        journal.push_back(label + ".Update");
        if (onUpdate)
            onUpdate(*this);
    }
    void LateUpdate() override { journal.push_back(label + ".LateUpdate"); }
    void OnDisable() override { journal.push_back(label + ".OnDisable"); }
    void OnDestroy() override { journal.push_back(label + ".OnDestroy"); }
};

Probe* AddProbe(GameObject* go, std::string label)
{
    // The label is set in the callback and not on the returned pointer, because on an active
    // object Awake and OnEnable have already run by the time the call returns.
    return go->AddComponentWith<Probe>([&](Probe& p) { p.label = std::move(label); });
}

// A part of a child that its parent looks for.
class Leaf : public Component { };

// Looks in its Awake for a leaf among its children, as a parent wiring up its tree would.
class Finder : public Behaviour {
public:
    Leaf* found = nullptr;

protected:
    void Awake() override
    {
        // Keeps what was visible at the moment of waking. A null here would mean the parent woke
        // before its children were built.
        found = GetComponentInChildren<Leaf>();
        journal.push_back("finder.Awake");
    }
};

class LifecycleTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        // The journal outlives each test, so entries left by the previous one are dropped here.
        journal.clear();
    }
};

using Journal = std::vector<std::string>;

TEST_F(LifecycleTest, AwakeAndEnableAtOnceStartBeforeFirstUpdate)
{
    auto* go = GameObject::Create("A");
    AddProbe(go, "a");
    EXPECT_EQ(journal, (Journal{"a.Awake", "a.OnEnable"}));
    journal.clear();
    Step();
    // Start comes once, in the first frame after waking and ahead of Update; the second step shows
    // that it is not repeated.
    EXPECT_EQ(journal, (Journal{"a.Start", "a.Update", "a.LateUpdate"}));
    journal.clear();
    Step();
    EXPECT_EQ(journal, (Journal{"a.Update", "a.LateUpdate"}));
}

TEST_F(LifecycleTest, SceneDataIsInPlaceBeforeAwakeAndNeighboursAreUndisturbed)
{
    auto* go = GameObject::Create("A");
    AddProbe(go, "first");
    journal.clear();
    AddProbe(go, "second"); // the label is the scene data: Awake already sees it
    EXPECT_EQ(journal, (Journal{"second.Awake", "second.OnEnable"}));
}

TEST_F(LifecycleTest, ComponentOnInactiveObjectWakesWhenActivated)
{
    auto* parent = GameObject::Create("Parent");
    auto* child = GameObject::Create("Child", parent->transform());
    parent->SetActive(false);
    auto* p = child->AddComponent<Probe>();
    // Setting the label late works here because the object is inactive, so Awake has not run yet.
    p->label = "c";
    Step();
    EXPECT_TRUE(journal.empty());
    EXPECT_FALSE(child->activeInHierarchy());
    // The child's own flag is untouched; only its state in the hierarchy follows the parent.
    EXPECT_TRUE(child->activeSelf());

    parent->SetActive(true);
    EXPECT_EQ(journal, (Journal{"c.Awake", "c.OnEnable"}));
}

TEST_F(LifecycleTest, EnableAndDisableHooksRunOncePerChange)
{
    auto* parent = GameObject::Create("Parent");
    auto* child = GameObject::Create("Child", parent->transform());
    auto* p = AddProbe(child, "c");
    Step();
    journal.clear();

    // Hooks follow the combined state of component and object, not the single calls, so the
    // repeated call and the parent's change add no entry.
    p->enabled(false);
    p->enabled(false);
    parent->SetActive(false); // already disabled: no second OnDisable
    p->enabled(true);         // object inactive: no OnEnable yet
    EXPECT_EQ(journal, (Journal{"c.OnDisable"}));
    parent->SetActive(true);
    parent->SetActive(true);
    EXPECT_EQ(journal, (Journal{"c.OnDisable", "c.OnEnable"}));
    journal.clear();

    child->SetActive(false);
    parent->SetActive(false);
    // The parent is still off, so turning the child's own flag on changes nothing in the hierarchy
    // and OnEnable must not run.
    child->SetActive(true);
    EXPECT_EQ(journal, (Journal{"c.OnDisable"}));
}

TEST_F(LifecycleTest, DisabledComponentWakesButStartsOnlyWhenEnabled)
{
    auto* go = GameObject::Create("A");
    go->SetActive(false);
    auto* p = go->AddComponent<Probe>();
    p->label = "a";
    p->enabled(false);
    go->SetActive(true);
    Step();
    // Awake needs only an active object. OnEnable, Start and the updates also need the component
    // enabled.
    EXPECT_EQ(journal, (Journal{"a.Awake"}));
    p->enabled(true);
    Step();
    EXPECT_EQ(journal, (Journal{"a.Awake", "a.OnEnable", "a.Start", "a.Update", "a.LateUpdate"}));
}

TEST_F(LifecycleTest, ObjectsCreatedAndDestroyedDuringUpdate)
{
    auto* spawner = GameObject::Create("Spawner");
    auto* s = AddProbe(spawner, "s");
    Ref<GameObject> spawned;
    s->onUpdate = [&](Probe& self) {
        // Relies on the fixture starting the frame count afresh, so that the first Step is frame
        // 1.
        if (Time::frameCount() == 1) {
            spawned = GameObject::Create("Spawned");
            AddProbe(spawned.get(), "n");
        }
        if (Time::frameCount() == 2) {
            Object::Destroy(spawned.get());
            // Destroys the probe whose callback is running. Removal waits for the end of the
            // frame, so the function is not freed while it executes. The Spawner object itself
            // stays.
            Object::Destroy(&self);
        }
    };
    journal.clear();

    Step(); // created during Update: awake now, Start and Update next frame
    // The new probe gets no LateUpdate in this frame either, since it has not started.
    EXPECT_EQ(journal, (Journal{"s.Start", "s.Update", "n.Awake", "n.OnEnable", "s.LateUpdate"}));
    journal.clear();

    Step(); // destroyed during Update: the rest of the frame skips them, then both go
    // The new probe's Start runs before the updates, so it is logged although the probe is
    // destroyed before its own Update. Teardown follows the order of the Destroy calls.
    EXPECT_EQ(journal, (Journal{"n.Start", "s.Update", "n.OnDisable", "n.OnDestroy", "s.OnDisable", "s.OnDestroy"}));
    EXPECT_FALSE(spawned);
    journal.clear();
    Step();
    EXPECT_TRUE(journal.empty());
}

TEST_F(LifecycleTest, DestroyIsDeferredToTheEndOfTheFrameAndTakesTheChildren)
{
    auto* parent = GameObject::Create("Parent");
    auto* child = GameObject::Create("Child", parent->transform());
    AddProbe(parent, "p");
    AddProbe(child, "c");
    // The raw pointers dangle once the step has run, so the checks after it go through Refs, which
    // turn null.
    Ref<GameObject> parentRef(parent), childRef(child);
    Ref<Probe> probeRef(child->GetComponent<Probe>());
    journal.clear();

    Object::Destroy(parent);
    EXPECT_TRUE(parentRef);
    EXPECT_TRUE(parent->destroyRequested());
    EXPECT_TRUE(child->destroyRequested());
    // The object is still alive and its Ref valid, but searches already leave it out once its
    // destruction is asked for.
    EXPECT_EQ(GameObject::Find("Parent"), nullptr);
    Step();
    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(childRef);
    EXPECT_FALSE(probeRef);
    // Neither started: destroyed before its first frame.
    EXPECT_EQ(journal, (Journal{"p.OnDisable", "c.OnDisable", "p.OnDestroy", "c.OnDestroy"}));
}

TEST_F(LifecycleTest, DestroyingAComponentLeavesItsObject)
{
    auto* go = GameObject::Create("A");
    auto* p = AddProbe(go, "a");
    Ref<Probe> ref(p);
    Object::Destroy(p);
    Object::Destroy(p); // twice is harmless
    Step();
    EXPECT_FALSE(ref);
    EXPECT_EQ(go->GetComponent<Probe>(), nullptr);
    EXPECT_NE(GameObject::Find("A"), nullptr);
}

TEST_F(LifecycleTest, RefToAReusedSlotStaysNull)
{
    auto* a = GameObject::Create("A");
    Ref<GameObject> ref(a);
    Object::Destroy(a);
    Step();
    // Several new objects give the freed slot a chance to be taken again. The old Ref must not
    // then point to the newcomer.
    for (int i = 0; i < 8; ++i)
        GameObject::Create("B" + std::to_string(i));
    EXPECT_FALSE(ref);
    EXPECT_EQ(ref.get(), nullptr);
}

TEST_F(LifecycleTest, ExceptionInUpdateIsLoggedAndTheFrameGoesOn)
{
    std::vector<std::string> logged;
    // Other log types are ignored. The handler writes to a local vector, so it is unsubscribed
    // before the test ends.
    auto token = Log::messageReceived().Subscribe([&](const std::string& m, const std::string&, LogType t) {
        if (t == LogType::Exception)
            logged.push_back(m);
    });
    auto* a = AddProbe(GameObject::Create("A"), "a");
    AddProbe(GameObject::Create("B"), "b");
    a->onUpdate = [](Probe&) { throw std::runtime_error("boom"); };
    journal.clear();
    Step();
    Log::messageReceived().Unsubscribe(token);
    EXPECT_EQ(logged, (std::vector<std::string>{"boom"}));
    // The throw ends only that one Update: b still updates, and a still gets its LateUpdate.
    EXPECT_EQ(journal, (Journal{"a.Start", "b.Start", "a.Update", "b.Update", "a.LateUpdate", "b.LateUpdate"}));
}

// --- trees built whole: scenes and templates ------------------------------------------------

// Root "A" (a finder and probe "a") with child "B" (a leaf and probe "b"), then root "C" (probe "c");
// `seenWhileBuilding` is the journal's length when the builder is done.
GameObject* BuildTree(Transform* parent, std::size_t* seenWhileBuilding)
{
    // With a null parent A and C become roots. Under a given parent they are siblings, and C lies
    // outside the returned tree.
    auto* a = GameObject::Create("A", parent);
    a->AddComponent<Finder>();
    AddProbe(a, "a");
    auto* b = GameObject::Create("B", a->transform());
    b->AddComponent<Leaf>();
    AddProbe(b, "b");
    AddProbe(GameObject::Create("C", parent), "c");
    *seenWhileBuilding = journal.size();
    return a;
}

// Each component gets Awake and OnEnable together before the next one wakes. The finder leads
// because it was added to A before the probe.
const Journal treeWakes{"finder.Awake", "a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable", "c.Awake", "c.OnEnable"};

TEST_F(LifecycleTest, ASceneIsWholeBeforeAnythingInItWakes)
{
    // Starts at a value the build cannot produce, so the zero below shows that the builder ran and
    // that no hook had run by its end.
    std::size_t seen = 99;
    SceneManager::AddScene("S", [&](Scene&) { BuildTree(nullptr, &seen); });
    SceneManager::LoadScene("S");
    Step();
    EXPECT_EQ(seen, 0u);
    auto* finder = GameObject::Find("A")->GetComponent<Finder>();
    EXPECT_EQ(finder->found, GameObject::Find("A/B")->GetComponent<Leaf>());
    // Roots in the order they were made, each tree parents first; then the frame's Starts.
    Journal expected = treeWakes;
    expected.insert(expected.end(), {"a.Start", "b.Start", "c.Start"});
    // Guards the range taken next: seven wake entries and three Starts make ten, and the updates
    // that follow them are not compared.
    ASSERT_GE(journal.size(), expected.size());
    EXPECT_EQ(Journal(journal.begin(), journal.begin() + 10), expected);
}

TEST_F(LifecycleTest, AnInstantiatedTemplateIsWholeBeforeAnythingInItWakes)
{
    auto* grid = GameObject::Create("Grid");
    std::size_t seen = 99;
    Prefab tree("Tree", [&](Transform* parent) { return BuildTree(parent, &seen); });
    GameObject* a = tree.Instantiate(grid->transform());
    EXPECT_EQ(seen, 0u);
    // On a live engine the wakes run before Instantiate returns, with no step needed. C wakes too,
    // although it is a sibling of the returned object.
    EXPECT_EQ(journal, treeWakes);
    EXPECT_EQ(a->GetComponent<Finder>()->found, a->transform()->Find("B")->gameObject()->GetComponent<Leaf>());
    EXPECT_TRUE(a->activeInHierarchy());
    journal.clear();
    Step();
    EXPECT_EQ(Journal(journal.begin(), journal.begin() + 3), (Journal{"a.Start", "b.Start", "c.Start"}));
}

TEST_F(LifecycleTest, ObjectsBuiltAsleepKeepTheirOwnActiveFlag)
{
    GameObject* off = nullptr;
    bool activeWhileBuilding = true;
    Prefab prefab("P", [&](Transform* parent) {
        auto* root = GameObject::Create("Root", parent);
        off = GameObject::Create("Off", root->transform());
        off->SetActive(false);
        AddProbe(off, "off");
        // Sampled inside the builder: the root's own flag is already on, but the tree counts as
        // inactive until the build is over.
        activeWhileBuilding = root->activeInHierarchy();
        EXPECT_TRUE(root->activeSelf());
        return root;
    });
    GameObject* root = prefab.Instantiate();
    EXPECT_FALSE(activeWhileBuilding);
    EXPECT_TRUE(root->activeInHierarchy());
    EXPECT_FALSE(off->activeInHierarchy());
    // Off was turned off by the builder, so waking the finished tree passes it by. It gets its
    // Awake only when switched on below.
    EXPECT_TRUE(journal.empty());
    off->SetActive(true);
    EXPECT_EQ(journal, (Journal{"off.Awake", "off.OnEnable"}));
}

TEST_F(LifecycleTest, WhatALiveSceneGainsLaterWakesAtOnce)
{
    Prefab spawner("Spawner", [](Transform* parent) {
        auto* go = GameObject::Create("Spawner", parent);
        // The callback is assigned after the probe is added, which is in time only because the
        // tree is asleep while it is built. On a live object Awake would already have run.
        AddProbe(go, "s")->onAwake = [] { AddProbe(GameObject::Create("Spawned"), "n"); };
        return go;
    });
    // The prefab is instantiated inside a scene's build, so its wakes wait for the scene to be
    // complete and not just for the prefab.
    SceneManager::AddScene("S", [&](Scene&) { spawner.Instantiate(); });
    SceneManager::LoadScene("S");
    Step();
    // Made by an Awake after the build: it wakes inside that Awake.
    EXPECT_EQ(Journal(journal.begin(), journal.begin() + 4), (Journal{"s.Awake", "n.Awake", "n.OnEnable", "s.OnEnable"}));
    journal.clear();
    // The scene is live now, so a new component wakes within the call that adds it.
    AddProbe(GameObject::Find("Spawner"), "later");
    EXPECT_EQ(journal, (Journal{"later.Awake", "later.OnEnable"}));
}

Prefab BrokenTemplate()
{
    // Makes an object before it throws, so there is a half-built tree to clear away. The return
    // type is spelled out because the body returns nothing to deduce it from.
    return Prefab("Broken", [](Transform* parent) -> GameObject* {
        AddProbe(GameObject::Create("Half", parent), "half");
        throw std::runtime_error("bad scene data");
    });
}

TEST_F(LifecycleTest, ATemplateWhoseBuilderThrowsLeavesNothingAwake)
{
    auto* grid = GameObject::Create("Grid");
    // The caller gets the builder's own exception. The half-built child is gone from the grid and
    // its probe never wakes, even after a step.
    EXPECT_THROW(BrokenTemplate().Instantiate(grid->transform()), std::runtime_error);
    Step();
    EXPECT_EQ(grid->transform()->childCount(), 0);
    EXPECT_TRUE(journal.empty());

    // A scene that gets over the failure of one of its templates keeps the rest of its tree.
    SceneManager::AddScene("S", [&](Scene&) {
        auto* kept = GameObject::Create("Kept");
        AddProbe(kept, "kept");
        // The exception is caught inside the builder, so the scene's build carries on and only the
        // broken part is dropped.
        EXPECT_THROW(BrokenTemplate().Instantiate(kept->transform()), std::runtime_error);
    });
    SceneManager::LoadScene("S");
    Step();
    EXPECT_EQ(Journal(journal.begin(), journal.begin() + 2), (Journal{"kept.Awake", "kept.OnEnable"}));
    EXPECT_EQ(GameObject::Find("Kept")->transform()->childCount(), 0);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "half.Awake"), 0);
}

TEST_F(LifecycleTest, ASceneWhoseBuilderThrowsIsLeftEmpty)
{
    std::string logged;
    auto token = Log::messageReceived().Subscribe([&](const std::string& m, const std::string&, LogType t) {
        if (t == LogType::Exception)
            logged = m;
    });
    SceneManager::AddScene("S", [](Scene&) {
        AddProbe(GameObject::Create("Whole"), "whole");
        // Nothing catches this one in the builder, so the whole scene is given up, including the
        // object made before it.
        BrokenTemplate().Instantiate();
    });
    SceneManager::LoadScene("S");
    Step();
    Log::messageReceived().Unsubscribe(token);
    EXPECT_EQ(logged, "bad scene data");
    // The failed load still makes S the active scene, only without roots. The error reaches the
    // log and does not leave Step.
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "S");
    EXPECT_EQ(SceneManager::GetActiveScene().rootCount(), 0);
    EXPECT_TRUE(journal.empty());
}

} // namespace
