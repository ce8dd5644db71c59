/*
 * Queues scene loads and asset purges as shared operations and carries them out later, in
 * World::StepScenes. The static calls work on the world's scene list and queues; a load is checked
 * against that list when it is asked for, then waits by index. StepScenes advances the purges
 * first, then the front load, and hands that load to ActivateScene once it is immediate or has
 * reached 0.9 with activation allowed. There the old scene is torn down before the new one is
 * built, and the operation's own event comes before sceneLoaded.
 */
#include "engine/core/Scene.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

#include <algorithm>

namespace engine {

Scene::Scene(std::string name, int buildIndex) : _name(std::move(name)), _buildIndex(buildIndex) { }

Scene::~Scene() = default;

std::vector<GameObject*> Scene::GetRootGameObjects() const
{
    std::vector<GameObject*> roots;
    roots.reserve(_roots.size());
    // The scene keeps ownership; the separate list lets a caller add or destroy roots while
    // walking it.
    for (auto& r : _roots)
        roots.push_back(r.get());
    return roots;
}

// --- SceneManager --------------------------------------------------------------------------

namespace {
int IndexOf(std::string_view name)
{
    auto& scenes = World::Get().registeredScenes;
    for (std::size_t i = 0; i < scenes.size(); ++i)
        if (scenes[i].name == name)
            return static_cast<int>(i);
    return -1;
}

bool ValidIndex(int index) { return index >= 0 && index < static_cast<int>(World::Get().registeredScenes.size()); }

std::shared_ptr<AsyncOperation> Enqueue(int index, bool immediate, std::string_view what)
{
    // An unknown name arrives as -1 from IndexOf and is turned away here, so the caller gets null
    // and nothing is queued.
    if (!ValidIndex(index)) {
        Log::Error("Scene '" + std::string(what) +
                   "' couldn't be loaded because it has not been added to the build settings");
        return nullptr;
    }
    auto op = std::make_shared<AsyncOperation>();
    World::Get().pendingLoads.push_back({index, op, immediate});
    return op;
}
} // namespace

int SceneManager::AddScene(std::string name, Builder builder)
{
    auto& scenes = World::Get().registeredScenes;
    const int existing = IndexOf(name);
    if (existing >= 0) {
        // The index stays the same, so a load already queued for this scene runs the new builder.
        scenes[static_cast<std::size_t>(existing)].builder = std::move(builder);
        return existing;
    }
    scenes.push_back({std::move(name), std::move(builder)});
    return static_cast<int>(scenes.size()) - 1;
}

void SceneManager::ClearScenes()
{
    // Loads asked for before would point at scenes that are gone.
    World::Get().registeredScenes.clear();
    World::Get().pendingLoads.clear();
}

int SceneManager::sceneCountInBuildSettings() { return static_cast<int>(World::Get().registeredScenes.size()); }

void SceneManager::LoadScene(std::string_view name) { Enqueue(IndexOf(name), true, name); }

// The temporary string outlives the call, and Enqueue keeps no view of it.
void SceneManager::LoadScene(int buildIndex) { Enqueue(buildIndex, true, "#" + std::to_string(buildIndex)); }

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name)
{
    return Enqueue(IndexOf(name), false, name);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex)
{
    return Enqueue(buildIndex, false, "#" + std::to_string(buildIndex));
}

bool SceneManager::CanStreamedLevelBeLoaded(std::string_view name) { return IndexOf(name) >= 0; }

Scene& SceneManager::GetActiveScene() { return World::Get().activeScene(); }

int SceneManager::loadFrames() { return World::Get().loadFrames; }

// StepScenes divides by this value, so it is held at 1 or more.
void SceneManager::loadFrames(int frames) { World::Get().loadFrames = std::max(1, frames); }

Event<Scene&>& SceneManager::sceneLoaded()
{
    static Event<Scene&> event;
    return event;
}

// --- Resources -----------------------------------------------------------------------------

std::shared_ptr<AsyncOperation> Resources::UnloadUnusedAssets()
{
    auto op = std::make_shared<AsyncOperation>();
    World::Get().assetPurges.push_back(op);
    return op;
}

Event<>& Resources::unloadingUnusedAssets()
{
    static Event<> event;
    return event;
}

// --- scene steps of the frame --------------------------------------------------------------

void World::StepScenes()
{
    // Asset purges climb over a few frames like loads do, then drop what nothing uses.
    // A copy: the handlers may ask for another purge, which starts next frame.
    const float step = 0.9f / static_cast<float>(loadFrames);
    const auto purges = assetPurges;
    for (const auto& op : purges) {
        // With loadFrames at 3 the step is 0.3, so a purge climbs to about 0.3, 0.6 and 0.9 and
        // finishes on its fourth step.
        op->_progress = std::min(1.0f, op->_progress + step);
        if (op->_progress >= 1.0f && !op->_done) {
            InvokeGuarded(nullptr, [] { Resources::unloadingUnusedAssets().Raise(); });
            op->_done = true;
            InvokeGuarded(nullptr, [&] { op->completed.Raise(*op); });
        }
    }
    // Purges added by the handlers above are not done yet, so they stay in the list.
    std::erase_if(assetPurges, [](auto& op) { return op->_done; });

    // Loads run one at a time, in the order they were asked for.
    if (pendingLoads.empty())
        return;
    PendingLoad& load = pendingLoads.front();
    AsyncOperation& op = *load.operation;
    if (!load.immediate && op._progress < 0.9f) {
        op._progress = std::min(0.9f, op._progress + step);
        // Repeated float additions can end just short of 0.9; snapping lets the load activate on
        // this step instead of one later.
        if (op._progress > 0.9f - 1e-4f)
            op._progress = 0.9f;
    }
    // Only the front entry is considered, so a load held back by allowSceneActivation keeps those
    // behind it waiting, immediate ones included.
    if (load.immediate || (op._progress >= 0.9f && op._allowSceneActivation)) {
        // The entry leaves the queue first because builders and handlers run by ActivateScene may
        // queue or clear loads; `taken` also keeps the operation alive if its caller dropped it.
        PendingLoad taken = std::move(load);
        pendingLoads.pop_front();
        ActivateScene(taken.buildIndex, taken.operation);
    }
}

void World::UnloadActiveSceneObjects()
{
    Scene& scene = *_activeScene;
    scene._loaded = false;
    // The last root is read afresh on each pass, so roots may come and go during destruction; the
    // loop ends only because DestroyNow takes them out of `_roots`.
    while (!scene._roots.empty())
        DestroyNow(scene._roots.back().get());
}

void World::ActivateScene(int buildIndex, const std::shared_ptr<AsyncOperation>& operation)
{
    UnloadActiveSceneObjects();
    RunDestruction();
    // A copy: the builder may register scenes, which moves the entries.
    const SceneEntry entry = registeredScenes[static_cast<std::size_t>(buildIndex)];
    // Objects still created during unloading go down with the old scene.
    _activeScene = std::make_unique<Scene>(entry.name, buildIndex);
    // The scene is whole before anything in it wakes; a builder that throws leaves it empty.
    if (entry.builder)
        InvokeGuarded(nullptr, [&] { Build([&] { entry.builder(*_activeScene); }); });
    // An immediate load jumps straight from 0 to 1 here. Both fields are set before the events, so
    // handlers see a finished operation.
    operation->_progress = 1.0f;
    operation->_done = true;
    InvokeGuarded(nullptr, [&] { operation->completed.Raise(*operation); });
    InvokeGuarded(nullptr, [&] { SceneManager::sceneLoaded().Raise(*_activeScene); });
}

} // namespace engine
