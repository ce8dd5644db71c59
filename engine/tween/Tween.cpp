#include "engine/tween/Tween.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cmath>
#include <memory>
#include <stdexcept>
#include <unordered_map>
#include <vector>

namespace engine {

namespace {

// Float deltas rarely sum to a duration exactly; this much short of the end counts as the end.
constexpr double endTolerance = 1e-5;

// Overloads under one name let ValueTrack call Lerp for each of its types. The float one is
// unclamped, so curves that overshoot can pass the end values.
float Lerp(float a, float b, float t) { return math::LerpUnclamped(a, b, t); }
Vector2 Lerp(Vector2 a, Vector2 b, float t) { return Vector2::Lerp(a, b, t); }
Vector3 Lerp(Vector3 a, Vector3 b, float t) { return Vector3::Lerp(a, b, t); }
Color Lerp(Color a, Color b, float t) { return Color::Lerp(a, b, t); }

// What a tween moves: reads its start, writes the eased value, reports it to the update action.
class Track {
public:
    // Virtual because a Record owns its track through a pointer to this base.
    virtual ~Track() = default;
    virtual void Begin(Object* target) = 0;
    virtual void Apply(Object* target, float eased) = 0;
    virtual bool reports() const = 0;
    virtual void Report() = 0;
};

// Serves two uses. A property tween has get and set and reads its start in Begin; a value tween
// has neither, keeps the start it was given and is seen only through onUpdate.
template <typename T>
class ValueTrack final : public Track {
public:
    void Begin(Object* target) override
    {
        // Runs on the first step after the delay, so changes made to the object while the tween
        // waited are picked up. A start set with SetFrom is kept.
        if (!fromGiven && get)
            from = get(target);
    }
    void Apply(Object* target, float eased) override
    {
        // The ends exactly, not as a rounded interpolation.
        current = eased == 1.0f ? to : eased == 0.0f ? from : Lerp(from, to, eased);
        if (set)
            set(target, current);
    }
    bool reports() const override { return static_cast<bool>(onUpdate); }
    // Call only when reports() is true: an empty std::function throws when invoked.
    void Report() override { onUpdate(current); }

    T from{}, to{}, current{};
    bool fromGiven = true;
    // Plain function pointers, so the accessors cannot capture anything; whatever they need must
    // come from the object passed in.
    T (*get)(Object*) = nullptr;
    void (*set)(Object*, T) = nullptr;
    std::function<void(T)> onUpdate;
};

struct Record {
    int id = 0;
    ObjectId owner;  // generation 0: no owner
    ObjectId target; // a component the tween writes to; generation 0: the owner, or nothing
    std::unique_ptr<Track> track; // null for delayed calls
    std::function<void()> onComplete;
    double delay = 0;
    double elapsed = 0; // seconds into the current pass
    float duration = 0;
    int passesLeft = 1; // counting the current one; negative: forever
    Ease ease;
    bool pingPong = false;
    bool reversed = false; // on the way back of a ping-pong
    bool ignoreTimeScale = false;
    int rate = 0;            // steps a second; 0: every frame
    std::int64_t tick = -1;  // of the rate's clock, at the last step
    double owed = 0;         // seconds passed since the last step
    bool paused = false;
    bool started = false;
    bool dead = false;
};

// The object with this id unless it is gone or asked to go.
Object* LiveObject(ObjectId id)
{
    Object* o = Object::Resolve(id);
    return o && !o->destroyRequested() ? o : nullptr;
}

// No object named counts as alive.
bool Alive(ObjectId id) { return id.generation == 0 || LiveObject(id); }

// Written so that NaN, which fails every comparison, falls to 0 along with negative values.
float ValidSeconds(float seconds) { return seconds > 0 ? seconds : 0; } // also NaN

class TweenSystem {
public:
    static TweenSystem& Get()
    {
        static TweenSystem system;
        return system;
    }

