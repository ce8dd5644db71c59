#pragma once
// The backend without a window: for tests, simulations, benchmarks and `--headless`.

#include "engine/core/Engine.h"
#include "engine/device/Input.h"

namespace engine {

class HeadlessBackend : public Backend {
public:
    // No events to poll; the per-frame input state still starts afresh.
    bool PollEvents() override
    {
        Input::BeginFrame();
        return true;
    }
    void Present() override { }
};

} // namespace engine
