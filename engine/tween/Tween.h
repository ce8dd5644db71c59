#pragma once
// Tweens: a value eased from a start to an end over some seconds, written to a property of a
// scene object (position, scale, rotation, colour, alpha, size) or handed to an update action.
//
//   int id = Tween::Scale(board, Vector3::one(), 0.3f)
//                .SetEase(Ease::OutBack)
//                .SetIgnoreTimeScale(true)
//                .SetOnComplete([this] { Shown(); })
//                .id();
//
// Time. Tweens step once per frame in the tween phase (see engine/core/Engine.h) by
// Time::deltaTime, or by Time::unscaledDeltaTime with SetIgnoreTimeScale(true). A tween started
// before that phase takes its first step in the same frame; one started from a tween's own
// action waits for the next frame. A frame that overshoots the end of a pass carries the rest
// into the next pass, so loops keep time.
//
// Start values. Property tweens read the property when they start, that is after their delay;
// SetFrom gives the start value instead.
//
// Loops. SetRepeat(n) plays n passes from start to end; SetLoopPingPong(n) plays n round trips,
// there and back, each way lasting the tween's seconds (SetLoopPingPong(1) ends where it
// began). A negative count loops forever; 0 plays like 1. The completion action runs once, after the last pass; endless loops never
// complete. The update action sees every step, the way back included.
//
// Steps. SetFrameRate(n) lets a slow tween change its value only n times a second, on the ticks
// of one clock (Time::realtimeSinceStartup) that all such tweens share, carrying the time
// between ticks into the next step: a screen whose only motion is slow pulses then draws n
// frames a second instead of the display's rate. Meant for motion slow enough that n steps a
// second look as smooth as every frame.
//
// Owners. Every tween has a unique id (never 0) and an owner game object; component tweens are
// owned by the component's game object. Once the owner, or the component a tween writes to, is
// destroyed or asked to be destroyed, its tweens stop without running any further action, so an
// action never reaches an object that is gone. A null owner is a programming error (the call
// throws std::invalid_argument). The few tweens that belong to no object say so by their name,
// ValueUnowned and DelayedCallUnowned: they run until they end or are cancelled by id, and
// their actions must hold nothing that can be freed before them. Tweens keep running on
// inactive objects.
//
// Actions may cancel any tween, their own included, and start new ones. An action that throws
// is logged and its tween cancelled. Engine::Reset() cancels every tween. Main thread only.

#include "engine/core/Math.h"
#include "engine/tween/Ease.h"

#include <functional>

namespace engine {

class CanvasGroup;
class GameObject;
class Graphic;
class Object;
class RectTransform;
class Tween;
template <typename T> class ValueTween;

// Settings shared by every kind of tween; `Self` is the handle type the setters return.
// A handle names its tween by id: once the tween has ended, its setters do nothing.
template <typename Self>
class TweenOptions {
public:
    int id() const { return _id; }

    Self& SetEase(Ease ease);
    // Seconds to wait before the tween starts.
    Self& SetDelay(float seconds);
    // Loop settings (see the top of this file); the last of the two called wins.
    Self& SetRepeat(int passes);
    Self& SetLoopPingPong(int roundTrips = -1);
    Self& SetIgnoreTimeScale(bool ignore = true);
    // Steps at most this many times a second (see the top of this file); 0 or less: every frame.
    Self& SetFrameRate(int stepsPerSecond);
    Self& SetOnComplete(std::function<void()> action);

protected:
    TweenOptions() = default;
    explicit TweenOptions(int id) : _id(id) { }
    Self& self() { return static_cast<Self&>(*this); }

    int _id = 0;
};

class Tween final : public TweenOptions<Tween> {
public:
    Tween() = default; // names no tween
    explicit Tween(int id) : TweenOptions(id) { }

    // Value tweens: the eased value goes to the update action and nowhere else.
    static ValueTween<float> Value(GameObject* owner, float from, float to, float seconds);
    static ValueTween<Vector2> Value(GameObject* owner, Vector2 from, Vector2 to, float seconds);
    static ValueTween<Vector3> Value(GameObject* owner, Vector3 from, Vector3 to, float seconds);
    static ValueTween<engine::Color> Value(GameObject* owner, engine::Color from, engine::Color to, float seconds);
    static ValueTween<float> ValueUnowned(float from, float to, float seconds);
    static ValueTween<Vector2> ValueUnowned(Vector2 from, Vector2 to, float seconds);
    static ValueTween<Vector3> ValueUnowned(Vector3 from, Vector3 to, float seconds);
    static ValueTween<engine::Color> ValueUnowned(engine::Color from, engine::Color to, float seconds);

    // Runs `action` after `seconds`, as the tween's completion action; dropped if the owner
    // goes first.
    static Tween DelayedCall(GameObject* owner, float seconds, std::function<void()> action);
    static Tween DelayedCallUnowned(float seconds, std::function<void()> action);