    // Files a new record and returns it for further set-up. Null owner and target leave their ids
    // at generation 0, which later checks read as nothing to watch.
    Record& Start(GameObject* owner, Object* target, float seconds, std::unique_ptr<Track> track)
    {
        auto record = std::make_unique<Record>();
        record->id = NextId();
        if (owner)
            record->owner = owner->id();
        if (target)
            record->target = target->id();
        record->duration = ValidSeconds(seconds);
        record->track = std::move(track);
        Record& r = *record;
        // The map keeps a plain pointer; moving the unique_ptr into a list below does not move the
        // record itself.
        _byId.emplace(r.id, &r);
        (_stepping ? _startedWhileStepping : _tweens).push_back(std::move(record));
        return r;
    }

    // The live tween with this id, or null.
    Record* Find(int id)
    {
        auto it = _byId.find(id);
        return it == _byId.end() ? nullptr : it->second;
    }

    // Takes the id out of use at once but leaves the record in memory, since its own action may be
    // the caller. Killing twice is harmless.
    void Kill(Record& r)
    {
        if (r.dead)
            return;
        r.dead = true;
        _byId.erase(r.id);
        _hasDead = true;
    }

    bool Live(const Record& r) const { return !r.dead && Alive(r.owner) && Alive(r.target); }

    // Includes tweens started during the current step. The callback may kill records, as that
    // leaves both lists untouched, but it must not start tweens, which could reallocate a list
    // being walked.
    template <typename F> void ForEach(F&& f)
    {
        for (auto& r : _tweens)
            if (!r->dead)
                f(*r);
        for (auto& r : _startedWhileStepping)
            if (!r->dead)
                f(*r);
    }

    void Step()
    {
        const double scaled = Time::deltaTime();
        const double unscaled = Time::unscaledDeltaTime();
        _stepping = true;
        // Tweens started during the loop wait in their own list, so this count stays right.
        const std::size_t count = _tweens.size();
        for (std::size_t i = 0; i < count; ++i) {
            Record& r = *_tweens[i];
            double dt = r.ignoreTimeScale ? unscaled : scaled;
            if (!r.dead && Due(r, dt))
                StepOne(r, dt);
        }
        _stepping = false;
        if (_hasDead) {
            std::erase_if(_tweens, [](const std::unique_ptr<Record>& r) { return r->dead; });
            _hasDead = false;
        }
        for (auto& r : _startedWhileStepping)
            if (!r->dead)
                _tweens.push_back(std::move(r));
        _startedWhileStepping.clear();
    }

    // Real seconds until a tween next changes anything: at once for one under way, when its
    // delay ends for one waiting, at its end for a delayed call.
    double SecondsToNextChange() const
    {
        if (!_startedWhileStepping.empty())
            return 0;
        double soonest = INFINITY;
        for (const auto& r : _tweens) {
            if (r->dead || r->paused)
                continue;
            const double scale = r->ignoreTimeScale ? 1.0 : Time::timeScale();
            if (scale <= 0)
                continue; // frozen until the time scale changes, which something else does
            double left = r->delay;
            if (!r->track)
                left += std::max(0.0, r->duration - r->elapsed);
            if (left <= 0 && r->rate > 0 && r->tick == TickOf(r->rate)) {
                // Under way at its own rate: the next tick of its clock.
                const double now = Time::realtimeSinceStartup();
                soonest = std::min(soonest, static_cast<double>(r->tick + 1) / r->rate - now);
                continue;
            }
            if (left <= 0)
                return 0;
            soonest = std::min(soonest, left / scale);
        }
        return soonest;
    }

    void Clear()
    {
        // _nextId is left as it is, so a handle kept from before the reset does not soon match a
        // new tween.
        _byId.clear();
        if (_stepping) {
            // Called from an action: the loop still walks these records, so only mark them.
            ForEach([](Record& r) { r.dead = true; });
            _hasDead = true;
            return;
        }
        _tweens.clear();
        _startedWhileStepping.clear();
        _hasDead = false;
    }

private:
    // Made on first use; the frame steps it from then on, and a reset engine drops every tween.
    TweenSystem()
    {
        Engine::AddSystem(FramePhase::Tweens, [] { Get().Step(); });
        Engine::AddActivity([] { return Get().SecondsToNextChange(); });
        Engine::JoinReset([] { Get().Clear(); });
    }

