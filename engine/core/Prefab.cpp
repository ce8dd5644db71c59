#include "engine/core/Prefab.h"

#include <stdexcept>

namespace engine {

GameObject* Prefab::Instantiate(Transform* parent) const
{
    if (!_builder)
        throw std::logic_error("Instantiate of an empty prefab" + (_name.empty() ? std::string() : " '" + _name + "'"));
    return _builder(parent);
}

} // namespace engine
