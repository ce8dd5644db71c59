#pragma once
// Device-dependent canvas scaling: tablets match the width, tall phones the height; other
// devices keep the scene's factor. The scene decides whether Scale runs.

#include "engine/core/Component.h"

class RCGameScaler final : public engine::Behaviour {
public:
    void Scale();
};