    int NextId()
    {
        // Ids stay positive; after a wrap, ids still in use are skipped.
        for (;;) {
            const int id = _nextId;
            // The limit is tested before adding, because overflowing a signed int is undefined.
            _nextId = _nextId == INT_MAX ? 1 : _nextId + 1;
            if (!_byId.contains(id))
                return id;
        }
    }

    // Runs an action; one that throws is logged and its tween dropped.
    template <typename F> void Guarded(Record& r, F&& action)
    {
        try {
            action();
        } catch (const std::exception& e) {
            // The owner is looked up afresh, since the action may have destroyed it.
            Log::Exception(e, Object::Resolve(r.owner));
            Kill(r);
        } catch (...) {
            Log::Write(LogType::Exception, "unknown exception in a tween action", Object::Resolve(r.owner));
            Kill(r);
        }
    }

    static std::int64_t TickOf(int rate)
    {
        return static_cast<std::int64_t>(std::floor(Time::realtimeSinceStartup() * rate));
    }

    // Whether a tween steps this frame; one with a rate steps once per tick of its clock, by
    // the time owed since its last step.
    static bool Due(Record& r, double& dt)
    {
        if (r.rate <= 0)
            return true;
        if (r.paused) {
            r.owed = 0; // a paused tween keeps its place
            return true;
        }
        r.owed += dt;
        const std::int64_t tick = TickOf(r.rate);
        if (tick == r.tick)
            return false;
        r.tick = tick;
        dt = r.owed;
        r.owed = 0;
        return true;
    }

