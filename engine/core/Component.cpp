/*
 * Forwards component calls to the owning game object, and lifecycle and routine calls to the World
 * singleton, which keeps the update lists and routines.
 */
#include "engine/core/Component.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace engine {

Transform* Component::transform() const { return _gameObject ? _gameObject->transform() : nullptr; }

const std::string& Component::tag() const { return _gameObject->tag(); }

Behaviour::~Behaviour() { World::Get().RemoveFromUpdates(this); }

void Behaviour::enabled(bool value)
{
    if (_enabled == value)
        return;
    // Stored before the World is told, so isActiveAndEnabled() already gives the new answer during
    // the refresh.
    _enabled = value;
    if (gameObject())
        World::Get().RefreshBehaviour(this);
}

bool Behaviour::isActiveAndEnabled() const
{
    return _enabled && gameObject() && gameObject()->activeInHierarchy();
}

RoutineHandle Behaviour::StartRoutine(Routine routine) { return World::Get().StartRoutine(this, std::move(routine)); }

// Only the handle selects the routine; this behaviour is not passed on.
void Behaviour::StopRoutine(RoutineHandle handle) { World::Get().StopRoutine(handle); }

void Behaviour::StopAllRoutines() { World::Get().StopRoutinesOf(this); }

} // namespace engine