    // Transform tweens. Move is in world space; the rest act on the local values. Rotations
    // tween Euler angles in degrees as numbers: a turn of -1800 spins five times.
    static ValueTween<Vector3> Move(GameObject* object, Vector3 to, float seconds);
    static ValueTween<Vector3> MoveLocal(GameObject* object, Vector3 to, float seconds);
    static ValueTween<float> MoveLocalX(GameObject* object, float to, float seconds);
    static ValueTween<float> MoveLocalY(GameObject* object, float to, float seconds);
    static ValueTween<Vector3> Scale(GameObject* object, Vector3 to, float seconds);
    static ValueTween<float> ScaleX(GameObject* object, float to, float seconds);
    static ValueTween<float> ScaleY(GameObject* object, float to, float seconds);
    static ValueTween<Vector3> Rotate(GameObject* object, Vector3 eulerAngles, float seconds);
    static ValueTween<float> RotateZ(GameObject* object, float degrees, float seconds);

    // UI tweens.
    static ValueTween<Vector2> MoveAnchored(RectTransform* rect, Vector2 to, float seconds);
    static ValueTween<float> MoveAnchoredX(RectTransform* rect, float to, float seconds);
    static ValueTween<float> MoveAnchoredY(RectTransform* rect, float to, float seconds);
    static ValueTween<Vector2> Size(RectTransform* rect, Vector2 to, float seconds);
    static ValueTween<engine::Color> Color(Graphic* graphic, engine::Color to, float seconds);
    static ValueTween<float> Alpha(Graphic* graphic, float to, float seconds);
    static ValueTween<float> Alpha(CanvasGroup* group, float to, float seconds);

    // Cancelling runs no further action; unknown and ended ids are ignored.
    static void Cancel(int id);
    static void Cancel(GameObject* owner);
    static bool IsTweening(int id);
    static bool IsTweening(GameObject* owner);
    // A paused tween keeps its place and its delay until resumed.
    static void Pause(int id);
    static void Resume(int id);

private:
    template <typename> friend class TweenOptions;
    template <typename> friend class ValueTween;

    // A tween of one property of `target` (null: of the owner itself), owned by `owner`. A null
    // owner is a programming error.
    template <typename T>
    static ValueTween<T> Property(GameObject* owner, Object* target, T (*get)(Object*), void (*set)(Object*, T), T to,
                                  float seconds);

    static void SetEaseOf(int id, Ease ease);
    static void SetDelayOf(int id, float seconds);
    static void SetRepeatOf(int id, int passes);
    static void SetLoopPingPongOf(int id, int roundTrips);
    static void SetIgnoreTimeScaleOf(int id, bool ignore);
    static void SetFrameRateOf(int id, int stepsPerSecond);
    static void SetOnCompleteOf(int id, std::function<void()> action);
};

// A tween of a value of type T (float, Vector2, Vector3 or Color).
template <typename T>
class ValueTween final : public TweenOptions<ValueTween<T>> {
public:
    ValueTween() = default;
    explicit ValueTween(int id) : TweenOptions<ValueTween<T>>(id) { }
    operator Tween() const { return Tween(this->_id); }

    // Called with the eased value on every step, after the property was written.
    ValueTween& SetOnUpdate(std::function<void(T)> action);
    // The start value, in place of the property's value when the tween starts.
    ValueTween& SetFrom(T value);
};

template <typename Self> Self& TweenOptions<Self>::SetEase(Ease ease)
{
    Tween::SetEaseOf(_id, ease);
    return self();
}
template <typename Self> Self& TweenOptions<Self>::SetDelay(float seconds)
{
    Tween::SetDelayOf(_id, seconds);
    return self();
}
template <typename Self> Self& TweenOptions<Self>::SetRepeat(int passes)
{
    Tween::SetRepeatOf(_id, passes);
    return self();
}
template <typename Self> Self& TweenOptions<Self>::SetLoopPingPong(int roundTrips)
{
    Tween::SetLoopPingPongOf(_id, roundTrips);
    return self();
}
template <typename Self> Self& TweenOptions<Self>::SetIgnoreTimeScale(bool ignore)
{
    Tween::SetIgnoreTimeScaleOf(_id, ignore);
    return self();
}
template <typename Self> Self& TweenOptions<Self>::SetFrameRate(int stepsPerSecond)
{
    Tween::SetFrameRateOf(_id, stepsPerSecond);
    return self();
}
template <typename Self> Self& TweenOptions<Self>::SetOnComplete(std::function<void()> action)
{
    Tween::SetOnCompleteOf(_id, std::move(action));
    return self();
}

extern template class ValueTween<float>;
extern template class ValueTween<Vector2>;
extern template class ValueTween<Vector3>;
extern template class ValueTween<engine::Color>;

} // namespace engine