    // Advances one tween by dt seconds: checks its objects, uses up the delay, counts completed
    // passes, then applies the value and perhaps finishes. Several passes may complete in one long
    // frame, but the value is written and reported once.
    void StepOne(Record& r, double dt)
    {
        Object* owner = r.owner.generation ? LiveObject(r.owner) : nullptr;
        Object* component = r.target.generation ? LiveObject(r.target) : nullptr;
        // A tween whose owner or component has gone ends here without its completion action.
        if ((r.owner.generation && !owner) || (r.target.generation && !component)) {
            Kill(r);
            return;
        }
        // Tweens that named no component, such as the transform ones, write through the owner.
        Object* target = component ? component : owner;
        // Comes after the check above, so a paused tween is still dropped when its owner goes.
        if (r.paused)
            return;
        if (r.delay > 0) {
            r.delay -= dt;
            // With 0.1 s of delay left and a frame of 0.25 s, the delay becomes -0.15 and the
            // tween receives the remaining 0.15 s.
            if (r.delay > 0)
                return;
            dt = -r.delay; // the rest of the frame goes to the tween
            r.delay = 0;
        }
        // The first step goes on even when dt is 0, so the start value is written at once; only
        // later steps stop on frozen time.
        if (!r.started) {
            r.started = true;
            if (r.track)
                Guarded(r, [&] { r.track->Begin(target); });
        } else if (dt <= 0) {
            return; // frozen time: nothing changes
        }

        bool finished = false;
        float position = 1; // through the current pass, before easing
        r.elapsed += dt;
        if (r.duration <= 0) {
            // A tween without duration lands on its end in its first step, however many passes it
            // has. One that repeats forever stays alive and writes the end value on each step
            // where time moves.
            finished = r.passesLeft >= 0;
        } else if (r.elapsed + endTolerance >= r.duration) {
            // Whole passes covered so far: 1.2 s at a duration of 0.5 s gives 2.
            const double passes = std::floor((r.elapsed + endTolerance) / r.duration);
            if (r.passesLeft >= 0 && passes >= r.passesLeft) {
                finished = true;
                // A ping-pong turns after every pass; the last one decides where it ends.
                const bool lastReversed = r.pingPong && (r.passesLeft - 1) % 2 == 1 ? !r.reversed : r.reversed;
                // With two passes left and not reversed, the last one runs backwards and the tween
                // ends at its start value. With one left on the way back, r.reversed already gives
                // the same answer.
                position = lastReversed ? 0 : 1;
            } else {
                // Keeps the time beyond the completed passes, 1.2 - 2 * 0.5 = 0.2 s, so loops do
                // not drift. The floor at 0 is for a pass that the tolerance counted slightly
                // early.
                r.elapsed = std::max(0.0, r.elapsed - passes * r.duration);
                // passes is smaller than passesLeft here, so at least one pass remains and the
                // cast fits. A negative count means forever and must not change.
                if (r.passesLeft > 0)
                    r.passesLeft -= static_cast<int>(passes);
                // An even number of passes brings the direction back to what it was.
                if (r.pingPong && std::fmod(passes, 2.0) == 1.0)
                    r.reversed = !r.reversed;
            }
        }
        if (!finished && r.duration > 0) {
            const float t = static_cast<float>(std::min(r.elapsed / r.duration, 1.0));
            // The way back runs the position down from 1 before easing, so it retraces the way out
            // along the same curve.
            position = r.reversed ? 1 - t : t;
        }

        // Only actions can end a tween or its owner, so the check at the top holds until one runs.
        if (r.track && !r.dead) {
            const float eased = Ease::Evaluate(r.ease, position);
            Guarded(r, [&] { r.track->Apply(target, eased); });
            // Writing the value can run other code, so the tween and its objects are checked again
            // before the report, and once more before completion.
            if (r.track->reports() && Live(r))
                Guarded(r, [&] { r.track->Report(); });
        }
        if (finished && Live(r)) {
            // Ended before its action runs: IsTweening is false there, Cancel a no-op.
            Kill(r);
            // Moved out of the record first, so the action and what it captured are released when
            // this block ends, not at the sweep.
            if (auto done = std::move(r.onComplete))
                Guarded(r, done);
        }
    }

