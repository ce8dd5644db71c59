#pragma once
// Game time. The frame loop advances it by the clock's delta each frame; nothing reads the
// system clock here, so tests step time by hand.

#include <cstdint>

namespace engine {

class Time {
public:
    static float time();              // scaled seconds since start
    static float deltaTime();         // scaled seconds of this frame
    static float unscaledTime();
    static float unscaledDeltaTime();
    static double realtimeSinceStartup();
    static double timeAsDouble();
    static std::int64_t frameCount();

    static float timeScale();
    static void timeScale(float value); // negative values are clamped to 0

    // Frames per second the main loop paces a real clock to; -1 means as fast as possible.
    static int targetFrameRate();
    static void targetFrameRate(int value);

private:
    friend class Engine;
    static void Advance(double unscaledDelta);
    static void Reset();
};

} // namespace engine
