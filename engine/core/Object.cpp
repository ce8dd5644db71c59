/*
 * Construction registers the object with the world and keeps the id it gets back, destruction
 * returns that id, and the static calls forward to the same world.
 */
#include "engine/core/Object.h"

#include "engine/core/World.h"

namespace engine {

Object::Object() : _id(World::Get().Register(this)) { }

Object::~Object() { World::Get().Unregister(_id); }

Object* Object::Resolve(ObjectId id) { return World::Get().Resolve(id); }

void Object::Destroy(Object* object)
{
    if (object)
        World::Get().RequestDestroy(object);
}

void Object::DontDestroyOnLoad(Object* object)
{
    if (!object)
        return;
    GameObject* go = dynamic_cast<GameObject*>(object);
    if (!go) {
        if (auto* c = dynamic_cast<Component*>(object))
            go = c->gameObject();
    }
    if (!go)
        return;
    // A child is refused rather than swapped for its root, and so is a component sitting on one.
    if (go->transform()->parent()) {
        Log::Warning("DontDestroyOnLoad only works for root objects", go);
        return;
    }
    World::Get().KeepAcrossLoads(go);
}

} // namespace engine
