/*
 * Turns a runtime type into a short readable name and logs the warning for a singleton that is
 * missing when asked for.
 */
#include "Game/Singleton.h"

#include "Console/DConsole.h"

#include <cstdlib>
#include <cxxabi.h>
#include <memory>

namespace singleton_detail {

std::string ShortTypeName(const std::type_info& type)
{
    int status = 0;
    // The demangled text is allocated with malloc, so it is released with free.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                     std::free);
    std::string name = status == 0 && demangled ? demangled.get() : type.name();
    // Drop template arguments, then every enclosing namespace or class.
    if (auto lt = name.find('<'); lt != std::string::npos)
        name.erase(lt);
    // Arguments must be gone first: "a::Pool<b::Item>" becomes "a::Pool", then "Pool".
    if (auto colons = name.rfind("::"); colons != std::string::npos)
        name.erase(0, colons + 2);
    return name;
}

void WarnMissing(std::string_view typeName, std::string_view base)
{
    DConsole::LogWarning(std::string(typeName) + " instance is null at " + std::string(base));
}

} // namespace singleton_detail
