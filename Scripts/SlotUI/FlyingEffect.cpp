/*
 * Spawns a particle effect, tweens it towards its target and destroys it after a further wait.
 * With a duration of 2 s and a longest lifetime of 1 s, it travels for 1.8 s and goes at 2.8 s,
 * later than the 2 s returned.
 */
#include "SlotUI/FlyingEffect.h"

#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Transform.h"
#include "engine/media/ParticleSystem.h"
#include "engine/tween/Tween.h"

float FlyEffect(const engine::Prefab& effect, engine::Transform* parent, const engine::Transform* from,
                const engine::Transform* to)
{
    if (!from || !effect)
        return 0;
    engine::GameObject* spawned = effect.Instantiate(parent);
    spawned->transform()->position(from->position());
    spawned->transform()->eulerAngles(engine::Vector3::zero());
    float duration = 1.0f;
    float lifetime = 0;
    if (auto* system = spawned->GetComponentInChildren<engine::ParticleSystem>()) {
        duration = system->duration();
        lifetime = system->startLifetime().Max();
    }
    // The effect may be destroyed before the tween ends, with its parent for instance; the
    // reference then yields null and no destruction is scheduled.
    engine::Ref<engine::GameObject> alive(spawned);
    auto expire = [alive, lifetime] {
        if (auto* o = alive.get())
            engine::Tween::DelayedCall(o, lifetime, [o] { engine::Object::Destroy(o); });
    };
    if (to)
        engine::Tween::Move(spawned, to->position(), 0.9f * duration).SetOnComplete(expire);
    else
        engine::Tween::DelayedCall(spawned, duration, expire);
    return duration;
}
