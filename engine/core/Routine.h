#pragma once
// Timed routines as C++20 coroutines:
//
//     Routine Countdown() { while (remaining > 0) { co_await WaitForSeconds(1); --remaining; } }
//     StartRoutine(Countdown());
//
// Every wait lasts at least until the next frame's routine step, except WaitForEndOfFrame,
// which resumes at the end of the current frame. `co_await` on another Routine runs it to its
// end first (it starts at once, like a routine started directly).

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace engine {

struct RoutineHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

// What a suspended routine waits for.
struct RoutineWait {
    enum class Kind { NextFrame, Seconds, RealtimeSeconds, EndOfFrame, Until };
    Kind kind = Kind::NextFrame;
    double until = 0;                  // Seconds: game time; RealtimeSeconds: real time
    std::function<bool()> condition;   // Until
    std::int64_t frame = 0;            // frame in which the wait began
};

class Routine {
public:
    struct promise_type {
        RoutineWait wait;
        std::coroutine_handle<promise_type> child;
        std::exception_ptr exception;      // thrown by this routine
        std::exception_ptr childException; // thrown by the nested routine it awaited

        promise_type() = default;
        promise_type(const promise_type&) = delete;
        promise_type& operator=(const promise_type&) = delete;
        // A routine stopped while it awaits a nested one takes the nested one with it.
        ~promise_type()
        {
            if (child)
                child.destroy();
        }

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept { }
        void unhandled_exception() noexcept { exception = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    Routine(Routine&& other) noexcept : _handle(std::exchange(other._handle, {})) { }
    Routine& operator=(Routine&& other) noexcept
    {
        if (this != &other) {
            if (_handle)
                _handle.destroy();
            _handle = std::exchange(other._handle, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine()
    {
        if (_handle)
            _handle.destroy();
    }

    Handle Release() { return std::exchange(_handle, {}); }
    explicit operator bool() const { return static_cast<bool>(_handle); }

    // Awaiting a routine runs it as a nested routine of the awaiting one.
    struct Awaiter {
        Handle child;
        Handle parent;
        bool await_ready() const noexcept { return !child || child.done(); }
        bool await_suspend(Handle parent);
        void await_resume();
    };
    Awaiter operator co_await() && { return Awaiter{Release(), {}}; }

private:
    explicit Routine(Handle handle) : _handle(handle) { }
    Handle _handle;
};

namespace detail {
std::int64_t CurrentFrame();
double CurrentTime();
double CurrentRealtime();

struct WaitAwaiter {
    RoutineWait wait;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h)
    {
        wait.frame = CurrentFrame();
        h.promise().wait = std::move(wait);
    }
    void await_resume() const noexcept { }
};
} // namespace detail

// Waits this many seconds of scaled game time.
inline detail::WaitAwaiter WaitForSeconds(double seconds)
{
    return {{RoutineWait::Kind::Seconds, detail::CurrentTime() + seconds, {}, 0}};
}
// Waits this many seconds of real time, whatever the time scale.
inline detail::WaitAwaiter WaitForSecondsRealtime(double seconds)
{
    return {{RoutineWait::Kind::RealtimeSeconds, detail::CurrentRealtime() + seconds, {}, 0}};
}
// Waits one frame.
inline detail::WaitAwaiter NextFrame() { return {{RoutineWait::Kind::NextFrame, 0, {}, 0}}; }
// Waits for the end of this frame, after every Update, routine, tween and LateUpdate.
inline detail::WaitAwaiter WaitForEndOfFrame() { return {{RoutineWait::Kind::EndOfFrame, 0, {}, 0}}; }
// Waits until the condition holds; it is checked once per frame.
inline detail::WaitAwaiter WaitUntil(std::function<bool()> condition)
{
    return {{RoutineWait::Kind::Until, 0, std::move(condition), 0}};
}
inline detail::WaitAwaiter WaitWhile(std::function<bool()> condition)
{
    return WaitUntil([c = std::move(condition)] { return !c(); });
}

} // namespace engine
