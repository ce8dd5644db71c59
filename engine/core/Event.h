#pragma once
// Multicast events. Handlers are keyed by a token or by their subscriber; removing by
// subscriber takes the most recently added matching entry. Raising tolerates handlers that
// subscribe or unsubscribe while it runs: handlers added during a raise wait for the next one,
// handlers removed during a raise are not called if they have not been reached yet.

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

using EventToken = std::uint64_t;

template <typename... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    EventToken Subscribe(Handler handler, const void* subscriber = nullptr)
    {
        auto entry = std::make_shared<Entry>(Entry{_nextToken++, subscriber, std::move(handler), true});
        _entries.push_back(entry);
        return entry->token;
    }

    EventToken operator+=(Handler handler) { return Subscribe(std::move(handler)); }

    // Removes the entry with this token; false when there is none.
    bool Unsubscribe(EventToken token)
    {
        for (auto it = _entries.rbegin(); it != _entries.rend(); ++it) {
            if ((*it)->token == token) {
                Remove(std::next(it).base());
                return true;
            }
        }
        return false;
    }

    // Removes the most recently added entry of this subscriber; false when there is none.
    bool Unsubscribe(const void* subscriber)
    {
        if (!subscriber)
            return false;
        for (auto it = _entries.rbegin(); it != _entries.rend(); ++it) {
            if ((*it)->subscriber == subscriber) {
                Remove(std::next(it).base());
                return true;
            }
        }
        return false;
    }

    // Removes every entry of this subscriber.
    void UnsubscribeAll(const void* subscriber)
    {
        while (Unsubscribe(subscriber)) { }
    }

    void Clear()
    {
        for (auto& e : _entries)
            e->live = false;
        _entries.clear();
    }

    bool empty() const { return _entries.empty(); }
    std::size_t size() const { return _entries.size(); }
    explicit operator bool() const { return !_entries.empty(); }

    void Raise(Args... args) const
    {
        if (_entries.empty())
            return;
        auto snapshot = _entries; // keeps entries alive while handlers change the list
        for (auto& entry : snapshot) {
            if (entry->live)
                entry->handler(args...);
        }
    }

    void operator()(Args... args) const { Raise(std::forward<Args>(args)...); }

private:
    struct Entry {
        EventToken token;
        const void* subscriber;
        Handler handler;
        bool live;
    };

    void Remove(typename std::vector<std::shared_ptr<Entry>>::iterator it)
    {
        (*it)->live = false;
        _entries.erase(it);
    }

    std::vector<std::shared_ptr<Entry>> _entries;
    EventToken _nextToken = 1;
};

} // namespace engine
