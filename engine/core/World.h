#pragma once
// Internal state of the engine core: the object registry, the scenes, the behaviour lists
// the frame walks, the routines and the destruction queue. Not for game code.

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"

#include <deque>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace engine {

class World {
public:
    static World& Get();

    // Registry.
    ObjectId Register(Object* object);
    void Unregister(ObjectId id);
    Object* Resolve(ObjectId id) const
    {
        if (id.slot >= _slots.size())
            return nullptr;
        const Slot& s = _slots[id.slot];
        return s.generation == id.generation ? s.object : nullptr;
    }

    // Scenes.
    Scene& activeScene() { return *_activeScene; }
    Scene& keptScene() { return *_keptScene; }
    template <typename F> void ForEachLoadedScene(F&& f)
    {
        f(*_activeScene);
        f(*_keptScene);
    }

    struct SceneEntry {
        std::string name;
        SceneManager::Builder builder;
    };
    std::vector<SceneEntry> registeredScenes;
    struct PendingLoad {
        int buildIndex;
        std::shared_ptr<AsyncOperation> operation;
        bool immediate; // LoadScene: activates in the next frame whatever the progress
    };
    std::deque<PendingLoad> pendingLoads;
    std::vector<std::shared_ptr<AsyncOperation>> assetPurges;
    int loadFrames = 5;

    // Lifecycle.
    void ComponentAttached(Component* component);
    void RefreshBehaviour(Behaviour* behaviour);
    // Takes a behaviour off the update list: when it is disabled, and when it is freed without
    // that (it went down with a parent or a scene while enabled).
    void RemoveFromUpdates(Behaviour* behaviour);
    void HierarchyActivationChanged(GameObject* root);
    void RequestDestroy(Object* object);
    void DestroyNow(GameObject* object);
    void KeepAcrossLoads(GameObject* root);

    // Tree building (scene builders, template instantiation). Objects created while a build
    // runs are held asleep: inactive in the hierarchy, their own active flag untouched. When the
    // outermost build ends they are activated root by root, so every component wakes with its
    // whole tree in place. A build that throws leaves nothing: what it made is destroyed unwoken.
    template <typename F> auto Build(F&& build) -> decltype(build())
    {
        const std::size_t first = BeginBuild();
        if constexpr (std::is_void_v<decltype(build())>) {
            try {
                build();
            } catch (...) {
                DiscardBuild(first);
                throw;
            }
            EndBuild();
        } else {
            decltype(build()) result{};
            try {
                result = build();
            } catch (...) {
                DiscardBuild(first);
                throw;
            }
            EndBuild();
            return result;
        }
    }
    bool building() const { return _buildDepth > 0; }
    // Called by GameObject::Create: holds the new object asleep while a build runs.
    void ObjectCreated(GameObject* object);

    // Routines.
    RoutineHandle StartRoutine(Behaviour* owner, Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopRoutinesOf(const Behaviour* owner);

    // Frame steps.
    void StepScenes();
    void RunStarts();
    void RunUpdates(bool late);
    void RunRoutines(bool endOfFrame);
    // Real seconds until a routine's wait may end or a scene load, Start or destruction is
    // due (0: the next frame); infinity when nothing waits.
    double SecondsToNextChange() const;
    void RunSystems(FramePhase phase);
    void RunDestruction();
    void ResetAll();

    Event<> systems[3];
    bool quitRequested = false;

private:
    World();

    struct Slot {
        Object* object = nullptr;
        std::uint32_t generation = 0;
    };
    struct RunningRoutine {
        std::uint64_t id;
        Routine::Handle handle;
        ObjectId ownerId;
        bool stopped = false;
    };

    void ActivateScene(int buildIndex, const std::shared_ptr<AsyncOperation>& operation);
    void UnloadActiveSceneObjects();
    void DestroyComponentNow(Component* component);
    template <typename Step> bool Advance(RunningRoutine& routine, Step&& step);
    bool TickRoutine(Routine::Handle handle, bool endOfFrame);
    void CompactUpdateList();
    std::size_t BeginBuild();
    void EndBuild();
    // Destroys, unwoken, what a failed build made, then ends it.
    void DiscardBuild(std::size_t firstBuilt);

    // Before the scenes, so that objects freed with them can still take themselves off.
    std::vector<Slot> _slots;
    std::vector<std::uint32_t> _freeSlots;
    std::vector<Behaviour*> _updateList;
    bool _updateListHasHoles = false;

    std::unique_ptr<Scene> _activeScene;
    std::unique_ptr<Scene> _keptScene;

    int _buildDepth = 0;
    std::vector<ObjectId> _built; // every object the running builds made, in order; all held

    std::vector<Ref<Behaviour>> _pendingStarts;
    std::vector<ObjectId> _destroyQueue;
    std::vector<std::unique_ptr<RunningRoutine>> _routines;
    std::uint64_t _nextRoutineId = 1;
};

// Calls a lifecycle hook; an exception is logged and the hook's work dropped.
template <typename F> void InvokeGuarded(const Object* context, F&& f)
{
    try {
        f();
    } catch (const std::exception& e) {
        Log::Exception(e, context);
    } catch (...) {
        Log::Write(LogType::Exception, "unknown exception", context);
    }
}

} // namespace engine
