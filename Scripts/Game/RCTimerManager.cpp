/*
 * Keeps the countdowns by key, restores them from the settings at start and ticks them once a
 * frame. Creating and destroying only fill two queues; Update applies the additions, then the
 * removals, writes both through to the settings, and ticks what is registered. A new timer can
 * therefore be found by its key from the next Update on, and a destroyed one stays findable until
 * then. The wheel and present methods are the general ones with a fixed key.
 */
#include "Game/RCTimerManager.h"

#include "Game/RCGameSettings.h"
#include "Game/RCTime.h"
#include "Game/Singleton.h"

#include "engine/core/Log.h"

void RCTimerManager::Awake()
{
    if (!RegisterKeptInstance(instance, this))
        return;
    RCGameSettings* settings = RCGameSettings::instance.get();
    if (!settings) {
        engine::Log::Error("[RCTimerManager] the settings are not loaded; no persisted timers", this);
        return;
    }
    // The start date comes from the record, so time spent away counts: a 60-minute timer last
    // started 45 minutes ago comes back with 15 left.
    for (const auto& entry : settings->data.timers)
        _timers[entry.key] = std::make_shared<RCTimer>(entry.value);
}

void RCTimerManager::Update()
{
    RCGameSettings* settings = RCGameSettings::instance.get();

    // Taken out first: whatever the callbacks below queue waits for the next frame.
    std::vector<TimerPtr> adding;
    adding.swap(_add);
    for (auto& timer : adding) {
        // CreateTimer checks the registry but not the queue, so two timers of one key can be
        // queued in the same frame. The first wins and the second is dropped here.
        if (_timers.contains(timer->key))
            continue;
        if (settings)
            settings->AddTimer(timer.get());
        // A lock is set on the game's reading of time: that reading is kept with it.
        RCTime::Persist();
        _timers[timer->key] = timer;
        // Raised after the timer is in the map, so a handler can already subscribe through its
        // key.
        TimerCreatedEvent.Raise(*timer, timer->key);
    }

    std::vector<TimerPtr> removing;
    removing.swap(_remove);
    for (auto& timer : removing) {
        // A timer queued for removal twice is found once; the second pass erases nothing and
        // leaves the settings alone.
        if (_timers.erase(timer->key) == 0)
            continue;
        if (settings)
            settings->RemoveTimer(timer.get());
    }

    // Callbacks only queue, so the map stays as it is while it is walked. Countdowns run on
    // the game's reading of time, which a clock set back or forth does not move.
    for (auto& [key, timer] : _timers)
        timer->Tick();
}

RCTimerManager::TimerPtr RCTimerManager::GetTimer(const std::string& key) const
{
    auto it = _timers.find(key);
    return it == _timers.end() ? nullptr : it->second;
}

RCTimerManager::TimerPtr RCTimerManager::CreateTimerHour(std::int32_t hours, const std::string& key)
{
    return CreateTimer(TimeSpan::FromSeconds(static_cast<double>(hours) * 3600.0), key);
}

RCTimerManager::TimerPtr RCTimerManager::CreateTimerMinutes(double minutes, const std::string& key)
{
    return CreateTimer(TimeSpan::FromSeconds(minutes * 60.0), key);
}

RCTimerManager::TimerPtr RCTimerManager::CreateTimer(TimeSpan length, const std::string& key)
{
    if (_timers.contains(key))
        return nullptr;
    // The caller shares the queued object, so it can subscribe to the returned timer directly
    // while the key still finds nothing.
    auto timer = std::make_shared<RCTimer>(RCTime::Seen(), length, key);
    AddTimer(timer);
    return timer;
}

void RCTimerManager::AddTimer(TimerPtr timer)
{
    if (timer)
        _add.push_back(std::move(timer));
}

void RCTimerManager::DestroyTimerForKey(const std::string& key)
{
    if (auto timer = GetTimer(key))
        _remove.push_back(std::move(timer));
}

void RCTimerManager::DestroyTimer(const TimerPtr& timer) { DestroyTimer(timer.get()); }

void RCTimerManager::DestroyTimer(const RCTimer* timer)
{
    if (!timer)
        return;
    // Matches the object itself, not its key: another timer that merely carries the same key
    // removes nothing.
    for (auto& [key, registered] : _timers)
        if (registered.get() == timer) {
            _remove.push_back(registered);
            return;
        }
}

bool RCTimerManager::SubsricbeToTimer(IRCTimer* sender, const std::string& key)
{
    auto timer = GetTimer(key);
    if (!timer)
        return false;
    timer->Subscribe(sender);
    return true;
}

void RCTimerManager::UnsubsricbeFromTimer(IRCTimer* sender, const std::string& key)
{
    if (auto timer = GetTimer(key))
        timer->Unsubscribe(sender);
}

RCTimerManager::TimerPtr RCTimerManager::CreateWheelTimer(std::int32_t hours) { return CreateTimerHour(hours, WheelKey); }
RCTimerManager::TimerPtr RCTimerManager::CreatePresentTimer(double minutes)
{
    return CreateTimerMinutes(minutes, PresentKey);
}
void RCTimerManager::DestroyWheelTimer() { DestroyTimerForKey(WheelKey); }
void RCTimerManager::DestroyPresentTimer() { DestroyTimerForKey(PresentKey); }
RCTimerManager::TimerPtr RCTimerManager::GetWheelTimer() const { return GetTimer(WheelKey); }
RCTimerManager::TimerPtr RCTimerManager::GetPresentTimer() const { return GetTimer(PresentKey); }
bool RCTimerManager::SubsricbeToWheelTimer(IRCTimer* sender) { return SubsricbeToTimer(sender, WheelKey); }
bool RCTimerManager::SubsricbeToPresentTimer(IRCTimer* sender) { return SubsricbeToTimer(sender, PresentKey); }
void RCTimerManager::UnsubsricbeFromWheelTimer(IRCTimer* sender) { UnsubsricbeFromTimer(sender, WheelKey); }
void RCTimerManager::UnsubsricbeFromPresentTimer(IRCTimer* sender) { UnsubsricbeFromTimer(sender, PresentKey); }
