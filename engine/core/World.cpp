/*
 * Keeps the engine's objects alive, awake and moving from frame to frame. Objects are reached
 * through slot and generation ids, so code that runs hooks can hold an id or Ref and notice when
 * the object has gone. Changes of activity end in RefreshBehaviour, which wakes a behaviour, tells
 * it of being enabled or disabled, and feeds the start and update lists. RunStarts, RunUpdates and
 * RunRoutines walk those lists, while destruction is queued and carried out by RunDestruction.
 * Hooks may change the same lists while they are walked, hence the swaps, copies and null holes.
 */
#include "engine/core/World.h"

#include "engine/core/Cast.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

#include <algorithm>
#include <cmath>

namespace engine {

World& World::Get()
{
    static World world;
    return world;
}

World::World()
    : _activeScene(std::make_unique<Scene>("", -1))
    , _keptScene(std::make_unique<Scene>("DontDestroyOnLoad", -1))
{
    _slots.push_back({}); // slot 0 is never used, so a default ObjectId is always null
}

ObjectId World::Register(Object* object)
{
    std::uint32_t slot;
    if (!_freeSlots.empty()) {
        slot = _freeSlots.back();
        _freeSlots.pop_back();
    } else {
        slot = static_cast<std::uint32_t>(_slots.size());
        _slots.push_back({});
    }
    Slot& s = _slots[slot];
    s.object = object;
    // Raised at each use of the slot, so ids of its former object stop resolving. If slot 3 was
    // first used as {3, 1}, its next object is {3, 2} and Resolve({3, 1}) gives null.
    s.generation += 1;
    return {slot, s.generation};
}

void World::Unregister(ObjectId id)
{
    if (id.slot == 0 || id.slot >= _slots.size() || _slots[id.slot].generation != id.generation)
        return;
    _slots[id.slot].object = nullptr;
    _freeSlots.push_back(id.slot);
}

// --- lifecycle -----------------------------------------------------------------------------

void World::ComponentAttached(Component* component)
{
    auto* behaviour = Cast<Behaviour>(component);
    // On an inactive object nothing happens yet; HierarchyActivationChanged refreshes the
    // behaviour when the object turns active.
    if (behaviour && component->gameObject()->activeInHierarchy())
        RefreshBehaviour(behaviour);
}

// Brings a behaviour in line with its flags and its object's activity. It can be called at any
// time, also from inside hooks: the flags are set before each hook runs, so a nested call sees the
// new state and does not repeat the hook. Awake runs even when the behaviour itself is disabled,
// as long as its object is active.
void World::RefreshBehaviour(Behaviour* b)
{
    GameObject* go = b->gameObject();
    if (!b->_awoken && go->activeInHierarchy() && !b->_destroyNotified) {
        b->_awoken = true;
        InvokeGuarded(b, [b] { b->Awake(); });
        // Awake may have disabled, deactivated or destroyed it.
        if (!b->_enabled || !go->activeInHierarchy())
            return;
    }

    const bool shouldBeEnabled = b->_enabled && go->activeInHierarchy() && b->_awoken && !b->_destroyNotified;
    // _enableNotified is what the behaviour was last told. Without this check a repeated refresh
    // would call OnEnable twice and list it twice for updates.
    if (shouldBeEnabled == b->_enableNotified)
        return;
    b->_enableNotified = shouldBeEnabled;
    Transform::HierarchyChanged(go->transform());
    if (shouldBeEnabled) {
        b->_updateIndex = static_cast<int>(_updateList.size());
        _updateList.push_back(b);
        // A behaviour disabled and enabled again before its Start is queued twice; RunStarts skips
        // the second entry because _started is set by then.
        if (!b->_started)
            _pendingStarts.emplace_back(b);
        InvokeGuarded(b, [b] { b->OnEnable(); });
    } else {
        RemoveFromUpdates(b);
        InvokeGuarded(b, [b] { b->OnDisable(); });
    }
}

void World::RemoveFromUpdates(Behaviour* b)
{
    if (b->_updateIndex < 0)
        return;
    // Leaves a hole instead of erasing, since RunUpdates may be walking the list by index and the
    // other behaviours' _updateIndex must stay right. CompactUpdateList closes the holes.
    _updateList[static_cast<std::size_t>(b->_updateIndex)] = nullptr;
    _updateListHasHoles = true;
    b->_updateIndex = -1;
}

void World::HierarchyActivationChanged(GameObject* root)
{
    const GameObject* parent = root->_parent;
    const bool parentActive = parent ? parent->_activeInHierarchy : true;
    const bool nowActive = parentActive && root->_activeSelf && !root->_held;
    if (nowActive == root->_activeInHierarchy)
        return;

    // Update the flags of the whole subtree first, then notify, so that every hook sees the
    // final state of the hierarchy.
    std::vector<GameObject*> changed;
    auto mark = [&](auto&& self, GameObject* o, bool active) -> void {
        const bool value = active && o->_activeSelf && !o->_held;
        // An unchanged flag ends the descent. A child switched off by itself stays inactive when
        // its parent wakes, and so does all below it.
        if (value == o->_activeInHierarchy)
            return;
        o->_activeInHierarchy = value;
        changed.push_back(o);
        for (auto& child : o->_children)
            self(self, child.get(), value);
    };
    mark(mark, root, parentActive);

    for (GameObject* o : changed) {
        // Copy: hooks may add components.
        std::vector<Ref<Behaviour>> behaviours;
        for (auto& c : o->_components)
            if (auto* b = Cast<Behaviour>(c.get()))
                behaviours.emplace_back(b);
        for (auto& ref : behaviours) {
            Behaviour* b = ref.get();
            // A hook of an earlier behaviour may have freed this one.
            if (!b)
                continue;
            // Losing activity ends the routines here because RefreshBehaviour leaves them alone.
            if (!nowActive)
                StopRoutinesOf(b);
            RefreshBehaviour(b);
        }
    }
    Transform::HierarchyChanged(root->transform());
}

void World::ObjectCreated(GameObject* go)
{
    if (_buildDepth == 0)
        return;
    go->_held = true;
    go->_activeInHierarchy = false;
    _built.push_back(go->id());
}

std::size_t World::BeginBuild()
{
    ++_buildDepth;
    // The index of the first object this build will make. A failed inner build can thus discard
    // its own objects and leave those of the outer build.
    return _built.size();
}

void World::EndBuild()
{
    // An inner build just lowers the depth: 2 becomes 1 and returns. The outermost goes from 1 to
    // 0 and wakes everything.
    if (_buildDepth > 0 && --_buildDepth > 0)
        return;
    std::vector<ObjectId> built;
    // Taken out first, because hooks woken below may run builds of their own that fill _built
    // again.
    built.swap(_built);
    // Release every built object first, then activate the trees in the order they were made,
    // so that each hook sees the whole build in place. Activating an object whose parent was
    // built with it changes nothing: the parent's activation already woke it.
    std::vector<Ref<GameObject>> released;
    for (ObjectId id : built) {
        auto* go = static_cast<GameObject*>(Resolve(id));
        if (!go || go->_destroyRequested)
            continue; // destroyed while built: it goes at the end of the frame without waking
        go->_held = false;
        released.emplace_back(go);
    }
    for (auto& ref : released)
        if (GameObject* go = ref.get())
            HierarchyActivationChanged(go);
}

void World::DiscardBuild(std::size_t firstBuilt)
{
    for (std::size_t i = firstBuilt; i < _built.size(); ++i)
        if (auto* go = static_cast<GameObject*>(Resolve(_built[i])))
            RequestDestroy(go); // still held: it never wakes, even when an outer build ends
    EndBuild();
}

// Marks now, frees later in RunDestruction. The marks cover the whole tree, so that no Start or
// Update reaches any part of it in between, but just the top object is queued, as the rest is
// freed with it.
void World::RequestDestroy(Object* object)
{
    if (object->_destroyRequested)
        return;
    if (auto* t = dynamic_cast<Transform*>(object)) {
        Log::Error("A Transform cannot be destroyed; destroy its game object instead", t->gameObject());
        return;
    }
    auto markTree = [](auto&& self, GameObject* o) -> void {
        o->_destroyRequested = true;
        for (auto& c : o->_components)
            c->_destroyRequested = true;
        for (auto& child : o->_children)
            self(self, child.get());
    };
    if (auto* go = dynamic_cast<GameObject*>(object))
        markTree(markTree, go);
    else
        object->_destroyRequested = true;
    _destroyQueue.push_back(object->id());
}

// Frees at once, without the queue. The hooks run in two passes so that each behaviour in the tree
// has had its OnDisable before the first OnDestroy.
void World::DestroyNow(GameObject* go)
{
    // Disable the whole subtree, then tell every awoken behaviour it is destroyed, then free.
    std::vector<Ref<Behaviour>> behaviours;
    auto collect = [&](auto&& self, GameObject* o) -> void {
        o->_destroyRequested = true;
        for (auto& c : o->_components)
            if (auto* b = Cast<Behaviour>(c.get()))
                behaviours.emplace_back(b);
        for (auto& child : o->_children)
            self(self, child.get());
    };
    collect(collect, go);

    for (auto& ref : behaviours) {
        if (Behaviour* b = ref.get()) {
            StopRoutinesOf(b);
            // Set before the refresh: it makes shouldBeEnabled false, which brings OnDisable, and
            // keeps a behaviour that never woke from waking now.
            b->_destroyNotified = true;
            RefreshBehaviour(b);
        }
    }
    for (auto& ref : behaviours) {
        Behaviour* b = ref.get();
        // A behaviour that never had Awake gets no OnDestroy either.
        if (b && b->_awoken)
            InvokeGuarded(b, [b] { b->OnDestroy(); });
    }

    // The hooks above may already have freed the object; go must not be touched then.
    Ref<GameObject> alive(go);
    if (!alive)
        return;
    auto& siblings = go->_parent ? go->_parent->_children : go->scene()->_roots;
    auto it = std::find_if(siblings.begin(), siblings.end(), [go](auto& p) { return p.get() == go; });
    if (it != siblings.end()) {
        // Taken out of the list before it is freed at the end of this block, so destructors run
        // when the list is whole again.
        std::unique_ptr<GameObject> doomed = std::move(*it);
        siblings.erase(it);
    }
}

void World::KeepAcrossLoads(GameObject* go)
{
    Scene* from = go->scene();
    if (from == _keptScene.get())
        return;
    auto it = std::find_if(from->_roots.begin(), from->_roots.end(), [go](auto& p) { return p.get() == go; });
    // Not among the scene's roots, so it has a parent: a child cannot be kept apart from its tree,
    // and nothing changes.
    if (it == from->_roots.end())
        return;
    _keptScene->_roots.push_back(std::move(*it));
    from->_roots.erase(it);
    go->_scene = _keptScene.get();
}

// The same order as DestroyNow for a single component: routines, OnDisable, OnDestroy, then
// removal from its object.
void World::DestroyComponentNow(Component* component)
{
    GameObject* go = component->gameObject();
    if (auto* b = Cast<Behaviour>(component)) {
        StopRoutinesOf(b);
        b->_destroyNotified = true;
        RefreshBehaviour(b);
        if (b->_awoken)
            InvokeGuarded(b, [b] { b->OnDestroy(); });
    }
    // A hook may have taken the whole game object down, and its component list with it.
    if (!Ref<GameObject>(go))
        return;
    auto& list = go->_components;
    auto it = std::find_if(list.begin(), list.end(), [component](auto& p) { return p.get() == component; });
    if (it != list.end()) {
        std::unique_ptr<Component> doomed = std::move(*it);
        list.erase(it);
    }
}

void World::RunDestruction()
{
    // Destroy hooks may destroy more; keep going until the queue is empty.
    while (!_destroyQueue.empty()) {
        std::vector<ObjectId> batch;
        batch.swap(_destroyQueue);
        for (ObjectId id : batch) {
            Object* o = Resolve(id);
            // Already gone, for instance freed along with its parent earlier in the queue.
            if (!o)
                continue;
            if (auto* go = dynamic_cast<GameObject*>(o))
                DestroyNow(go);
            else if (auto* c = dynamic_cast<Component*>(o))
                DestroyComponentNow(c);
        }
    }
}

// --- frame steps ---------------------------------------------------------------------------

void World::RunStarts()
{
    std::vector<Ref<Behaviour>> starting;
    // Behaviours enabled by a Start land in the fresh list and get theirs at the next call.
    starting.swap(_pendingStarts);
    for (auto& ref : starting) {
        Behaviour* b = ref.get();
        // One that was disabled in the meantime loses its place here; enabling it again queues it
        // anew.
        if (!b || b->_started || !b->_enableNotified || b->_destroyRequested)
            continue;
        b->_started = true;
        InvokeGuarded(b, [b] { b->Start(); });
    }
}

void World::RunUpdates(bool late)
{
    // The count is fixed up front: behaviours enabled during the walk are appended past it and
    // wait for a later pass. Indexing is needed because appending may move the list's storage.
    const std::size_t count = _updateList.size();
    for (std::size_t i = 0; i < count; ++i) {
        Behaviour* b = _updateList[i];
        // Without the _started check a behaviour enabled after RunStarts would get Update before
        // its Start.
        if (!b || !b->_started || b->_destroyRequested)
            continue;
        if (late)
            InvokeGuarded(b, [b] { b->LateUpdate(); });
        else
            InvokeGuarded(b, [b] { b->Update(); });
    }
    // The holes are closed once the late walk is over, when no index into the list is in use.
    if (late)
        CompactUpdateList();
}

void World::CompactUpdateList()
{
    if (!_updateListHasHoles)
        return;
    std::size_t out = 0;
    // Moves the survivors down in their order: a, null, c becomes a, c, and c's index goes from 2
    // to 1. Writing never overtakes reading, so one list is enough.
    for (Behaviour* b : _updateList) {
        if (!b)
            continue;
        b->_updateIndex = static_cast<int>(out);
        _updateList[out++] = b;
    }
    _updateList.resize(out);
    _updateListHasHoles = false;
}

void World::RunSystems(FramePhase phase)
{
    InvokeGuarded(nullptr, [&] { systems[static_cast<int>(phase)].Raise(); });
}

// --- routines ------------------------------------------------------------------------------

// Runs `step` (which resumes the routine and says whether it is done); a routine that threw, or
// whose wait condition threw, is logged and counts as done.
template <typename Step> bool World::Advance(RunningRoutine& r, Step&& step)
{
    try {
        const bool done = step();
        // What the routine itself threw was stored in its promise. It is taken out and thrown
        // again here, so that it meets the same handlers as an exception from a wait condition.
        if (auto e = std::exchange(r.handle.promise().exception, nullptr))
            std::rethrow_exception(e);
        return done;
    } catch (const std::exception& e) {
        Log::Exception(e, Resolve(r.ownerId));
    } catch (...) {
        Log::Write(LogType::Exception, "unknown exception in routine", Resolve(r.ownerId));
    }
    return true;
}

// Gives an empty handle when the routine did not start or finished before its first wait, so a
// handle with an id stands for one that is still waiting.
RoutineHandle World::StartRoutine(Behaviour* owner, Routine routine)
{
    if (!routine)
        return {};
    if (!owner->gameObject()->activeInHierarchy() || owner->_destroyNotified) {
        Log::Warning("Routine couldn't be started because the game object '" + owner->gameObject()->name() +
                         "' is inactive",
                     owner);
        return {};
    }
    auto running = std::make_unique<RunningRoutine>();
    running->id = _nextRoutineId++;
    running->handle = routine.Release();
    running->ownerId = owner->id();
    RoutineHandle handle{running->id};
    // Still valid if the routine starts others while it runs: the vector may move its pointers,
    // not what they point to.
    RunningRoutine* raw = running.get();
    _routines.push_back(std::move(running));

    // Run to the first wait right away.
    if (Advance(*raw, [raw] {
            raw->handle.resume();
            return raw->handle.done();
        }))
        raw->stopped = true;
    return raw->stopped ? RoutineHandle{} : handle;
}

void World::StopRoutine(RoutineHandle handle)
{
    // Marked, not freed: a routine may stop itself or its owner's while running. RunRoutines
    // destroys the marked ones after its walk.
    for (auto& r : _routines)
        if (r->id == handle.id)
            r->stopped = true;
}

void World::StopRoutinesOf(const Behaviour* owner)
{
    for (auto& r : _routines)
        if (r->ownerId == owner->id())
            r->stopped = true;
}

namespace {
bool WaitIsOver(const RoutineWait& wait, bool endOfFrame)
{
    // End-of-frame waits end in that pass and the others in the normal pass. Those others also
    // need a later frame than the recorded one: a wait with frame 10 can end in frame 11 at the
    // earliest.
    if (wait.kind == RoutineWait::Kind::EndOfFrame)
        return endOfFrame;
    if (endOfFrame || Time::frameCount() <= wait.frame)
        return false;
    switch (wait.kind) {
    case RoutineWait::Kind::NextFrame: return true;
    case RoutineWait::Kind::Seconds: return Time::timeAsDouble() >= wait.until;
    case RoutineWait::Kind::RealtimeSeconds: return Time::realtimeSinceStartup() >= wait.until;
    case RoutineWait::Kind::Until: return !wait.condition || wait.condition();
    case RoutineWait::Kind::EndOfFrame: break;
    }
    return false;
}
} // namespace

// Resumes the routine (or the nested routine it awaits) when its wait is over; true once done.
bool World::TickRoutine(Routine::Handle h, bool endOfFrame)
{
    auto& p = h.promise();
    // While a nested routine is awaited it is ticked in place of this one. When it finishes, this
    // routine resumes in the same tick, without a look at its own wait.
    if (p.child) {
        if (!TickRoutine(p.child, endOfFrame))
            return false;
        // Moved out before the nested routine's promise is destroyed, so the awaiting routine can
        // still receive the error.
        p.childException = std::exchange(p.child.promise().exception, nullptr);
        p.child.destroy();
        p.child = {};
    } else if (!WaitIsOver(p.wait, endOfFrame)) {
        return false;
    }
    h.resume();
    return h.done();
}

namespace {
// Real seconds until this routine (or the nested one it awaits) may go on.
double SecondsToWake(Routine::Handle h)
{
    const auto& p = h.promise();
    if (p.child)
        return SecondsToWake(p.child);
    switch (p.wait.kind) {
    case RoutineWait::Kind::Seconds: {
        const double scale = Time::timeScale();
        const double left = p.wait.until - Time::timeAsDouble();
        // Game time turned into real time: 3 seconds left at scale 0.5 take 6 real ones. At scale
        // 0 the wait cannot end by itself, hence infinity.
        return left <= 0 ? 0 : scale > 0 ? left / scale : INFINITY;
    }
    case RoutineWait::Kind::RealtimeSeconds: return std::max(0.0, p.wait.until - Time::realtimeSinceStartup());
    // Waits for a frame or a condition have no known time, so they have to be looked at in the
    // next frame.
    default: return 0;
    }
}
} // namespace

double World::SecondsToNextChange() const
{
    if (!pendingLoads.empty() || !_pendingStarts.empty() || !_destroyQueue.empty())
        return 0;
    double soonest = INFINITY;
    for (const auto& r : _routines) {
        if (!r->stopped)
            soonest = std::min(soonest, SecondsToWake(r->handle));
        if (soonest <= 0)
            break;
    }
    return soonest;
}

void World::RunRoutines(bool endOfFrame)
{
    // The size is read anew each round, so routines started during the walk are visited in it too.
    for (std::size_t i = 0; i < _routines.size(); ++i) {
        RunningRoutine* r = _routines[i].get();
        if (r->stopped)
            continue;
        // The owner was freed, so its routine ends without being resumed.
        if (!Resolve(r->ownerId)) {
            r->stopped = true;
            continue;
        }
        // `r` stays valid while the routine runs: the vector holds pointers and may only grow.
        if (Advance(*r, [&] { return TickRoutine(r->handle, endOfFrame); }))
            r->stopped = true;
    }
    // Free the finished ones, now that none of them is running.
    std::erase_if(_routines, [](const std::unique_ptr<RunningRoutine>& r) {
        if (!r->stopped)
            return false;
        r->handle.destroy();
        return true;
    });
}

// --- reset ---------------------------------------------------------------------------------

void World::ResetAll()
{
    // Destroy hooks may create objects in a scene already emptied, so the sweep is repeated, at
    // most four times.
    for (int pass = 0; pass < 4; ++pass) {
        for (Scene* scene : {_activeScene.get(), _keptScene.get()}) {
            while (!scene->_roots.empty())
                DestroyNow(scene->_roots.back().get());
        }
        RunDestruction();
    }
    // Any routines left are destroyed whether or not they had finished; their handles do not free
    // them on their own.
    for (auto& r : _routines)
        r->handle.destroy();
    _routines.clear();
    for (Behaviour* b : _updateList)
        if (b)
            b->_updateIndex = -1;
    _updateList.clear();
    _updateListHasHoles = false;
    _pendingStarts.clear();
    _destroyQueue.clear();
    _buildDepth = 0;
    _built.clear();
    pendingLoads.clear();
    assetPurges.clear();
    // The active scene is replaced by a blank one; the kept scene stays the same object, as do the
    // registered scenes and systems.
    _activeScene = std::make_unique<Scene>("", -1);
    quitRequested = false;
}

} // namespace engine
