#pragma once
// A node of the scene tree. It owns its components (the first is always its Transform) and its
// children, in sibling order.

#include "engine/core/Cast.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace engine {

class Scene;

class GameObject final : public Object {
public:
    // Creates an active object under `parent`, or at the root of the active scene. While a scene
    // or a template is being built the object sleeps (inactive in the hierarchy, activeSelf
    // still true) until the build is over; see Prefab.
    static GameObject* Create(std::string name, Transform* parent = nullptr);
    ~GameObject() override;

    Transform* transform() const { return _transform; }
    Scene* scene() const;

    const std::string& tag() const { return _tag; }
    void tag(std::string value) { _tag = std::move(value); }
    int layer() const { return _layer; }
    void layer(int value) { _layer = value; }
    bool CompareTag(std::string_view tag) const { return _tag == tag; }

    bool activeSelf() const { return _activeSelf; }
    bool activeInHierarchy() const { return _activeInHierarchy; }
    void SetActive(bool value);

    // Adds a component. On an object active in a running scene it wakes (Awake, OnEnable) at
    // once; on an inactive or still sleeping object it wakes when that object is activated.
    // Adding a kind of Transform replaces the current one in place.
    template <typename T, typename... Args>
    T* AddComponent(Args&&... args)
    {
        static_assert(std::is_base_of_v<Component, T>);
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = component.get();
        if constexpr (std::is_base_of_v<Transform, T>)
            ReplaceTransform(std::move(component));
        else
            Attach(std::move(component));
        return raw;
    }

    // Adds a component whose scene data `setData` fills in before its Awake runs, the way data
    // saved with a scene is in place when the component wakes. Needed on live objects, where
    // AddComponent wakes at once; inside a build, setting fields after AddComponent is as good.
    template <typename T, typename SetData>
    T* AddComponentWith(SetData&& setData)
    {
        static_assert(std::is_base_of_v<Component, T> && !std::is_base_of_v<Transform, T>);
        auto component = std::make_unique<T>();
        T* raw = component.get();
        Attach(std::move(component), [&] { setData(*raw); });
        return raw;
    }

    template <typename T> T* GetComponent() const
    {
        for (auto& c : _components)
            if (auto* p = Cast<T>(c.get()))
                return p;
        return nullptr;
    }

    template <typename T> std::vector<T*> GetComponents() const
    {
        std::vector<T*> result;
        for (auto& c : _components)
            if (auto* p = Cast<T>(c.get()))
                result.push_back(p);
        return result;
    }

    // Depth first, this object first; inactive objects only when asked.
    template <typename T> T* GetComponentInChildren(bool includeInactive = false) const
    {
        if (!includeInactive && !_activeInHierarchy)
            return nullptr;
        if (auto* p = GetComponent<T>())
            return p;
        for (auto& child : _children)
            if (auto* p = child->GetComponentInChildren<T>(includeInactive))
                return p;
        return nullptr;
    }

    template <typename T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const
    {
        std::vector<T*> result;
        CollectInChildren(result, includeInactive);
        return result;
    }

    // This object first, then up the hierarchy.
    template <typename T> T* GetComponentInParent() const
    {
        for (const GameObject* o = this; o; o = o->_parent)
            if (auto* p = o->GetComponent<T>())
                return p;
        return nullptr;
    }

    const std::vector<std::unique_ptr<Component>>& components() const { return _components; }

    // The first active object with this name (or path "Root/Child") in the loaded scenes.
    static GameObject* Find(std::string_view name);
    static GameObject* FindWithTag(std::string_view tag);

private:
    friend class Transform;
    friend class World;
    friend class Scene;

    GameObject() = default;

    // Attaches, runs `beforeWaking` (if any), then lets the component wake and enable.
    void Attach(std::unique_ptr<Component> component, const std::function<void()>& beforeWaking = {});
    void ReplaceTransform(std::unique_ptr<Transform> transform);

    template <typename T> void CollectInChildren(std::vector<T*>& out, bool includeInactive) const
    {
        if (!includeInactive && !_activeInHierarchy)
            return;
        for (auto& c : _components)
            if (auto* p = Cast<T>(c.get()))
                out.push_back(p);
        for (auto& child : _children)
            child->CollectInChildren(out, includeInactive);
    }

    std::vector<std::unique_ptr<Component>> _components;
    std::vector<std::unique_ptr<GameObject>> _children;
    Transform* _transform = nullptr;
    GameObject* _parent = nullptr;
    Scene* _scene = nullptr; // set on root objects only
    std::string _tag = "Untagged";
    int _layer = 0;
    bool _activeSelf = true;
    bool _activeInHierarchy = true;
    bool _held = false; // made by a build that is still running: asleep until it ends
};

namespace detail {
// Root objects of the active scene, then of the kept scene.
std::vector<GameObject*> LoadedRoots();
} // namespace detail

template <typename T> std::vector<T*> Object::FindObjectsOfType(bool includeInactive)
{
    std::vector<T*> found;
    for (GameObject* root : detail::LoadedRoots())
        for (T* c : root->GetComponentsInChildren<T>(includeInactive))
            if (!c->destroyRequested())
                found.push_back(c);
    return found;
}

template <typename T> T* Object::FindObjectOfType(bool includeInactive)
{
    for (GameObject* root : detail::LoadedRoots())
        for (T* c : root->GetComponentsInChildren<T>(includeInactive))
            if (!c->destroyRequested())
                return c;
    return nullptr;
}

template <typename T> T* Component::GetComponent() const { return _gameObject->GetComponent<T>(); }
template <typename T> std::vector<T*> Component::GetComponents() const { return _gameObject->GetComponents<T>(); }
template <typename T> T* Component::GetComponentInChildren(bool includeInactive) const
{
    return _gameObject->GetComponentInChildren<T>(includeInactive);
}
template <typename T> std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const
{
    return _gameObject->GetComponentsInChildren<T>(includeInactive);
}
template <typename T> T* Component::GetComponentInParent() const { return _gameObject->GetComponentInParent<T>(); }

} // namespace engine