    std::vector<std::unique_ptr<Record>> _tweens; // in start order
    std::vector<std::unique_ptr<Record>> _startedWhileStepping;
    // Kill removes an entry before the sweep frees its record, so no pointer here outlives what it
    // points to.
    std::unordered_map<int, Record*> _byId; // live tweens only
    int _nextId = 1;
    bool _stepping = false;
    bool _hasDead = false;
};

// Null when the tween has ended, is a delayed call without a track, or moves a value of another
// type.
template <typename T> ValueTrack<T>* TrackOf(int id)
{
    Record* r = TweenSystem::Get().Find(id);
    return r ? dynamic_cast<ValueTrack<T>*>(r->track.get()) : nullptr;
}

// The owner a tween must have; only the ...Unowned forms start without one.
GameObject* Owner(GameObject* owner)
{
    // Thrown before a record exists, so a failed start leaves nothing behind.
    if (!owner)
        throw std::invalid_argument("tween without an owner");
    return owner;
}

Tween StartDelayedCall(GameObject* owner, float seconds, std::function<void()> action)
{
    // The waiting time is the record's duration, not its delay, and the action is its completion
    // action. Setting another completion action therefore replaces the call, and a delay set on it
    // adds to the wait.
    Record& r = TweenSystem::Get().Start(owner, nullptr, seconds, nullptr);
    r.onComplete = std::move(action);
    return Tween(r.id);
}

template <typename T> ValueTween<T> StartValue(GameObject* owner, T from, T to, float seconds)
{
    auto track = std::make_unique<ValueTrack<T>>();
    track->from = from;
    track->to = to;
    // No target and no setter: the value reaches the caller only through the update action.
    return ValueTween<T>(TweenSystem::Get().Start(owner, nullptr, seconds, std::move(track)).id);
}

// Transform tweens write through their game object: the first UI component on an object
// swaps its Transform for a RectTransform, and the tween carries on with the new one.
Transform* TransformOf(Object* gameObject) { return static_cast<GameObject*>(gameObject)->transform(); }

} // namespace

// Starts a tween that reads and writes an object through the given accessors. They receive target,
// or the owner when target is null, so they must cast to the matching type.
template <typename T>
ValueTween<T> Tween::Property(GameObject* owner, Object* target, T (*get)(Object*), void (*set)(Object*, T), T to,
                              float seconds)
{
    Owner(owner);
    auto track = std::make_unique<ValueTrack<T>>();
    track->to = to;
    // Makes Begin read the start through get, unless SetFrom supplies one before then.
    track->fromGiven = false;
    track->get = get;
    track->set = set;
    return ValueTween<T>(TweenSystem::Get().Start(owner, target, seconds, std::move(track)).id);
}

// The template's body is in this source file, so other files can link only against the types
// instantiated here. A new value type needs a line here, a Lerp overload and a ValueTween
// instantiation.
template ValueTween<float> Tween::Property(GameObject*, Object*, float (*)(Object*), void (*)(Object*, float), float, float);
template ValueTween<Vector2> Tween::Property(GameObject*, Object*, Vector2 (*)(Object*), void (*)(Object*, Vector2), Vector2, float);
template ValueTween<Vector3> Tween::Property(GameObject*, Object*, Vector3 (*)(Object*), void (*)(Object*, Vector3), Vector3, float);
template ValueTween<Color> Tween::Property(GameObject*, Object*, engine::Color (*)(Object*), void (*)(Object*, engine::Color),
                                           engine::Color, float);

// --- value tweens and delayed calls ------------------------------------------------------------

ValueTween<float> Tween::Value(GameObject* owner, float from, float to, float seconds) { return StartValue(Owner(owner), from, to, seconds); }
ValueTween<Vector2> Tween::Value(GameObject* owner, Vector2 from, Vector2 to, float seconds) { return StartValue(Owner(owner), from, to, seconds); }
ValueTween<Vector3> Tween::Value(GameObject* owner, Vector3 from, Vector3 to, float seconds) { return StartValue(Owner(owner), from, to, seconds); }
ValueTween<Color> Tween::Value(GameObject* owner, engine::Color from, engine::Color to, float seconds) { return StartValue(Owner(owner), from, to, seconds); }
// Passes null past the Owner check. With no object to watch, such a tween runs until it finishes,
// is cancelled, is dropped after a throwing action or is cleared by an engine reset.
ValueTween<float> Tween::ValueUnowned(float from, float to, float seconds) { return StartValue(nullptr, from, to, seconds); }
ValueTween<Vector2> Tween::ValueUnowned(Vector2 from, Vector2 to, float seconds) { return StartValue(nullptr, from, to, seconds); }
ValueTween<Vector3> Tween::ValueUnowned(Vector3 from, Vector3 to, float seconds) { return StartValue(nullptr, from, to, seconds); }
ValueTween<Color> Tween::ValueUnowned(engine::Color from, engine::Color to, float seconds) { return StartValue(nullptr, from, to, seconds); }

Tween Tween::DelayedCall(GameObject* owner, float seconds, std::function<void()> action)
{
    return StartDelayedCall(Owner(owner), seconds, std::move(action));
}

Tween Tween::DelayedCallUnowned(float seconds, std::function<void()> action)
{
    return StartDelayedCall(nullptr, seconds, std::move(action));
}

// --- transform tweens ---------------------------------------------------------------------------

ValueTween<Vector3> Tween::Move(GameObject* object, Vector3 to, float seconds)
{
    // The null target makes the accessors receive the owner, which is what allows TransformOf to
    // cast to GameObject.
    return Property<Vector3>(
        object, nullptr, [](Object* o) { return TransformOf(o)->position(); },
        [](Object* o, Vector3 v) { TransformOf(o)->position(v); }, to, seconds);
}

ValueTween<Vector3> Tween::MoveLocal(GameObject* object, Vector3 to, float seconds)
{
    return Property<Vector3>(
        object, nullptr, [](Object* o) { return TransformOf(o)->localPosition(); },
        [](Object* o, Vector3 v) { TransformOf(o)->localPosition(v); }, to, seconds);
}

ValueTween<float> Tween::MoveLocalX(GameObject* object, float to, float seconds)
{
    return Property<float>(
        object, nullptr, [](Object* o) { return TransformOf(o)->localPosition().x; },
        [](Object* o, float v) {
            // Reads the whole position again on each write and changes one axis, so an X tween and
            // a Y tween can run on the same object without undoing each other.
            Vector3 p = TransformOf(o)->localPosition();
            p.x = v;
            TransformOf(o)->localPosition(p);
        },
        to, seconds);
}

ValueTween<float> Tween::MoveLocalY(GameObject* object, float to, float seconds)
{
    return Property<float>(
        object, nullptr, [](Object* o) { return TransformOf(o)->localPosition().y; },
        [](Object* o, float v) {
            Vector3 p = TransformOf(o)->localPosition();
            p.y = v;
            TransformOf(o)->localPosition(p);
        },
        to, seconds);
}

ValueTween<Vector3> Tween::Scale(GameObject* object, Vector3 to, float seconds)
{
    return Property<Vector3>(
        object, nullptr, [](Object* o) { return TransformOf(o)->localScale(); },
        [](Object* o, Vector3 v) { TransformOf(o)->localScale(v); }, to, seconds);
}

ValueTween<float> Tween::ScaleX(GameObject* object, float to, float seconds)
{
    return Property<float>(
        object, nullptr, [](Object* o) { return TransformOf(o)->localScale().x; },
        [](Object* o, float v) {
            // The other axes are taken as they are now, not as they were at the start.
            Vector3 s = TransformOf(o)->localScale();
            s.x = v;
            TransformOf(o)->localScale(s);
        },
        to, seconds);
}

ValueTween<float> Tween::ScaleY(GameObject* object, float to, float seconds)
{
    return Property<float>(
        object, nullptr, [](Object* o) { return TransformOf(o)->localScale().y; },
        [](Object* o, float v) {
            Vector3 s = TransformOf(o)->localScale();
            s.y = v;
            TransformOf(o)->localScale(s);
        },
        to, seconds);
}

ValueTween<Vector3> Tween::Rotate(GameObject* object, Vector3 eulerAngles, float seconds)
{
    // Each angle is interpolated as a plain number, not along the shortest turn: a linear tween
    // from 350 to 10 passes 180 halfway.
    return Property<Vector3>(
        object, nullptr, [](Object* o) { return TransformOf(o)->localEulerAngles(); },
        [](Object* o, Vector3 v) { TransformOf(o)->localEulerAngles(v); }, eulerAngles, seconds);
}

ValueTween<float> Tween::RotateZ(GameObject* object, float degrees, float seconds)
{
    // The target is not reduced to one turn, so going from 0 to 720 degrees makes two full turns.
    return Property<float>(
        object, nullptr, [](Object* o) { return TransformOf(o)->localEulerAngles().z; },
        [](Object* o, float v) {
            Vector3 e = TransformOf(o)->localEulerAngles();
            e.z = v;
            TransformOf(o)->localEulerAngles(e);
        },
        degrees, seconds);
}

// --- control ------------------------------------------------------------------------------------

void Tween::Cancel(int id)
{
    TweenSystem& system = TweenSystem::Get();
    // The value stays where the last step left it, and the completion action does not run.
    if (Record* r = system.Find(id))
        system.Kill(*r);
}

void Tween::Cancel(GameObject* owner)
{
    if (!owner)
        return;
    TweenSystem& system = TweenSystem::Get();
    const ObjectId id = owner->id();
    system.ForEach([&](Record& r) {
        // Matches only tweens started with this very object as owner; those of its children have
        // other owner ids.
        if (r.owner == id)
            system.Kill(r);
    });
}

bool Tween::IsTweening(int id)
{
    TweenSystem& system = TweenSystem::Get();
    const Record* r = system.Find(id);
    // A tween whose owner has gone keeps its id until the next step notices, so finding the record
    // is not enough.
    return r && system.Live(*r);
}

bool Tween::IsTweening(GameObject* owner)
{
    if (!owner)
        return false;
    TweenSystem& system = TweenSystem::Get();
    const ObjectId id = owner->id();
    bool found = false;
    // Objects are checked too, so an owner already asked to go reports false even though its
    // records remain.
    system.ForEach([&](Record& r) { found = found || (r.owner == id && system.Live(r)); });
    return found;
}

void Tween::Pause(int id)
{
    if (Record* r = TweenSystem::Get().Find(id))
        r->paused = true;
}

void Tween::Resume(int id)
{
    if (Record* r = TweenSystem::Get().Find(id))
        r->paused = false;
}

// --- settings -----------------------------------------------------------------------------------

void Tween::SetEaseOf(int id, Ease ease)
{
    if (Record* r = TweenSystem::Get().Find(id))
        r->ease = ease;
}

void Tween::SetDelayOf(int id, float seconds)
{
    // Sets the wait still to come. On a tween already under way it holds the motion for that long,
    // then continues from the elapsed time it had.
    if (Record* r = TweenSystem::Get().Find(id))
        r->delay = ValidSeconds(seconds);
}

void Tween::SetRepeatOf(int id, int passes)
{
    if (Record* r = TweenSystem::Get().Find(id)) {
        r->pingPong = false;
        // The count includes the current pass, so 0 is raised to 1. Any negative number means
        // forever.
        r->passesLeft = passes < 0 ? -1 : std::max(passes, 1);
    }
}

void Tween::SetLoopPingPongOf(int id, int roundTrips)
{
    if (Record* r = TweenSystem::Get().Find(id)) {
        r->pingPong = true;
        // A round trip is two passes, so 3 trips become 6 and 0 counts as one trip. Very large
        // counts become INT_MAX instead of overflowing when doubled.
        r->passesLeft = roundTrips < 0 ? -1 : roundTrips >= INT_MAX / 2 ? INT_MAX : 2 * std::max(roundTrips, 1);
    }
}

void Tween::SetIgnoreTimeScaleOf(int id, bool ignore)
{
    if (Record* r = TweenSystem::Get().Find(id))
        r->ignoreTimeScale = ignore;
}

void Tween::SetFrameRateOf(int id, int stepsPerSecond)
{
    if (Record* r = TweenSystem::Get().Find(id))
        r->rate = std::max(stepsPerSecond, 0);
}

void Tween::SetOnCompleteOf(int id, std::function<void()> action)
{
    if (Record* r = TweenSystem::Get().Find(id))
        r->onComplete = std::move(action);
}

template <typename T> ValueTween<T>& ValueTween<T>::SetOnUpdate(std::function<void(T)> action)
{
    // Does nothing if the tween has already ended; the handle is still returned so that calls can
    // be chained.
    if (auto* track = TrackOf<T>(this->_id))
        track->onUpdate = std::move(action);
    return *this;
}

template <typename T> ValueTween<T>& ValueTween<T>::SetFrom(T value)
{
    if (auto* track = TrackOf<T>(this->_id)) {
        track->from = value;
        // Stops Begin from overwriting the value. Set after the tween has begun, it replaces the
        // start that later steps interpolate from.
        track->fromGiven = true;
    }
    return *this;
}

// SetOnUpdate and SetFrom are defined in this source file, so each value type has to be
// instantiated here for other files to link.
template class ValueTween<float>;
template class ValueTween<Vector2>;
template class ValueTween<Vector3>;
template class ValueTween<Color>;

} // namespace engine
