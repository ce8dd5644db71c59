#pragma once
// A template: a named builder that makes a fresh object tree each time it is instantiated.

#include "engine/core/GameObject.h"

#include <functional>
#include <string>

namespace engine {

class Prefab {
public:
    using Builder = std::function<GameObject*(Transform* parent)>;

    Prefab() = default;
    Prefab(std::string name, Builder builder) : _name(std::move(name)), _builder(std::move(builder)) { }

    const std::string& name() const { return _name; }
    explicit operator bool() const { return static_cast<bool>(_builder); }

    // Builds a new tree under `parent` (or at the scene root). Throws when the prefab is empty.
    GameObject* Instantiate(Transform* parent = nullptr) const;

    template <typename T> T* Instantiate(Transform* parent = nullptr) const
    {
        GameObject* o = Instantiate(parent);
        return o ? o->GetComponent<T>() : nullptr;
    }

private:
    std::string _name;
    Builder _builder;
};

} // namespace engine
