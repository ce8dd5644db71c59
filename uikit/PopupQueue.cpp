#include "uikit/PopupQueue.h"

#include "engine/core/Engine.h"

#include <algorithm>
#include <deque>
#include <utility>

namespace uikit {

namespace {

struct Waiting {
    engine::ObjectId owner;
    PopupQueue::Open open;
};

struct State {
    engine::ObjectId showing; // none: the default id
    std::deque<Waiting> waiting;
};

State& Get()
{
    static State state;
    return state;
}

bool Alive(engine::ObjectId id) { return id != engine::ObjectId{} && engine::Object::Resolve(id) != nullptr; }

// Opens waiting pop-ups while none shows. An opening may itself close at once (or ask for
// another), so the loop looks again after each one.
void Advance()
{
    State& s = Get();
    if (!Alive(s.showing))
        s.showing = {};
    while (s.showing == engine::ObjectId{} && !s.waiting.empty()) {
        Waiting next = std::move(s.waiting.front());
        s.waiting.pop_front();
        if (!Alive(next.owner))
            continue;
        s.showing = next.owner;
        if (next.open)
            next.open();
        if (!Alive(s.showing))
            s.showing = {};
    }
}

// A pop-up freed while showing (its scene unloaded mid-queue) never says it closed: each frame
// looks for that before the frame's updates.
void Watch()
{
    [[maybe_unused]] static const engine::EventToken system = engine::Engine::AddSystem(engine::FramePhase::Early, [] {
        State& s = Get();
        if (s.showing != engine::ObjectId{} || !s.waiting.empty())
            Advance();
    });
}

[[maybe_unused]] const bool resets = engine::Engine::JoinReset([] { Get() = State{}; });

} // namespace

bool PopupQueue::Request(const engine::Object* popup, Open open)
{
    if (!popup)
        return false;
    Watch();
    State& s = Get();
    const engine::ObjectId id = popup->id();
    if (!Alive(s.showing))
        s.showing = {};
    if (s.showing == id || (s.showing == engine::ObjectId{} && s.waiting.empty())) {
        s.showing = id;
        if (open)
            open();
        return true;
    }
    const auto queued = std::ranges::find(s.waiting, id, &Waiting::owner);
    if (queued != s.waiting.end())
        queued->open = std::move(open);
    else
        s.waiting.push_back({id, std::move(open)});
    Advance();
    return false;
}

void PopupQueue::Closed(const engine::Object* popup)
{
    if (!popup)
        return;
    State& s = Get();
    const engine::ObjectId id = popup->id();
    std::erase_if(s.waiting, [id](const Waiting& w) { return w.owner == id; });
    if (s.showing == id)
        s.showing = {};
    Advance();
}

bool PopupQueue::IsShowing(const engine::Object* popup) { return popup && Get().showing == popup->id(); }

bool PopupQueue::IsWaiting(const engine::Object* popup)
{
    return popup && std::ranges::find(Get().waiting, popup->id(), &Waiting::owner) != Get().waiting.end();
}

bool PopupQueue::anyShowing() { return Alive(Get().showing); }

std::size_t PopupQueue::waitingCount() { return Get().waiting.size(); }

} // namespace uikit
