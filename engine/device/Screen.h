#pragma once
// The drawable area in pixels, as the backend reports it. Coordinates have their origin at
// the lower-left corner, like input positions. Until a backend says otherwise the screen is
// 1080x1920 at 96 dpi with the whole screen safe. Main thread only.

#include "engine/core/Math.h"

namespace engine {

class Screen final {
public:
    Screen() = delete;

    static int width();
    static void width(int pixels);
    static int height();
    static void height(int pixels);
    static float dpi();
    static void dpi(float dotsPerInch);

    // The part of the screen not covered by notches or rounded corners, always inside the
    // screen: a stale area from before a resize is cut to the current size. The whole screen
    // until the backend sets one.
    static Rect safeArea();
    static void safeArea(Rect area);
    // Back to the whole screen.
    static void ClearSafeArea();

    static void Reset();
};

} // namespace engine
