#include "engine/core/Routine.h"

#include "engine/core/Time.h"

namespace engine {

namespace detail {
std::int64_t CurrentFrame() { return Time::frameCount(); }
double CurrentTime() { return Time::timeAsDouble(); }
double CurrentRealtime() { return Time::realtimeSinceStartup(); }
} // namespace detail

bool Routine::Awaiter::await_suspend(Handle parentHandle)
{
    parent = parentHandle;
    // The nested routine starts at once; if it ends without waiting, the parent goes on.
    child.resume();
    if (!child.done()) {
        parent.promise().child = child;
        return true;
    }
    parent.promise().childException = std::exchange(child.promise().exception, nullptr);
    child.destroy();
    child = {};
    return false;
}

void Routine::Awaiter::await_resume()
{
    if (parent && parent.promise().childException)
        std::rethrow_exception(std::exchange(parent.promise().childException, nullptr));
}

} // namespace engine
