#pragma once
// Named places on a path that must survive the process dying anywhere along it (a purchase
// between the store's answer and its completion, say). A test installs a hook that ends the
// process at one of them, then starts again and checks what was kept; without a hook, reaching
// a point does nothing but a load. The hook may be called on any thread.

#include <atomic>
#include <string_view>

namespace engine {

class FaultPoint final {
public:
    using Hook = void (*)(std::string_view name);

    FaultPoint() = delete;

    static void Reach(std::string_view name)
    {
        if (Hook hook = _hook.load(std::memory_order_acquire))
            hook(name);
    }
    // Null removes the hook.
    static void SetHook(Hook hook) { _hook.store(hook, std::memory_order_release); }

private:
    static inline std::atomic<Hook> _hook{nullptr};
};

} // namespace engine
