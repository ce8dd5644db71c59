#pragma once
// Cast<T>(p) answers what dynamic_cast<T*>(p) answers, found once per dynamic type. A failed
// dynamic_cast compares type names all along the object's class tree, and the tree walks (the
// draw order, component look-ups, event handlers) ask the same few questions of every
// component many times a frame. Where an object's T part sits depends only on the object's
// dynamic type, since nothing in the engine inherits virtually, so one real cast per type is
// enough; an object under construction or destruction has the dynamic type of the class
// being built or torn down, as with dynamic_cast.

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>

namespace engine {

template <typename T, typename From> T* Cast(From* p)
{
    static_assert(std::is_class_v<T> && std::is_polymorphic_v<From>);
    if constexpr (std::is_base_of_v<std::remove_cv_t<T>, std::remove_cv_t<From>>) {
        return p;
    } else {
        if (!p)
            return nullptr;
        using Byte = std::conditional_t<std::is_const_v<From>, const char, char>;
        constexpr std::ptrdiff_t notAT = PTRDIFF_MIN;
        // One table per thread, so casting needs no lock. Two type_info objects of one type
        // (possible across shared libraries) only cost a second entry.
        thread_local std::unordered_map<const std::type_info*, std::ptrdiff_t> offsets;
        const auto [at, fresh] = offsets.try_emplace(&typeid(*p), notAT);
        if (fresh)
            if (T* t = dynamic_cast<T*>(p))
                at->second = reinterpret_cast<const char*>(t) - reinterpret_cast<const char*>(p);
        if (at->second == notAT)
            return nullptr;
        return reinterpret_cast<T*>(reinterpret_cast<Byte*>(p) + at->second);
    }
}

} // namespace engine
