#pragma once
// Base of every scene object and component. Objects are registered in a slot table so that
// weak references (`Ref<T>`) can be checked cheaply: a reference holds a slot and a generation
// and reads null once its target has been destroyed.

#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

namespace engine {

class GameObject;

struct ObjectId {
    std::uint32_t slot = 0;
    std::uint32_t generation = 0; // 0 never names a live object

    constexpr bool operator==(const ObjectId&) const = default;
};

class Object {
public:
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    ObjectId id() const { return _id; }
    const std::string& name() const { return _name; }
    void name(std::string value) { _name = std::move(value); }

    // True once Destroy has been called; the object itself lives until the frame's end.
    bool destroyRequested() const { return _destroyRequested; }

    // Marks the object for destruction at the end of the frame. A game object takes its
    // children and components with it; a component leaves its object in place.
    static void Destroy(Object* object);
    // Keeps a root game object (or a component's root object) across scene loads.
    static void DontDestroyOnLoad(Object* object);

    // The live object with this id, or null.
    static Object* Resolve(ObjectId id);

    // Components of type T in every loaded scene, kept objects included; objects awaiting
    // destruction are skipped, inactive ones unless asked for. Defined in GameObject.h.
    template <typename T> static T* FindObjectOfType(bool includeInactive = false);
    template <typename T> static std::vector<T*> FindObjectsOfType(bool includeInactive = false);

protected:
    Object();

private:
    friend class GameObject;
    friend class Component;
    friend class World;

    ObjectId _id;
    std::string _name;
    bool _destroyRequested = false;
};

// A weak reference that reads null once its target is destroyed.
template <typename T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) { }
    Ref(T* target) : _id(target ? static_cast<const Object*>(target)->id() : ObjectId{}) { }

    T* get() const
    {
        Object* o = Object::Resolve(_id);
        return o ? static_cast<T*>(o) : nullptr;
    }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& other) const { return get() == other.get(); }
    bool operator==(const T* other) const { return get() == other; }
    void reset() { _id = {}; }
    ObjectId id() const { return _id; }

private:
    ObjectId _id;
};

} // namespace engine
