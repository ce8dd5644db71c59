#pragma once
// A particle effect that rises at one place and flies to another: coins to the bank's icon,
// stars to the level's. Panels use it to show where a credit goes.

namespace engine {
class Prefab;
class Transform;
} // namespace engine

// Spawns `effect` under `parent` at `from`'s world position and moves it to `to`'s in 0.9 of its
// duration (it stays put without `to`); the effect goes once its last particles have lived out
// their lifetime there. Returns the effect's duration (1 s without a particle system), or 0 when
// there is no effect or no `from`.
float FlyEffect(const engine::Prefab& effect, engine::Transform* parent, const engine::Transform* from,
                const engine::Transform* to);
