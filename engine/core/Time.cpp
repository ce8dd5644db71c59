/*
 * Keeps one shared clock state and moves it on by one frame at a time. Advance takes the real
 * delta and feeds the scaled and unscaled totals together, and the getters just read what the last
 * call left, so values stay constant between two calls.
 */
#include "engine/core/Time.h"

#include <algorithm>

namespace engine {

namespace {
struct TimeState {
    double time = 0;
    double unscaledTime = 0;
    double realtime = 0;
    float deltaTime = 0;
    float unscaledDeltaTime = 0;
    float timeScale = 1;
    std::int64_t frameCount = 0;
    int targetFrameRate = -1;
};
TimeState& State()
{
    static TimeState state;
    return state;
}
} // namespace

float Time::time() { return static_cast<float>(State().time); }
double Time::timeAsDouble() { return State().time; }
float Time::deltaTime() { return State().deltaTime; }
float Time::unscaledTime() { return static_cast<float>(State().unscaledTime); }
float Time::unscaledDeltaTime() { return State().unscaledDeltaTime; }
double Time::realtimeSinceStartup() { return State().realtime; }
std::int64_t Time::frameCount() { return State().frameCount; }
float Time::timeScale() { return State().timeScale; }
void Time::timeScale(float value) { State().timeScale = std::max(0.0f, value); }
int Time::targetFrameRate() { return State().targetFrameRate; }
// Zero and negative rates are all stored as -1, so readers have one value to test for.
void Time::targetFrameRate(int value) { State().targetFrameRate = value <= 0 ? -1 : value; }

void Time::Advance(double unscaledDelta)
{
    TimeState& s = State();
    // A negative delta counts as zero, so no total runs backwards; the frame is still counted.
    unscaledDelta = std::max(0.0, unscaledDelta);
    s.frameCount += 1;
    s.unscaledDeltaTime = static_cast<float>(unscaledDelta);
    // With a delta of 0.02 and timeScale 0.5 this gives 0.01, while unscaledDeltaTime stays 0.02.
    s.deltaTime = static_cast<float>(unscaledDelta * s.timeScale);
    s.unscaledTime += unscaledDelta;
    s.realtime += unscaledDelta;
    s.time += unscaledDelta * s.timeScale;
}

void Time::Reset()
{
    State() = TimeState{};
}

} // namespace engine
