#pragma once
// Component singletons. `Singleton` lives as long as its scene, `SingletonDontDestroy` is kept
// across scene loads. Both register in Awake; a later copy destroys its own object. Subclasses
// that override Awake call `RegisterSingleton` themselves.
//
// The managers with a static `instance` of their own (settings, game manager, scene loader,
// timers, sound) use `RegisterKeptInstance` from their Awake instead.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

namespace singleton_detail {

// The type's name without namespaces or template arguments, as a class name reads.
std::string ShortTypeName(const std::type_info& type);
// Writes the missing-instance warning through the console facade.
void WarnMissing(std::string_view typeName, std::string_view base);

} // namespace singleton_detail

// True when `candidate` is a live object that is not on its way out.
template <typename T> bool IsLiveInstance(const engine::Ref<T>& candidate)
{
    T* p = candidate.get();
    return p && !p->destroyRequested() && !p->gameObject()->destroyRequested();
}

// The one registration rule: the first live one becomes `instance` (kept across scene loads
// when asked); a copy that is not the live instance destroys its own object. True when `self`
// is (now) the instance.
template <typename T> bool RegisterInstance(engine::Ref<T>& instance, T* self, bool keepAcrossLoads)
{
    if (IsLiveInstance(instance) && instance.get() != self) {
        engine::Object::Destroy(self->gameObject());
        return false;
    }
    instance = self;
    if (keepAcrossLoads)
        engine::Object::DontDestroyOnLoad(self->gameObject());
    return true;
}

// Registration of a persistent manager with a static `instance` of its own.
template <typename T> bool RegisterKeptInstance(engine::Ref<T>& instance, T* self)
{
    return RegisterInstance(instance, self, true);
}

template <typename T, bool KeepAcrossLoads> class SingletonBase : public engine::Behaviour {
public:
    // The live instance. When there is none: warns, then takes the first live T of the loaded
    // scenes, or makes a new object named after the type with a T on it. Never null.
    static T* Instance()
    {
        if (!IsLiveInstance(_instance)) {
            const std::string name = singleton_detail::ShortTypeName(typeid(T));
            singleton_detail::WarnMissing(name, KeepAcrossLoads ? "SingletonDontDestroy" : "Singleton");
            T* found = FindLive();
            if (!found) {
                auto* go = engine::GameObject::Create(name);
                found = go->template AddComponent<T>();
            }
            _instance = found;
        }
        return _instance.get();
    }

    SingletonBase(const SingletonBase&) = delete;
    SingletonBase& operator=(const SingletonBase&) = delete;

protected:
    SingletonBase() { Registry().push_back(this->id()); }
    ~SingletonBase() override { std::erase(Registry(), this->id()); }

    void Awake() override { RegisterSingleton(); }

    // True when this became the instance; otherwise its object is destroyed.
    bool RegisterSingleton() { return RegisterInstance(_instance, static_cast<T*>(this), KeepAcrossLoads); }

    static inline engine::Ref<T> _instance;

private:
    // Every T that exists, in creation order; the engine has no lookup by type.
    static std::vector<engine::ObjectId>& Registry()
    {
        static std::vector<engine::ObjectId> ids;
        return ids;
    }

    static T* FindLive()
    {
        for (engine::ObjectId id : Registry()) {
            auto* t = static_cast<T*>(static_cast<SingletonBase*>(engine::Object::Resolve(id)));
            if (t && !t->destroyRequested() && t->gameObject() && t->gameObject()->activeInHierarchy() &&
                !t->gameObject()->destroyRequested())
                return t;
        }
        return nullptr;
    }
};

template <typename T> using Singleton = SingletonBase<T, false>;
template <typename T> using SingletonDontDestroy = SingletonBase<T, true>;
