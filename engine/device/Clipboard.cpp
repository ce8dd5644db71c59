#include "engine/device/Clipboard.h"

#include "engine/core/Engine.h"

namespace engine {

namespace {

struct State {
    Clipboard::Hook hook;
    std::string memory; // the clipboard of a run without a backend
};

State& Get()
{
    static State state;
    return state;
}

// The hook belongs to the backend, which outlives resets; only the in-memory text goes.
[[maybe_unused]] const bool clipboardResets = Engine::JoinReset([] { Get().memory.clear(); });

} // namespace

bool Clipboard::SetText(std::string_view text)
{
    State& s = Get();
    if (s.hook.set)
        return s.hook.set(std::string(text));
    s.memory = text;
    return true;
}

std::string Clipboard::GetText()
{
    State& s = Get();
    return s.hook.get ? s.hook.get() : s.memory;
}

void Clipboard::SetHook(Hook hook) { Get().hook = std::move(hook); }

} // namespace engine
