/*
 * Runs a template's builder inside World::Build, and words the errors for an empty template or a
 * mismatched data read.
 */
#include "engine/core/Prefab.h"

#include "engine/core/World.h"

#include <cstdlib>
#include <stdexcept>

#if __has_include(<cxxabi.h>)
#include <cxxabi.h>
#endif

namespace engine {

namespace {
std::string Quoted(const std::string& name) { return name.empty() ? std::string() : " '" + name + "'"; }

std::string TypeName(const std::type_info& type)
{
#if __has_include(<cxxabi.h>)
    int status = 0;
    char* readable = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    if (status == 0 && readable) {
        std::string name(readable);
        // The demangler allocates with malloc, so the text is copied out first and the buffer
        // released with free.
        std::free(readable);
        return name;
    }
    std::free(readable);
#endif
    return type.name();
}
} // namespace

GameObject* Prefab::Instantiate(Transform* parent) const
{
    if (!_builder)
        throw std::logic_error("Instantiate of an empty prefab" + Quoted(_name));
    return World::Get().Build([&] { return _builder(parent); });
}

void Prefab::ThrowDataMismatch(const std::type_info& asked) const
{
    // Without data `_dataType` is null too, so this case has to leave before the dereference
    // below.
    if (!_data)
        throw std::logic_error("Prefab" + Quoted(_name) + " has no data to read as " + TypeName(asked));
    throw std::logic_error("Prefab" + Quoted(_name) + " holds " + TypeName(*_dataType) + ", not " +
                           TypeName(asked));
}

} // namespace engine
