#pragma once
// The backend without a window: for tests, simulations, benchmarks and `--headless`.

#include "engine/core/Engine.h"

namespace engine {

class HeadlessBackend : public Backend {
public:
    bool PollEvents() override { return true; }
    void Present() override { }
};

} // namespace engine
