#pragma once
// A clean engine per test: no objects, every service as at start, a fixed seed, quiet log.
// Services join Engine::Reset themselves, so a fixture resets nothing by hand. Each frame ends
// once the worker pools are idle, as on the game's fixed clock.

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/WorkerPool.h"

#include <gtest/gtest.h>

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        engine::Log::SetEcho(false);
        engine::Engine::Reset();
        engine::Random::InitState(1234);
    }
    void TearDown() override
    {
        engine::Engine::Reset();
        engine::Log::SetEcho(true);
    }

    // One frame of `dt` seconds.
    static void Step(double dt = 1.0 / 60.0)
    {
        engine::Engine::Frame(dt);
        engine::WorkerPool::WaitForAll();
    }
    // A whole number would be taken for seconds; frame counts go to Frames.
    static void Step(int) = delete;

    // `count` frames of `dt` seconds each.
    static void Frames(int count, double dt = 1.0 / 60.0)
    {
        for (int i = 0; i < count; ++i)
            Step(dt);
    }
};
