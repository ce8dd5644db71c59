#pragma once
// The tween tests' engine: quarter-second frames, so that expected values come out exact.

#include "support/EngineFixture.h"

class TweenTest : public EngineTest {
protected:
    static void Frames(int count, double dt = 0.25) { EngineTest::Frames(count, dt); }
};
