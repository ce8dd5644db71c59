#pragma once
// Multicast events. A handler is kept under a token, or under an owner: a scene object (a
// component or a game object) held by its id, whose handlers are skipped and dropped once it has
// been freed. Game code subscribes by owner, so that a component that misses its unsubscribe is
// never called after it is gone; the token form is for engine services and tests that hold the
// token and unsubscribe themselves. Removing by owner takes the owner's most recently added
// entry.
//
// Raising tolerates handlers that subscribe or unsubscribe while it runs: handlers added during
// a raise wait for the next one, handlers removed during a raise are not called if they have
// not been reached yet.
//
// Main thread only: an event takes no lock, and owners are looked up in the object registry.
// Other threads hand their work to the main thread through a queue (the log does this for its
// messages).

#include "engine/core/Object.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

namespace engine {

using EventToken = std::uint64_t;

template <typename... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    EventToken Subscribe(Handler handler) { return Add(ObjectId{}, std::move(handler)); }

    // Calls `handler` until `owner` is freed; a null owner is a programming error.
    EventToken Subscribe(const Object* owner, Handler handler)
    {
        if (!owner)
            throw std::invalid_argument("event subscription without an owner");
        Prune(); // events that are seldom raised would otherwise keep every freed owner
        return Add(owner->id(), std::move(handler));
    }

    EventToken operator+=(Handler handler) { return Subscribe(std::move(handler)); }

    // Removes the entry with this token; false when there is none.
    bool Unsubscribe(EventToken token)
    {
        return RemoveLast([token](const Entry& e) { return e.token == token; });
    }

    // Removes the most recently added entry of this owner; false when there is none.
    bool Unsubscribe(const Object* owner)
    {
        if (!owner)
            return false;
        const ObjectId id = owner->id();
        return RemoveLast([id](const Entry& e) { return e.owner == id; });
    }

    // Removes every entry of this owner.
    void UnsubscribeAll(const Object* owner)
    {
        while (Unsubscribe(owner)) { }
    }

    void Clear()
    {
        for (auto& e : _entries)
            e->live = false;
        _entries.clear();
    }

    // Live entries only: those of freed owners are dropped first.
    bool empty() const { return size() == 0; }
    std::size_t size() const
    {
        Prune();
        return _entries.size();
    }
    explicit operator bool() const { return !empty(); }

    void Raise(Args... args) const
    {
        if (_entries.empty())
            return;
        auto snapshot = _entries; // keeps entries alive while handlers change the list
        bool ownerGone = false;
        for (auto& entry : snapshot) {
            if (!entry->live)
                continue;
            if (!OwnerAlive(*entry)) {
                ownerGone = true;
                continue;
            }
            entry->handler(args...);
        }
        if (ownerGone)
            Prune();
    }

    void operator()(Args... args) const { Raise(std::forward<Args>(args)...); }

private:
    struct Entry {
        EventToken token;
        ObjectId owner; // generation 0: kept under its token only
        Handler handler;
        bool live;
    };

    static bool OwnerAlive(const Entry& e) { return e.owner.generation == 0 || Object::Resolve(e.owner); }

    EventToken Add(ObjectId owner, Handler handler)
    {
        auto entry = std::make_shared<Entry>(Entry{_nextToken++, owner, std::move(handler), true});
        _entries.push_back(entry);
        return entry->token;
    }

    template <typename Match> bool RemoveLast(Match&& match)
    {
        for (auto it = _entries.rbegin(); it != _entries.rend(); ++it) {
            if (match(**it)) {
                (*it)->live = false;
                _entries.erase(std::next(it).base());
                return true;
            }
        }
        return false;
    }

    // Drops the entries of freed owners. Const because raising and counting prune: the
    // handlers that can still be called do not change.
    void Prune() const
    {
        std::erase_if(_entries, [](const std::shared_ptr<Entry>& e) {
            if (OwnerAlive(*e))
                return false;
            e->live = false;
            return true;
        });
    }

    mutable std::vector<std::shared_ptr<Entry>> _entries;
    EventToken _nextToken = 1;
};

} // namespace engine
