#pragma once
// A template: a named builder that makes a fresh object tree each time it is instantiated, and
// optionally the scene data it builds from, which game code may read without instantiating it
// (a reel reads the symbol template's weight table, a row of cards the card template's width).
//
// The tree is whole before anything in it wakes: objects made by the builder sleep until it
// returns, then the tree is activated at once (Awake and OnEnable of each object in tree order,
// parents before children); while it sleeps it is inactive in the hierarchy, so lookups that
// skip inactive objects do not see it yet. Components the builder adds to objects it did not
// make wake at once. A builder that throws leaves nothing behind: what it made is destroyed
// without waking, and the exception goes on to the caller.

#include "engine/core/GameObject.h"

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>

namespace engine {

class Prefab {
public:
    using Builder = std::function<GameObject*(Transform* parent)>;

    Prefab() = default;
    Prefab(std::string name, Builder builder) : _name(std::move(name)), _builder(std::move(builder)) { }

    // A template built from `data`; `build(const T& data, Transform* parent)` makes the tree.
    template <typename T, typename Build> static Prefab WithData(std::string name, T data, Build build)
    {
        auto shared = std::make_shared<const T>(std::move(data));
        Prefab prefab(std::move(name), [shared, build = std::move(build)](Transform* parent) -> GameObject* {
            return build(*shared, parent);
        });
        prefab._data = shared;
        prefab._dataType = &typeid(T);
        return prefab;
    }

    const std::string& name() const { return _name; }
    explicit operator bool() const { return static_cast<bool>(_builder); }

    // The scene data the template is built from. Throws when it has none or of another type.
    template <typename T> const T& Data() const
    {
        if (!_data || *_dataType != typeid(T))
            ThrowDataMismatch(typeid(T));
        return *static_cast<const T*>(_data.get());
    }
    template <typename T> bool HasData() const { return _data && *_dataType == typeid(T); }

    // Builds a new tree under `parent` (or at the scene root). Throws when the prefab is empty.
    GameObject* Instantiate(Transform* parent = nullptr) const;

    template <typename T> T* Instantiate(Transform* parent = nullptr) const
    {
        GameObject* o = Instantiate(parent);
        return o ? o->GetComponent<T>() : nullptr;
    }

private:
    [[noreturn]] void ThrowDataMismatch(const std::type_info& asked) const;

    std::string _name;
    Builder _builder;
    std::shared_ptr<const void> _data; // shared by copies of the template, never changed
    const std::type_info* _dataType = nullptr;
};

} // namespace engine
